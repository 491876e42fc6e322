#include "lookup/data_files.h"

#include <limits>

#include "lookup/lookup_failures.h"
#include "runtime/conversions.h"
#include "runtime/prepare_to_write.h"

namespace zipsearch {

std::string appDirOf(const std::string& directory) {
    if (!directory.empty() && directory.back() == '/') {
        return directory;
    }
    return directory + '/';
}

std::string indexPath(const std::string& appDir) {
    return appDir + data_format::kIndexFileName;
}

std::string dataFilePath(const std::string& appDir, TextView fileStem, std::int64_t indexLine) {
    if (fileStem.find(U'/') != TextView::npos || fileStem.find(U'\\') != TextView::npos ||
        fileStem.find(U"..") != TextView::npos) {
        throw failures::invalidFileStem(indexPath(appDir), indexLine, fileStem);
    }
    return appDir + toUtf8(fileStem) + ".txt";
}

DataFile dataFileOf(const std::string& appDir, const PrefEntry& entry) {
    const std::optional<std::int32_t> count = toInt32(entry.count);
    if (!count) {
        throw failures::countNotNumber(indexPath(appDir), entry.line, entry.count);
    }
    if (*count < 1 || *count > data_format::kMaxRecords) {
        throw failures::countOutOfRange(indexPath(appDir), entry.line, entry.count);
    }
    return {dataFilePath(appDir, entry.fileStem, entry.line), static_cast<std::size_t>(*count)};
}

namespace {

// Reads the records of the file the channel has open in order, slot by
// slot, with readSlot; fails, closing the file, when it holds more records
// than slots.
template <typename ReadSlot>
void readRecords(InputChannel& channel, std::size_t slots, ReadSlot readSlot) {
    const std::string path = channel.path();  // kept past the close
    for (std::size_t slot = 0; !channel.atEnd(); ++slot) {
        if (slot >= slots) {
            const std::int64_t line = channel.line();
            channel.close();
            throw failures::tooManyRecords(path, line, slots);
        }
        readSlot(slot);
    }
}

}  // namespace

ZipTable::ZipTable(std::size_t capacity)
    : capacity_(capacity), records_(std::make_unique_for_overwrite<Places[]>(capacity)) {
    prepareToWrite(records_.get(), capacity * sizeof(Places));
}

void ZipTable::add(const char16_t* text, const ZipRecord& record) {
    const auto place = [text](FileTextView field) {
        return static_cast<std::uint32_t>(field.data() - text);
    };
    // Fields lie in file order, so the last one's end is the furthest place.
    // A decoded file holds a character for each of its bytes at most: places
    // past 32 bits would need a file of 4 GiB.
    if (static_cast<std::uint64_t>(record.addr3.data() - text) + record.addr3.size() >
        std::numeric_limits<std::uint32_t>::max()) {
        throwOverflow(U"データファイルの大きさ");
    }
    records_[size_++] = {place(record.zip),
                         place(record.addr1),
                         static_cast<std::uint32_t>(record.addr1.size()),
                         place(record.addr2),
                         static_cast<std::uint32_t>(record.addr2.size()),
                         place(record.addr3),
                         static_cast<std::uint32_t>(record.addr3.size())};
}

PrefTable loadPrefTable(InputChannel& channel, const std::string& path) {
    PrefTable table;
    channel.open(path);
    readRecords(channel, table.size(), [&channel, &table](std::size_t slot) {
        PrefEntry& entry = table[slot];
        entry.line = channel.line();
        channel.readRecord(entry.name, entry.fileStem, entry.count);
    });
    channel.close();
    return table;
}

ZipTable loadZipTable(InputChannel& channel, const DataFile& file,
                      std::optional<InputFile> opened) {
    ZipTable table(file.count);
    if (opened) {
        channel.open(std::move(*opened));
    } else {
        channel.open(file.path);
    }
    ZipRecord record;
    readRecords(channel, table.capacity(), [&](std::size_t) {
        const std::int64_t line = channel.line();
        channel.readRecord(record.zip, record.addr1, record.addr2, record.addr3);
        if (!data_format::isPostalCode(record.zip)) {
            // Made before the file's text, which the code points into, goes.
            Failure failure = failures::invalidZip(file.path, line, record.zip);
            channel.close();
            throw failure;
        }
        table.add(channel.text(), record);
    });
    table.hold(channel.release());
    return table;
}

}  // namespace zipsearch
