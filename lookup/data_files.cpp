/*
 * Turns the index and the data files it names into tables in memory. An index entry goes through
 * dataFileOf, which checks its count and path, and the DataFile it gives sizes the ZipTable that
 * loadZipTable fills. While records are added, the table notes only offsets into the bytes the
 * channel holds; the bytes move into the table at the very end, through hold, so nothing can be
 * decoded before that. Decoding then writes the chosen records' text into a buffer of its own,
 * apart from the file's bytes.
 */
#include "lookup/data_files.h"

#include <limits>
#include <numeric>

#include "lookup/lookup_failures.h"
#include "runtime/conversions.h"
#include "runtime/prepare_to_write.h"
#include "runtime/text_decoder.h"

namespace zipsearch {

// Both "data" and "data/" give "data/", so that a file name can be appended as it is.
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
    // Both kinds of slash are refused, and ".." anywhere in the stem, so even "a..b" fails.
    if (fileStem.find(U'/') != TextView::npos || fileStem.find(U'\\') != TextView::npos ||
        fileStem.find(U"..") != TextView::npos) {
        throw failures::invalidFileStem(indexPath(appDir), indexLine, fileStem);
    }
    return appDir + toUtf8(fileStem) + ".txt";
}

DataFile dataFileOf(const std::string& appDir, const PrefEntry& entry) {
    const std::optional<std::int32_t> count = toInt32(entry.count);
    // A count without a 32-bit value has two causes, reported apart: "abc" is no number, while
    // 99999999999 is one that does not fit.
    if (!count && !isDecimal(entry.count)) {
        throw failures::countNotNumber(indexPath(appDir), entry.line, entry.count);
    }
    if (!count) {
        throw failures::countOutOfRange(indexPath(appDir), entry.line, entry.count);
    }
    // 1 and 32767 pass, 0 and 32768 fail. As negative counts stop here too, the cast to
    // std::size_t below keeps the value.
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
        // Tested before readSlot, which indexes its table with slot unchecked: with 47 slots, the
        // 48th record arrives as slot 47 and fails here.
        if (slot >= slots) {
            const std::int64_t line = channel.line();
            channel.close();
            throw failures::tooManyRecords(path, line, slots);
        }
        readSlot(slot);
    }
}

}  // namespace

// The slots start uninitialised: only those below size_ have been written, by add, and nothing
// enlarges the array later.
ZipTable::ZipTable(std::size_t capacity)
    : capacity_(capacity), records_(std::make_unique_for_overwrite<Places[]>(capacity)) {
    prepareToWrite(records_.get(), capacity * sizeof(Places));
}

// Records hold offsets rather than pointers, so they stay valid wherever a move takes the bytes.
ZipTable::ZipTable(ZipTable&&) noexcept = default;
ZipTable::~ZipTable() = default;

// Reached from add when a record's last field ends past 4294967295, the furthest place 32 bits can
// hold.
void ZipTable::tooLargeForPlaces() {
    throwOverflow(U"データファイルの大きさ");
}

namespace {

// Decodes a record's fields one after another at out, which has room for a
// character a byte; returns the record as views of them and moves out on.
ZipRecord decodeRecord(const char* bytes, std::uint32_t zip, std::uint32_t addr1,
                       std::uint32_t addr1Length, std::uint32_t addr2, std::uint32_t addr2Length,
                       std::uint32_t addr3, std::uint32_t addr3Length, char16_t*& out) {
    Cp932Decoder decoder;
    // Each field starts where the one before stopped, with nothing between them, so a view's
    // length is the only mark of its end.
    const auto decodeField = [&](std::uint32_t place, std::uint32_t length) {
        // The file was checked when it was read: every byte decodes.
        const TextDecoder::Step step = decoder.decodeSome({bytes + place, length}, out);
        const FileTextView field(out, step.written);
        out += step.written;
        return field;
    };
    ZipRecord record;
    // The code's length is not stored with a record; it is fixed, as loadZipTable lets in only
    // codes of seven digits.
    record.zip = decodeField(zip, data_format::kZipLength);
    record.addr1 = decodeField(addr1, addr1Length);
    record.addr2 = decodeField(addr2, addr2Length);
    record.addr3 = decodeField(addr3, addr3Length);
    return record;
}

}  // namespace

// Works in two passes: the first adds up the fields' bytes, the second decodes. A character of
// code page 932 takes one or two bytes and becomes one char16_t, so the sum is always enough: a
// code of 7 bytes and fields of 6, 8 and 6 bytes of kanji reserve 27 places and fill 7 + 3 + 4 + 3
// = 17.
FoundRecords ZipTable::decode(std::span<const std::uint32_t> places) const {
    std::size_t room = 0;
    for (const std::uint32_t i : places) {
        const Spread r = placesOf(i);
        room += data_format::kZipLength + r.addr1Length + r.addr2Length + r.addr3Length;
    }
    auto text = std::make_unique_for_overwrite<char16_t[]>(room);
    prepareToWrite(text.get(), room * sizeof(char16_t));
    std::vector<ZipRecord> records;
    // Reserved in full first, so that data() below points at the final memory and push_back never
    // moves it.
    records.reserve(places.size());
    prepareToWrite(records.data(), places.size() * sizeof(ZipRecord));
    char16_t* out = text.get();
    for (const std::uint32_t i : places) {
        const Spread r = placesOf(i);
        records.push_back(decodeRecord(bytes_.data(), r.zip, r.addr1, r.addr1Length, r.addr2,
                                       r.addr2Length, r.addr3, r.addr3Length, out));
    }
    // The views in records point into text, so the two are handed over together; moving the
    // pointer leaves the characters where they are.
    return FoundRecords(std::move(text), std::move(records));
}

FoundRecords ZipTable::decodeAll() const {
    std::vector<std::uint32_t> every(size_);
    std::iota(every.begin(), every.end(), 0);
    return decode(every);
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

ZipTable loadZipTable(InputChannel& channel, const DataFile& file, std::optional<InputFile> opened,
                      FileBytes room) {
    ZipTable table(file.count);
    // A file opened earlier takes precedence over the path, and room is then left unused.
    if (opened) {
        channel.open(std::move(*opened));
    } else if (room.data() != nullptr) {
        channel.open(file.path, std::move(room));
    } else {
        channel.open(file.path);
    }
    // The record beginning at start has no slot when the table is full.
    const auto checkRoom = [&](std::size_t start) {
        // Has to run before each add, which writes at size_ without checking it against the
        // capacity.
        if (table.size() >= table.capacity()) {
            const std::int64_t line = channel.lineAt(start);
            channel.close();
            throw failures::tooManyRecords(file.path, line, table.capacity());
        }
    };
    const auto add = [&](const EncodedRecord& record, std::size_t start)
        __attribute__((always_inline)) {
        checkRoom(start);
        if (!data_format::isPostalCode(record.zip)) {
            // Made before the file's bytes, which the code points into, go.
            Failure failure = failures::invalidZip(file.path, channel.lineAt(start),
                                                   Cp932Decoder().decode(record.zip).text);
            channel.close();
            throw failure;
        }
        table.add(channel.bytes(), record);
    };
    // Alternates two readers: the plain one takes records for as long as it can, then the general
    // one takes a single record and the plain one resumes. Both end in add, so the same checks
    // hold for either.
    while (!channel.atEnd()) {
        channel.readPlainRecords<4>(
            [&](const std::array<std::string_view, 4>& fields, std::size_t start) {
                add({fields[0], fields[1], fields[2], fields[3]}, start);
            });
        if (channel.atEnd()) {
            break;
        }
        // Any other line, as the general reader reads it; a record too many
        // fails as such before its own faults.
        const std::size_t start = channel.offset();
        checkRoom(start);
        EncodedRecord record;
        channel.readRecord(record.zip, record.addr1, record.addr2, record.addr3);
        add(record, start);
    }
    // The offsets in the table were measured from channel.bytes(), so these same bytes must go
    // into it, and only after the last record has been read.
    table.hold(channel.release());
    return table;
}

}  // namespace zipsearch
