#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "lookup/zip_record.h"
#include "runtime/input_channel.h"
#include "runtime/text.h"

namespace zipsearch {

// The directory the data files lie in, with exactly one trailing separator.
std::string appDirOf(const std::string& directory);

inline constexpr const char* kIndexFileName = "pref.txt";

std::string indexPath(const std::string& appDir);

// AppDir + stem + ".txt". A stem that holds a path separator or ".." would
// reach outside AppDir, so it fails naming the stem and the index line.
std::string dataFilePath(const std::string& appDir, TextView fileStem, std::int64_t indexLine);

struct PrefEntry {
    Text name;
    Text fileStem;
    Text count;
    std::int64_t line = 0;  // where it stands in the index, for messages
};

inline constexpr std::size_t kPrefSlots = 47;

// The index's records in file order; entries past the last keep empty texts.
using PrefTable = std::array<PrefEntry, kPrefSlots>;

// Room for as many records as the index entry's count says, set once per
// run; records fill it in file order. The records are views into the data
// file's decoded text, which the table holds: a table is filled once and
// dropped whole.
class ZipTable {
public:
    explicit ZipTable(std::size_t capacity) : capacity_(capacity) { records_.reserve(capacity); }

    std::size_t capacity() const { return capacity_; }
    void add(const ZipRecord& record) { records_.push_back(record); }

    // The records filled so far.
    auto begin() const { return records_.begin(); }
    auto end() const { return records_.end(); }

    // Keeps the decoded file that the records' views point into.
    void hold(std::unique_ptr<const Text> fileText) { fileText_ = std::move(fileText); }

private:
    std::size_t capacity_;
    std::unique_ptr<const Text> fileText_;
    std::vector<ZipRecord> records_;
};

// Both loaders read every record of the file in order and fail when it holds
// more records than the table has room for. A data file's Zip must be seven
// ASCII digits.
PrefTable loadPrefTable(InputChannel& channel, const std::string& path);
void loadZipTable(InputChannel& channel, const std::string& path, ZipTable& table);

}  // namespace zipsearch
