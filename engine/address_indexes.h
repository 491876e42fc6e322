#pragma once

#include <array>
#include <memory>
#include <mutex>
#include <optional>
#include <span>

#include "address/address_index.h"
#include "address/prefecture_names.h"
#include "address/reading_index.h"
#include "lookup/data_format.h"
#include "lookup/data_set.h"

namespace zipsearch::engine {

// The address reader's indexes of one data folder, each built when a line
// first needs it: a line that names its prefecture gets that prefecture's
// index, a line that names none the country's (which then answers every
// line), or, for an engine made for that one line, the index of the
// prefectures that hold its municipality. Engines on several threads may
// share one (a list window's two): an index is built once, by the first
// engine whose line needs it, from that engine's data set, and read by all.
class AddressIndexes {
public:
    enum class Lines { kOne, kMany };
    explicit AddressIndexes(Lines lines = Lines::kMany) : lines_(lines) {}
    AddressIndexes(const AddressIndexes&) = delete;
    AddressIndexes& operator=(const AddressIndexes&) = delete;

    // The index that answers the line, built from data when it is not yet;
    // kept alive by its holder even once the country's replaces it.
    std::shared_ptr<const address::AddressIndex> indexFor(DataSet& data, TextView line);
    // The same for several spellings of one line (see ReadingIndex), each
    // naming its prefecture: that prefecture's index where they name one,
    // or one that holds all they name.
    std::shared_ptr<const address::AddressIndex> indexFor(DataSet& data,
                                                          std::span<const Text> spellings);
    // The data's places by their readings, read when a line written in kana
    // or romaji first needs them.
    std::shared_ptr<const address::ReadingIndex> readings(DataSet& data);
    // For a line the index it was given could not read: where it writes a
    // prefecture (長野県水戸市, 茨木県水戸市), the country's, or for one line
    // the index of the prefectures that hold the municipality after it;
    // otherwise the country's, any of whose town areas a line that leaves
    // out its municipality may name, and whose municipalities hold an old
    // name's area in another prefecture. None where the country's answered
    // it already.
    std::shared_ptr<const address::AddressIndex> indexForUnread(DataSet& data, TextView line);

private:
    // The prefectures' names, read when first asked for, under the lock.
    const address::PrefectureNames& prefectureNames(DataSet& data);
    // The index of the slots given (in index order), all that an engine
    // made for one line reads, under the lock.
    std::shared_ptr<const address::AddressIndex> oneLineIndex(DataSet& data,
                                                              std::span<const std::size_t> slots);
    // A prefecture's index, built when first asked for, under the lock.
    std::shared_ptr<const address::AddressIndex> prefectureIndex(DataSet& data, std::size_t slot);
    // Builds the country's index, under the lock.
    std::shared_ptr<const address::AddressIndex> countryIndex(DataSet& data);

    Lines lines_;
    std::mutex mutex_;
    std::optional<address::PrefectureNames> prefectureNames_;
    std::shared_ptr<const address::AddressIndex> country_;
    bool wholeCountry_ = false;  // country_ holds every prefecture, not one line's few
    std::array<std::shared_ptr<const address::AddressIndex>, data_format::kIndexSlots> prefectures_;
    std::shared_ptr<const address::ReadingIndex> readings_;
};

}  // namespace zipsearch::engine
