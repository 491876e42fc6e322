#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "runtime/text.h"

namespace zipsearch::address {

// The numbers that follow a place, as people write a house number (in the
// folded form): 1-2-3, 1丁目2番3号, 1丁目2-3, 2番地3, 2番地ノ3, 123番地,
// 第5地割. What each number counts is known where a counter follows it;
// otherwise a town's notes decide how to read them.
struct HouseNumber {
    std::vector<unsigned long> numbers;    // in the order written
    std::optional<unsigned long> chome;    // the number before 丁目
    std::optional<unsigned long> chiwari;  // the number before 地割
    std::size_t length = 0;                // the folded characters it takes

    bool empty() const { return numbers.empty(); }

    // The 丁目: the number written before 丁目, or else the first.
    std::optional<unsigned long> chomeOrFirst() const;
    // The 番地: the number after the 丁目 where one is written, or else the
    // first.
    std::optional<unsigned long> banchi() const;
};

// The house number at the start of folded text; empty when it starts with
// none.
HouseNumber readHouseNumber(TextView folded);

// The length of the run of ASCII digits at the start of text, and its value.
std::size_t readDigits(TextView text, unsigned long& value);

}  // namespace zipsearch::address
