#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lookup/data_format.h"
#include "lookup/found_records.h"
#include "lookup/zip_record.h"
#include "runtime/file_bytes.h"
#include "runtime/input_channel.h"
#include "runtime/input_file.h"
#include "runtime/text.h"

namespace zipsearch {

// The directory the data files lie in, with exactly one trailing separator.
std::string appDirOf(const std::string& directory);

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

// The index's records in file order; entries past the last keep empty texts.
using PrefTable = std::array<PrefEntry, data_format::kIndexSlots>;

// An entry's data file and the room its records need.
struct DataFile {
    std::string path;
    std::size_t count = 0;
};

// Fails naming the index line when Count is not a number from 1 to
// data_format::kMaxRecords or the stem would leave AppDir.
DataFile dataFileOf(const std::string& appDir, const PrefEntry& entry);

// A data file's record as its fields' bytes in the file, in code page 932.
struct EncodedRecord {
    std::string_view zip;
    std::string_view addr1;
    std::string_view addr2;
    std::string_view addr3;
};

// Room for as many records as the index entry's count says, set once per
// run; records fill it in file order. The table holds the data file's bytes
// as stored, and each record as the places of its fields in them: a search
// looks for its keyword in the bytes and decodes only the records it shows,
// as a search in a new process pays for every page of memory it touches.
class ZipTable {
public:
    explicit ZipTable(std::size_t capacity);
    ZipTable(ZipTable&&) noexcept;
    ~ZipTable();

    std::size_t capacity() const { return capacity_; }

    // Adds a record whose fields are runs of bytes, the data file's that
    // hold() hands over once the table is filled. Inline: every record of
    // a search comes through here.
    void add(const char* bytes, const EncodedRecord& record) {
        const auto place = [bytes](std::string_view field) {
            return static_cast<std::uint64_t>(field.data() - bytes);
        };
        // Fields lie in file order, so the last one's end is the furthest
        // place.
        if (place(record.addr3) + record.addr3.size() > std::numeric_limits<std::uint32_t>::max()) {
            tooLargeForPlaces();
        }
        const Spread spread{static_cast<std::uint32_t>(place(record.zip)),
                            static_cast<std::uint32_t>(place(record.addr1)),
                            static_cast<std::uint32_t>(record.addr1.size()),
                            static_cast<std::uint32_t>(place(record.addr2)),
                            static_cast<std::uint32_t>(record.addr2.size()),
                            static_cast<std::uint32_t>(place(record.addr3)),
                            static_cast<std::uint32_t>(record.addr3.size())};
        const std::uint32_t gap = spread.addr1 - (spread.zip + data_format::kZipLength);
        if ((gap == 1 || gap == 3) && spread.addr2 == spread.addr1 + spread.addr1Length + gap &&
            spread.addr3 == spread.addr2 + spread.addr2Length + gap &&
            (spread.addr1Length | spread.addr2Length | spread.addr3Length) <= 0xFFFF) {
            records_[size_++] = {spread.zip, static_cast<std::uint16_t>(spread.addr1Length),
                                 static_cast<std::uint16_t>(spread.addr2Length),
                                 static_cast<std::uint16_t>(spread.addr3Length),
                                 static_cast<std::uint16_t>(gap)};
        } else {
            records_[size_++] = {static_cast<std::uint32_t>(spread_.size()), 0, 0, 0, 0};
            spread_.push_back(spread);
        }
    }
    void hold(FileBytes bytes) { bytes_ = std::move(bytes); }
    // Hands the file's bytes back, as room for the next file a run reads;
    // the table is then empty.
    FileBytes releaseBytes() {
        size_ = 0;
        return std::move(bytes_);
    }

    // The records filled so far.
    std::size_t size() const { return size_; }

    // The data file's bytes, which the fields as stored lie in, in file
    // order.
    std::string_view fileBytes() const { return bytes_.view(); }

    // A record's fields as stored.
    std::string_view zipBytes(std::size_t i) const {
        return {bytes_.data() + zipPlace(i), data_format::kZipLength};
    }
    // A record's code and the byte after it (a separator or a quote: every
    // record has fields after its code) as one number, in the machine's byte
    // order: what a search by code compares, in one load.
    std::uint64_t zipWord(std::size_t i) const {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes_.data() + zipPlace(i), sizeof word);
        return word;
    }
    std::string_view addr2Bytes(std::size_t i) const {
        const Spread places = placesOf(i);
        return {bytes_.data() + places.addr2, places.addr2Length};
    }
    std::string_view addr3Bytes(std::size_t i) const {
        const Spread places = placesOf(i);
        return {bytes_.data() + places.addr3, places.addr3Length};
    }

    // The records at the places given, decoded, in memory of their exact
    // size.
    FoundRecords decode(std::span<const std::uint32_t> places) const;

    // Every record decoded, in order, for a reader of every record: the
    // caller keeps them as long as it reads them (the table keeps no
    // decoded copy, so that it stays what it was loaded as, for any number
    // of threads).
    FoundRecords decodeAll() const;

private:
    // Where a record's fields lie in the file's bytes.
    struct Spread {
        std::uint32_t zip;
        std::uint32_t addr1;
        std::uint32_t addr1Length;
        std::uint32_t addr2;
        std::uint32_t addr2Length;
        std::uint32_t addr3;
        std::uint32_t addr3Length;
    };
    // The same in 12 bytes for the usual record, whose fields follow its
    // code one after another with the same bytes between them: a comma, or
    // a quote, a comma and a quote. A record laid out otherwise has a gap of
    // 0 and its places in spread_, at the index that stands for its code.
    struct Places {
        std::uint32_t zip;
        std::uint16_t addr1Length;
        std::uint16_t addr2Length;
        std::uint16_t addr3Length;
        std::uint16_t gap;
    };

    std::uint32_t zipPlace(std::size_t i) const {
        const Places& r = records_[i];
        return r.gap != 0 ? r.zip : spread_[r.zip].zip;
    }

    Spread placesOf(std::size_t i) const {
        const Places& r = records_[i];
        if (r.gap == 0) {
            return spread_[r.zip];
        }
        const std::uint32_t addr1 = r.zip + data_format::kZipLength + r.gap;
        const std::uint32_t addr2 = addr1 + r.addr1Length + r.gap;
        return {r.zip,        addr1,         r.addr1Length,
                addr2,        r.addr2Length, addr2 + r.addr2Length + r.gap,
                r.addr3Length};
    }
    [[noreturn]] static void tooLargeForPlaces();

    std::size_t capacity_;
    std::size_t size_ = 0;
    FileBytes bytes_;
    std::unique_ptr<Places[]> records_;
    std::vector<Spread> spread_;
};

// Both loaders read every record of the file in order and fail when it holds
// more records than the table has room for: the index's slots, or the
// data file's Count. A data file's Zip must be seven ASCII digits; it is
// read from the file opened earlier where one is given, and otherwise into
// the memory of room where it holds some (see FileBytes), else mapped.
PrefTable loadPrefTable(InputChannel& channel, const std::string& path);
ZipTable loadZipTable(InputChannel& channel, const DataFile& file,
                      std::optional<InputFile> opened = std::nullopt, FileBytes room = {});

}  // namespace zipsearch
