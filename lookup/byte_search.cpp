#include "lookup/byte_search.h"

#include <bit>
#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace zipsearch {

std::size_t findBytes(std::string_view text, std::string_view needle, std::size_t from) {
    if (needle.empty()) {
        return from <= text.size() ? from : std::string_view::npos;
    }
    if (needle.size() > text.size() || from > text.size() - needle.size()) {
        return std::string_view::npos;
    }
    if (needle.size() == 1) {
        return text.find(needle.front(), from);
    }
    const std::size_t last = text.size() - needle.size();  // the last place it can stand
    const std::string_view rest = needle.substr(2);
    const auto restMatches = [&](std::size_t at) {
        return std::memcmp(text.data() + at + 2, rest.data(), rest.size()) == 0;
    };
    std::size_t at = from;
#ifdef __SSE2__
    // Sixteen places at a time: where the first byte stands, and the second
    // right after it. Both loads stay within text, as the needle's second
    // byte is at most at its end.
    const __m128i first = _mm_set1_epi8(needle[0]);
    const __m128i second = _mm_set1_epi8(needle[1]);
    for (; at + 16 <= last + 1; at += 16) {
        const auto* const block = reinterpret_cast<const __m128i*>(text.data() + at);
        const __m128i both = _mm_and_si128(
            _mm_cmpeq_epi8(_mm_loadu_si128(block), first),
            _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at + 1)),
                           second));
        for (auto places = static_cast<std::uint32_t>(_mm_movemask_epi8(both)); places != 0;
             places &= places - 1) {
            const std::size_t place = at + static_cast<std::size_t>(std::countr_zero(places));
            if (restMatches(place)) {
                return place;
            }
        }
    }
#endif
    for (; at <= last; ++at) {
        if (text[at] == needle[0] && text[at + 1] == needle[1] && restMatches(at)) {
            return at;
        }
    }
    return std::string_view::npos;
}

}  // namespace zipsearch
