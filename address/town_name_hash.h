#pragma once

#include <cstdint>
#include <string_view>

namespace zipsearch::address {

// A town area name's hash, the same for a line's folded Text and the data's
// 16-bit names; built up a character at a time, so that every prefix of a
// line gets its hash in one pass.
inline constexpr std::uint32_t kHashStart = 0x811c9dc5u;

constexpr std::uint32_t hashStep(std::uint32_t h, char32_t c) {
    return (h ^ static_cast<std::uint32_t>(c)) * 0x01000193u;
}

template <typename Char>
std::uint32_t nameHash(std::basic_string_view<Char> name) {
    std::uint32_t h = kHashStart;
    for (const Char c : name) {
        h = hashStep(h, c);
    }
    return h;
}

}  // namespace zipsearch::address
