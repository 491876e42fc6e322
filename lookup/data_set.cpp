#include "lookup/data_set.h"

#include "lookup/matching.h"
#include "runtime/failure.h"

namespace zipsearch {

DataSet::DataSet(const std::string& dataDirectory, Tables tables)
    : appDir_(appDirOf(dataDirectory)), keep_(tables) {}

const PrefTable& DataSet::index() {
    if (!index_) {
        index_ = loadPrefTable(channel_, indexPath(appDir_));
        filled_ = 0;
        while (filled_ < index_->size() && (*index_)[filled_].line != 0) {
            ++filled_;
        }
        if (keep_ != Tables::kKeepLast) {
            openDataFiles();
        }
    }
    return *index_;
}

void DataSet::openDataFiles() {
    for (std::size_t slot = 0; slot < filled_; ++slot) {
        // A file that cannot be opened now fails when it is asked for, as
        // it would have without this.
        try {
            opened_[slot].emplace(dataFileOf(appDir_, (*index_)[slot]).path);
        } catch (const Failure&) {
        }
    }
}

std::span<const PrefEntry> DataSet::prefectures() {
    return {index().data(), filled_};
}

std::size_t DataSet::choose(TextView prefectureText) {
    return choosePrefecture(index(), prefectureText, indexPath(appDir_));
}

const ZipTable& DataSet::records(std::size_t slot) {
    std::unique_ptr<ZipTable>& table = tables_.at(slot);
    if (table == nullptr) {
        // A run that reads one file after another reads each into the
        // memory of the one before: no fresh memory, and no mapping to undo,
        // a file.
        FileBytes room;
        if (keep_ != Tables::kKeepAll) {
            for (std::unique_ptr<ZipTable>& last : tables_) {
                if (last != nullptr) {
                    room = last->releaseBytes();
                }
            }
            tables_ = {};
        }
        const DataFile file = dataFileOf(appDir_, index().at(slot));
        std::optional<InputFile> opened = std::move(opened_[slot]);
        opened_[slot].reset();
        table = std::make_unique<ZipTable>(
            loadZipTable(channel_, file, std::move(opened), std::move(room)));
    }
    return *table;
}

std::size_t DataSet::recordCount(std::size_t slot) {
    return dataFileOf(appDir_, index().at(slot)).count;
}

}  // namespace zipsearch
