#pragma once

#include <array>
#include <memory>
#include <span>
#include <string>

#include "lookup/data_files.h"
#include "runtime/input_channel.h"
#include "runtime/text.h"

namespace zipsearch {

// The data beside the programs, for lookups beyond the window's one search:
// the index, loaded at once, and each prefecture's data file, loaded and
// checked when first asked for. Every failure is the Failure the window's
// search would report.
class DataSet {
public:
    // With keepTables, a data file is read once however many lookups use it,
    // as many queries in one run do; otherwise only the last one is kept.
    DataSet(const std::string& applicationDirectory, bool keepTables);

    // The entries the index holds, in index order.
    std::span<const PrefEntry> prefectures() const { return {index_.data(), filled_}; }

    // The entry the window's search chooses for a prefecture text.
    const PrefEntry& choose(TextView prefectureText) const;

    // The records of one of prefectures()' entries, valid until the next call
    // unless tables are kept.
    const ZipTable& records(const PrefEntry& entry);

private:
    std::string appDir_;
    bool keepTables_;
    InputChannel channel_;
    PrefTable index_;
    std::size_t filled_ = 0;
    std::array<std::unique_ptr<ZipTable>, kPrefSlots> tables_;
};

}  // namespace zipsearch
