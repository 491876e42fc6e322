#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace zipsearch {

// Record scanning looks at a block of characters at a time: every character
// that can end or quote a field lies at or below ",", and Japanese text far
// above it, so a block usually holds only the separators the scan stops at.
inline constexpr std::size_t kLowCharacterBlock = 16;

// Bit i is set where chars[i], among the next kLowCharacterBlock characters,
// lies at or below ",". Positions at or past `available` are set too, so a
// scan stops at the end of the text without reading beyond it.
inline std::uint32_t lowCharacters(const char32_t* chars, std::size_t available) {
    if (available < kLowCharacterBlock) {
        std::uint32_t bits = 0xFFFFu << available;
        for (std::size_t i = 0; i < available; ++i) {
            bits |= std::uint32_t{chars[i] <= U','} << i;
        }
        return bits & 0xFFFFu;
    }
    // Written with the compiler's vector types, so that any target gets a few
    // SIMD instructions. Code points lie below 0x110000, so signed lanes
    // compare them correctly.
    using Lanes = std::int32_t __attribute__((vector_size(16)));
    constexpr auto kComma = static_cast<std::int32_t>(U',');
    Lanes bits{};
    for (int quarter = 0; quarter < 4; ++quarter) {
        Lanes lanes;
        std::memcpy(&lanes, chars + 4 * quarter, sizeof lanes);
        bits |= (lanes <= kComma) & (Lanes{1, 2, 4, 8} << (4 * quarter));
    }
    bits |= __builtin_shufflevector(bits, bits, 2, 3, 0, 1);
    bits |= __builtin_shufflevector(bits, bits, 1, 0, 3, 2);
    return static_cast<std::uint32_t>(bits[0]);
}

}  // namespace zipsearch
