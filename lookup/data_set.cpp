#include "lookup/data_set.h"

#include "lookup/matching.h"

namespace zipsearch {

DataSet::DataSet(const std::string& applicationDirectory, Tables tables,
                 std::unique_ptr<Cp932PieceDecoder> decoder)
    : appDir_(appDirOf(applicationDirectory)), keep_(tables), channel_(std::move(decoder)) {}

const PrefTable& DataSet::index() {
    if (!index_) {
        index_ = loadPrefTable(channel_, indexPath(appDir_));
        filled_ = 0;
        while (filled_ < index_->size() && (*index_)[filled_].line != 0) {
            ++filled_;
        }
    }
    return *index_;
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
        if (keep_ == Tables::kKeepLast) {
            tables_ = {};
        }
        const DataFile file = dataFileOf(appDir_, index().at(slot));
        table = std::make_unique<ZipTable>(loadZipTable(channel_, file));
    }
    return *table;
}

}  // namespace zipsearch
