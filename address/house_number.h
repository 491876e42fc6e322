#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "runtime/text.h"

namespace zipsearch::address {

// The numbers of a house number, in the order written. A line's are read
// for every town area it may name, so they are held in place, not in
// memory of their own: no address has more than a few, and numbers past
// the room here are read over (they still count in the number's length)
// but not kept.
class HouseNumbers {
public:
    void push_back(unsigned long value) {
        if (size_ < values_.size()) {
            values_[size_++] = value;
        }
    }
    bool empty() const { return size_ == 0; }
    std::size_t size() const { return size_; }
    unsigned long operator[](std::size_t i) const { return values_[i]; }
    unsigned long front() const { return values_[0]; }
    const unsigned long* begin() const { return values_.data(); }
    const unsigned long* end() const { return values_.data() + size_; }

private:
    std::array<unsigned long, 8> values_{};
    std::size_t size_ = 0;
};

// The numbers that follow a place, as people write a house number (in the
// folded form): 1-2-3, 1丁目2番3号, 1丁目2-3, 2番地3, 2番地ノ3, 123番地,
// 第5地割. What each number counts is known where a counter follows it;
// otherwise a town's notes decide how to read them.
struct HouseNumber {
    HouseNumbers numbers;                  // in the order written
    std::optional<unsigned long> chome;    // the number before 丁目
    std::optional<unsigned long> chiwari;  // the number before 地割
    char32_t firstUnit = 0;                // what follows the first number's digits (区 of 1区)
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
