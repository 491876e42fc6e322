#pragma once

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "lookup/data_set.h"
#include "runtime/text.h"

namespace zipsearch::address {

// How long a prefecture's folded name is where a folded line begins with
// it: the whole name, or the name without 都, 府 or 県 as people also write it
// (東京千代田区, 大阪大阪市), though not where 市 follows (京都市 is the
// city) unless beforeCity (千葉市原市, where the city reading found
// nothing); 0 where the line begins with neither. shortForm tells which.
std::size_t prefectureNameLength(TextView line, TextView name, bool& shortForm,
                                 bool beforeCity = false);

// A prefecture's name from the index folded as the address index folds
// names, for comparing with a folded line.
Text foldedPrefectureName(TextView name);

// The prefectures of a data set's index by their names folded as the
// address index folds them, to tell which one a line begins with. Reads the
// index only, once.
class PrefectureNames {
public:
    explicit PrefectureNames(DataSet& data);

    // The slot of the prefecture the line begins with (the longest name
    // where several fit); none when it begins with none, or where another
    // prefecture's name, written whole or without its 都, 府 or 県, reads
    // further.
    std::optional<std::size_t> slotOf(TextView line) const;

private:
    std::vector<std::pair<Text, std::size_t>> names_;  // folded name, slot
};

}  // namespace zipsearch::address
