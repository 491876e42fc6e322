#pragma once

#include <algorithm>
#include <array>
#include <iterator>
#include <string_view>
#include <utility>

#include "address/kanji_variants.h"
#include "runtime/dashes.h"

// How one character is folded, for the table of every character that the
// build makes from it (tools/fold_table) and for the folding that looks at
// a character's neighbours.
namespace zipsearch::address {

// U+FF61 to U+FF9D, half-width, as their full-width characters.
constexpr std::u32string_view kHalfWidthKana =
    U"。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノ"
    U"ハヒフヘホマミムメモヤユヨラリルレロワン";

// Full-width ASCII as ASCII, half-width katakana as full-width.
inline char32_t widthForm(char32_t c) {
    if (c >= U'\uFF01' && c <= U'\uFF5E') {
        return c - U'\uFF01' + U'!';
    }
    if (c >= U'\uFF61' && c <= U'\uFF9D') {
        return kHalfWidthKana[c - U'\uFF61'];
    }
    return c;
}

constexpr char32_t kHalfVoiced = U'\uFF9E';
constexpr char32_t kHalfSemiVoiced = U'\uFF9F';

// Either mark: the combining and the spacing marks are U+3099 to U+309C,
// the half-width ones U+FF9E and U+FF9F (a difference below a range's first
// wraps to a large number).
inline bool isAnyVoicingMark(char32_t c) {
    return c - U'\u3099' <= U'゜' - U'\u3099' || c - kHalfVoiced <= 1;
}

// A full-width katakana with a voicing mark after it (゛ or ゜ in any form)
// as the one voiced kana; 0 where the kana takes no such mark.
inline char32_t withVoicingMark(char32_t kana, char32_t mark) {
    if (mark == kHalfVoiced || mark == U'\u3099' || mark == U'゛') {
        if ((kana >= U'カ' && kana <= U'ト' && kana != U'ッ') || (kana >= U'ハ' && kana <= U'ホ')) {
            return kana + 1;
        }
        return kana == U'ウ' ? U'ヴ' : 0;
    }
    if (mark == kHalfSemiVoiced || mark == U'\u309A' || mark == U'゜') {
        return kana >= U'ハ' && kana <= U'ホ' && (kana - U'ハ') % 3 == 0 ? kana + 2 : 0;
    }
    return 0;
}

// Every form the table maps lies at or above the first CJK ideograph.
constexpr char32_t kFirstVariant = U'\u4E00';

inline std::array<std::pair<char32_t, char32_t>, std::size(kKanjiVariants)> sortedVariants() {
    std::array<std::pair<char32_t, char32_t>, std::size(kKanjiVariants)> sorted;
    std::copy(std::begin(kKanjiVariants), std::end(kKanjiVariants), sorted.begin());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

// One character of normal width in the folded form.
inline char32_t foldCharacter(char32_t c) {
    if (c >= U'a' && c <= U'z') {
        return c - U'a' + U'A';
    }
    if (isDash(c)) {
        return U'-';
    }
    switch (c) {
        case U'ヶ':
        case U'ヵ':
        case U'カ':
        case U'が':
        case U'ガ':
            return U'ケ';
        case U'之':
        case U'の':
            return U'ノ';
        default:
            break;
    }
    if (c < kFirstVariant) {
        return c;  // kana, ASCII and the like: no kanji variant
    }
    static const auto variants = sortedVariants();
    const auto variant = std::lower_bound(
        variants.begin(), variants.end(), c,
        [](const std::pair<char32_t, char32_t>& pair, char32_t key) { return pair.first < key; });
    return variant != variants.end() && variant->first == c ? variant->second : c;
}

}  // namespace zipsearch::address
