#pragma once

#include <cstddef>
#include <string_view>

namespace zipsearch {

// The first place at or after `from` where needle's bytes stand in text, or
// npos. Looks at many places at a time: where the needle's first two bytes
// stand together, then compares the rest.
std::size_t findBytes(std::string_view text, std::string_view needle, std::size_t from);

}  // namespace zipsearch
