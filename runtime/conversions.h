#pragma once

#include <cstdint>
#include <limits>
#include <optional>

#include "runtime/text.h"

namespace zipsearch {

// Decimal text, with optional blanks around it and an optional sign, as a
// 32-bit signed integer; nothing when it is not a number or out of range.
std::optional<std::int32_t> toInt32(TextView text);

// True when the text is decimal as toInt32 reads it, whatever its size: a
// number toInt32 refuses is then out of range, not something else.
bool isDecimal(TextView text);

[[noreturn]] void throwOverflow(TextView what);

// Narrows to 16 bits; throws an overflow Failure naming what when it does not
// fit. Inline, as a search checks every record's address with it.
inline std::int16_t toInt16(std::int64_t value, TextView what) {
    if (value < std::numeric_limits<std::int16_t>::min() ||
        value > std::numeric_limits<std::int16_t>::max()) {
        throwOverflow(what);
    }
    return static_cast<std::int16_t>(value);
}

// Decimal text with no leading blank.
Text toDecimal(std::int64_t value);

}  // namespace zipsearch
