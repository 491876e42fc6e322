#pragma once

#include <cstddef>
#include <cstdint>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace zipsearch {

// Record scanning looks at a block of characters at a time: every character
// that can end or quote a field lies at or below ",", and Japanese text far
// above it, so a block usually holds only the separators the scan stops at.
inline constexpr std::size_t kLowCharacterBlock = 16;

// Bit i is set where chars[i], among the next kLowCharacterBlock characters,
// lies at or below ",". Positions at or past `available` are set too, so a
// scan stops at the end of the text without reading beyond it. Every record
// of a search goes through here: where the target has SSE2 (every x86-64),
// a block takes a few instructions.
inline std::uint32_t lowCharacters(const char16_t* chars, std::size_t available) {
    if (available < kLowCharacterBlock) {
        std::uint32_t bits = 0xFFFFu << available;
        for (std::size_t i = 0; i < available; ++i) {
            bits |= std::uint32_t{chars[i] <= u','} << i;
        }
        return bits & 0xFFFFu;
    }
#ifdef __SSE2__
    // Units are unsigned and SSE2 compares signed, so both sides are moved
    // down by 0x8000 first; the lanes' results are packed to bytes, and their
    // top bits gathered.
    const __m128i flip = _mm_set1_epi16(static_cast<short>(0x8000));
    const __m128i aboveLimit = _mm_set1_epi16(static_cast<short>((u',' + 1) ^ 0x8000));
    const auto* const units = reinterpret_cast<const __m128i*>(chars);
    const __m128i first = _mm_xor_si128(_mm_loadu_si128(units), flip);
    const __m128i second = _mm_xor_si128(_mm_loadu_si128(units + 1), flip);
    const __m128i low =
        _mm_packs_epi16(_mm_cmplt_epi16(first, aboveLimit), _mm_cmplt_epi16(second, aboveLimit));
    return static_cast<std::uint32_t>(_mm_movemask_epi8(low));
#else
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < kLowCharacterBlock; ++i) {
        bits |= std::uint32_t{chars[i] <= u','} << i;
    }
    return bits;
#endif
}


}  // namespace zipsearch
