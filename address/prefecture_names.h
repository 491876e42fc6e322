#pragma once

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "lookup/data_set.h"
#include "runtime/text.h"

namespace zipsearch::address {

// The prefectures of a data set's index by their names folded as the
// address index folds them, to tell which one a line begins with. Reads the
// index only, once.
class PrefectureNames {
public:
    explicit PrefectureNames(DataSet& data);

    // The slot of the prefecture the line begins with (the longest name
    // where several fit); none when it begins with none.
    std::optional<std::size_t> slotOf(TextView line) const;

private:
    std::vector<std::pair<Text, std::size_t>> names_;  // folded name, slot
};

}  // namespace zipsearch::address
