#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "lookup/zip_record.h"

namespace zipsearch {

// Records a search found, decoded: the records, and the text their fields
// are views into, which moves with them.
class FoundRecords {
public:
    FoundRecords() = default;
    FoundRecords(std::unique_ptr<char16_t[]> text, std::vector<ZipRecord> records)
        : text_(std::move(text)), records_(std::move(records)) {}

    std::size_t size() const { return records_.size(); }
    bool empty() const { return records_.empty(); }
    const ZipRecord& operator[](std::size_t i) const { return records_[i]; }
    auto begin() const { return records_.begin(); }
    auto end() const { return records_.end(); }
    operator std::span<const ZipRecord>() const { return records_; }

private:
    std::unique_ptr<char16_t[]> text_;
    std::vector<ZipRecord> records_;
};

}  // namespace zipsearch
