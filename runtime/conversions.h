#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include "runtime/text.h"

namespace zipsearch {

// Decimal text, with optional blanks around it and an optional sign, as a
// 32-bit signed integer; nothing when it is not a number or out of range.
std::optional<std::int32_t> toInt32(TextView text);

// Narrows to 16 bits; throws an overflow Failure naming what when it does not
// fit.
std::int16_t toInt16(std::int64_t value, TextView what);

// Decimal text with no leading blank.
Text toDecimal(std::int64_t value);

// A 16-bit signed counter that fails rather than wrap past 32,767.
class Counter16 {
public:
    explicit Counter16(Text what, std::int16_t start = 0) : what_(std::move(what)), value_(start) {}

    void step();
    std::int16_t value() const { return value_; }

private:
    Text what_;
    std::int16_t value_;
};

}  // namespace zipsearch
