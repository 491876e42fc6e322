#include "lookup/data_set.h"

#include "lookup/matching.h"

namespace zipsearch {

DataSet::DataSet(const std::string& applicationDirectory, bool keepTables)
    : appDir_(appDirOf(applicationDirectory)),
      keepTables_(keepTables),
      index_(loadPrefTable(channel_, indexPath(appDir_))) {
    while (filled_ < index_.size() && index_[filled_].line != 0) {
        ++filled_;
    }
}

const PrefEntry& DataSet::choose(TextView prefectureText) const {
    return choosePrefecture(index_, prefectureText, indexPath(appDir_));
}

const ZipTable& DataSet::records(const PrefEntry& entry) {
    const auto slot = static_cast<std::size_t>(&entry - index_.data());
    std::unique_ptr<ZipTable>& table = tables_[slot];
    if (table == nullptr) {
        if (!keepTables_) {
            tables_ = {};
        }
        const DataFile file = dataFileOf(appDir_, entry);
        auto loaded = std::make_unique<ZipTable>(file.count);
        loadZipTable(channel_, file.path, *loaded);
        table = std::move(loaded);
    }
    return *table;
}

}  // namespace zipsearch
