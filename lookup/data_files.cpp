#include "lookup/data_files.h"

#include "lookup/lookup_failures.h"

namespace zipsearch {

std::string appDirOf(const std::string& directory) {
    if (!directory.empty() && directory.back() == '/') {
        return directory;
    }
    return directory + '/';
}

std::string indexPath(const std::string& appDir) {
    return appDir + kIndexFileName;
}

std::string dataFilePath(const std::string& appDir, TextView fileStem, std::int64_t indexLine) {
    if (fileStem.find(U'/') != TextView::npos || fileStem.find(U'\\') != TextView::npos ||
        fileStem.find(U"..") != TextView::npos) {
        throw failures::invalidFileStem(indexPath(appDir), indexLine, fileStem);
    }
    return appDir + toUtf8(fileStem) + ".txt";
}

namespace {

// Opens the file and reads its records in order, slot by slot, with
// readSlot; fails, closing the file, when it holds more records than slots.
template <typename ReadSlot>
void readRecords(InputChannel& channel, const std::string& path, std::size_t slots,
                 ReadSlot readSlot) {
    channel.open(path);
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

PrefTable loadPrefTable(InputChannel& channel, const std::string& path) {
    PrefTable table;
    readRecords(channel, path, table.size(), [&channel, &table](std::size_t slot) {
        PrefEntry& entry = table[slot];
        entry.line = channel.line();
        channel.readRecord(entry.name, entry.fileStem, entry.count);
    });
    channel.close();
    return table;
}

namespace {

bool isPostalCode(TextView zip) {
    if (zip.size() != 7) {
        return false;
    }
    for (const char32_t c : zip) {
        if (c < U'0' || c > U'9') {
            return false;
        }
    }
    return true;
}

}  // namespace

void loadZipTable(InputChannel& channel, const std::string& path, ZipTable& table) {
    ZipRecord record;
    readRecords(channel, path, table.capacity(), [&channel, &path, &table, &record](std::size_t) {
        const std::int64_t line = channel.line();
        channel.readRecord(record.zip, record.addr1, record.addr2, record.addr3);
        if (!isPostalCode(record.zip)) {
            Failure failure = failures::invalidZip(path, line, record.zip);  // before the text goes
            channel.close();
            throw failure;
        }
        table.add(record);
    });
    table.hold(channel.release());
}

}  // namespace zipsearch
