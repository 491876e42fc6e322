#include "lookup/data_files.h"

#include "runtime/failure.h"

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

// Opens the file and fills slots in file order with readSlot; a failure
// closes the file.
template <typename Table, typename ReadSlot>
void readTable(InputChannel& channel, const std::string& path, Table& table, ReadSlot readSlot) {
    channel.open(path);
    for (std::size_t slot = 0; !channel.atEnd(); ++slot) {
        if (slot >= table.size()) {
            const std::int64_t line = channel.line();
            channel.close();
            throw failures::tooManyRecords(path, line, table.size());
        }
        readSlot(table[slot]);
    }
}

}  // namespace

PrefTable loadPrefTable(InputChannel& channel, const std::string& path) {
    PrefTable table;
    readTable(channel, path, table, [&channel](PrefEntry& entry) {
        entry.line = channel.line();
        channel.readRecord(entry.name, entry.fileStem, entry.count);
    });
    channel.close();
    return table;
}

void loadZipTable(InputChannel& channel, const std::string& path, ZipTable& table) {
    readTable(channel, path, table, [&channel](ZipRecord& record) {
        channel.readRecord(record.zip, record.addr1, record.addr2, record.addr3);
    });
    table.hold(channel.release());
}

}  // namespace zipsearch
