#include "engine/address_indexes.h"

#include <vector>

#include "address/address_match.h"
#include "address/folding.h"

namespace zipsearch::engine {

std::shared_ptr<const address::AddressIndex> AddressIndexes::indexFor(DataSet& data,
                                                                      TextView line) {
    // Held while an index is built: a second engine waits for it rather
    // than building its own.
    const std::lock_guard lock(mutex_);
    if (country_) {
        return country_;
    }
    if (!prefectureNames_) {
        prefectureNames_.emplace(data);
    }
    if (const std::optional<std::size_t> slot = prefectureNames_->slotOf(line)) {
        std::shared_ptr<const address::AddressIndex>& index = prefectures_[*slot];
        if (!index) {
            index = std::make_shared<const address::AddressIndex>(data, *slot);
        }
        return index;
    }
    if (lines_ == Lines::kOne) {
        // One line that names no prefecture: only the prefectures that hold
        // the municipality it begins with.
        const std::vector<std::size_t> slots =
            address::AddressIndex::slotsOfMunicipalityAt(data, line);
        country_ = std::make_shared<const address::AddressIndex>(data, slots);
        return country_;
    }
    return countryIndex(data);
}

std::shared_ptr<const address::AddressIndex> AddressIndexes::countryIndex(DataSet& data) {
    // The country's index answers every line from now on: the prefectures'
    // go first, so that the two are held at once only while a line already
    // answered by one still reads it.
    for (std::shared_ptr<const address::AddressIndex>& index : prefectures_) {
        index.reset();
    }
    country_ = std::make_shared<const address::AddressIndex>(data);
    wholeCountry_ = true;
    return country_;
}

std::shared_ptr<const address::AddressIndex> AddressIndexes::indexAfterPrefecture(DataSet& data,
                                                                                  TextView line) {
    const std::lock_guard lock(mutex_);
    if (wholeCountry_) {
        return nullptr;
    }
    const address::FoldedText folded = address::fold(line);
    const std::size_t end = address::writtenPrefectureEnd(folded.text);
    if (end == 0) {
        return nullptr;
    }
    if (lines_ == Lines::kMany) {
        // As for a line that names no prefecture, so that no line looks
        // through the data again.
        return countryIndex(data);
    }
    const std::vector<std::size_t> slots =
        address::AddressIndex::slotsOfMunicipalityAt(data, TextView(folded.text).substr(end));
    if (slots.empty()) {
        return nullptr;
    }
    return std::make_shared<const address::AddressIndex>(data, slots);
}

}  // namespace zipsearch::engine
