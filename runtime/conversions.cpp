/*
 * Reads decimal text in two steps: the blanks and sign are cut off and the rest checked as ASCII
 * digits, then the number is built and held to its range. As the steps are separate, isDecimal can
 * accept a number that toInt32 refuses for its size.
 */
#include "runtime/conversions.h"

#include <algorithm>
#include <limits>
#include <string>

#include "runtime/failure.h"

namespace zipsearch {

namespace {

// The digits of decimal text, without the blanks around it and its sign.
struct DecimalText {
    bool negative = false;
    TextView digits;
};

std::optional<DecimalText> decimalText(TextView text) {
    std::size_t i = 0;
    std::size_t end = text.size();
    while (i < end && text[i] == U' ') {
        ++i;
    }
    while (end > i && text[end - 1] == U' ') {
        --end;
    }
    DecimalText decimal;
    if (i < end && (text[i] == U'+' || text[i] == U'-')) {
        decimal.negative = text[i] == U'-';
        ++i;
    }
    decimal.digits = text.substr(i, end - i);
    const bool allDigits = std::all_of(decimal.digits.begin(), decimal.digits.end(),
                                       [](char32_t c) { return c >= U'0' && c <= U'9'; });
    // all_of holds for an empty range, so without the first test a lone "-" would pass as a
    // number.
    if (decimal.digits.empty() || !allDigits) {
        return std::nullopt;
    }
    return decimal;
}

}  // namespace

bool isDecimal(TextView text) {
    return decimalText(text).has_value();
}

std::optional<std::int32_t> toInt32(TextView text) {
    const std::optional<DecimalText> decimal = decimalText(text);
    if (!decimal) {
        return std::nullopt;
    }
    const bool negative = decimal->negative;
    std::int64_t value = 0;
    for (const char32_t digit : decimal->digits) {
        value = value * 10 + (digit - U'0');
        // The magnitude may reach 2147483648, one above the largest result, because the sign is
        // applied later: "-2147483648" is kept, while the same digits unsigned fail the check
        // below. Testing after each digit also keeps value from overflowing on long text.
        if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) {
            return std::nullopt;
        }
    }
    value = negative ? -value : value;
    if (value > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

void throwOverflow(TextView what) {
    throw failures::overflow(what);
}

Text toDecimal(std::int64_t value) {
    return fromUtf8(std::to_string(value));
}

}  // namespace zipsearch
