#include "engine/address_indexes.h"

#include <algorithm>
#include <set>
#include <vector>

#include "address/address_match.h"
#include "address/folding.h"
#include "lookup/readings.h"

namespace zipsearch::engine {

std::shared_ptr<const address::AddressIndex> AddressIndexes::indexFor(DataSet& data,
                                                                      TextView line) {
    // Held while an index is built: a second engine waits for it rather
    // than building its own.
    const std::lock_guard lock(mutex_);
    if (country_) {
        return country_;
    }
    if (const std::optional<std::size_t> slot = prefectureNames(data).slotOf(line)) {
        return prefectureIndex(data, *slot);
    }
    if (lines_ == Lines::kOne) {
        // One line that names no prefecture: only the prefectures that hold
        // the municipality it begins with.
        return oneLineIndex(data, address::AddressIndex::slotsOfMunicipalityAt(data, line));
    }
    return countryIndex(data);
}

std::shared_ptr<const address::AddressIndex> AddressIndexes::indexFor(
    DataSet& data, std::span<const Text> spellings) {
    const std::lock_guard lock(mutex_);
    if (country_) {
        return country_;
    }
    std::set<std::size_t> slots;
    for (const Text& spelling : spellings) {
        if (const std::optional<std::size_t> slot = prefectureNames(data).slotOf(spelling)) {
            slots.insert(*slot);
        }
    }
    if (slots.size() == 1) {
        return prefectureIndex(data, *slots.begin());
    }
    if (lines_ == Lines::kOne) {
        return oneLineIndex(data, std::vector<std::size_t>(slots.begin(), slots.end()));
    }
    return countryIndex(data);
}

const address::PrefectureNames& AddressIndexes::prefectureNames(DataSet& data) {
    if (!prefectureNames_) {
        prefectureNames_.emplace(data);
    }
    return *prefectureNames_;
}

std::shared_ptr<const address::AddressIndex> AddressIndexes::oneLineIndex(
    DataSet& data, std::span<const std::size_t> slots) {
    country_ = std::make_shared<const address::AddressIndex>(data, slots);
    return country_;
}

std::shared_ptr<const address::ReadingIndex> AddressIndexes::readings(DataSet& data) {
    const std::lock_guard lock(mutex_);
    if (!readings_) {
        readings_ = std::make_shared<const address::ReadingIndex>(data.directory());
    }
    return readings_;
}

std::shared_ptr<const address::AddressIndex> AddressIndexes::prefectureIndex(DataSet& data,
                                                                             std::size_t slot) {
    std::shared_ptr<const address::AddressIndex>& index = prefectures_[slot];
    if (!index) {
        index = std::make_shared<const address::AddressIndex>(data, slot);
    }
    return index;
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

std::shared_ptr<const address::AddressIndex> AddressIndexes::indexForUnread(DataSet& data,
                                                                            TextView line) {
    const std::lock_guard lock(mutex_);
    if (wholeCountry_) {
        return nullptr;
    }
    const address::FoldedText folded = address::fold(line);
    const std::size_t end = address::writtenPrefectureEnd(folded.text);
    if (end == 0 || lines_ == Lines::kMany) {
        // Many lines: as for a line that names no prefecture, so that no
        // line looks through the data again. One line that writes no
        // prefecture: its town area may be any municipality's.
        return countryIndex(data);
    }
    // One line: the prefectures that hold the municipality after the
    // prefecture written, and the prefecture, which an old name whose area
    // went to another (長野県木曽郡山口村, now 岐阜県中津川市) is read in.
    std::vector<std::size_t> slots =
        address::AddressIndex::slotsOfMunicipalityAt(data, TextView(folded.text).substr(end));
    if (slots.empty()) {
        return nullptr;
    }
    if (const std::optional<std::size_t> written = prefectureNames(data).slotOf(line)) {
        slots.push_back(*written);
    }
    std::sort(slots.begin(), slots.end());
    slots.erase(std::unique(slots.begin(), slots.end()), slots.end());
    return std::make_shared<const address::AddressIndex>(data, slots);
}

}  // namespace zipsearch::engine
