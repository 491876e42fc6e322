#include "runtime/conversions.h"

#include <limits>
#include <string>

#include "runtime/failure.h"

namespace zipsearch {

std::optional<std::int32_t> toInt32(TextView text) {
    std::size_t i = 0;
    std::size_t end = text.size();
    while (i < end && text[i] == U' ') {
        ++i;
    }
    while (end > i && text[end - 1] == U' ') {
        --end;
    }
    bool negative = false;
    if (i < end && (text[i] == U'+' || text[i] == U'-')) {
        negative = text[i] == U'-';
        ++i;
    }
    if (i == end) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (; i < end; ++i) {
        if (text[i] < U'0' || text[i] > U'9') {
            return std::nullopt;
        }
        value = value * 10 + (text[i] - U'0');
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
