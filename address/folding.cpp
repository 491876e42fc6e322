#include "address/folding.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "address/kanji_variants.h"

namespace zipsearch::address {
namespace {

// U+FF61 to U+FF9D, half-width, as their full-width characters.
constexpr std::u32string_view kHalfWidthKana =
    U"。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノ"
    U"ハヒフヘホマミムメモヤユヨラリルレロワン";

constexpr char32_t kHalfVoiced = U'\uFF9E';
constexpr char32_t kHalfSemiVoiced = U'\uFF9F';

bool isSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\u3000' || c == U'\u00A0';
}

bool takesVoicing(char32_t c) {
    return (c >= U'カ' && c <= U'ト' && c != U'ッ') || (c >= U'ハ' && c <= U'ホ') || c == U'ウ';
}

bool takesSemiVoicing(char32_t c) {
    return c >= U'ハ' && c <= U'ホ' && (c - U'ハ') % 3 == 0;
}

char32_t voiced(char32_t c) {
    return c == U'ウ' ? U'ヴ' : c + 1;
}

// Full-width ASCII as ASCII, half-width katakana as full-width.
char32_t widthForm(char32_t c) {
    if (c >= U'\uFF01' && c <= U'\uFF5E') {
        return c - U'\uFF01' + U'!';
    }
    if (c >= U'\uFF61' && c <= U'\uFF9D') {
        return kHalfWidthKana[c - U'\uFF61'];
    }
    return c;
}

// One character of normal width in the folded form.
char32_t foldCharacter(char32_t c) {
    if (c >= U'a' && c <= U'z') {
        return c - U'a' + U'A';
    }
    switch (c) {
        case U'‐':
        case U'‑':
        case U'‒':
        case U'–':
        case U'—':
        case U'―':
        case U'─':
        case U'━':
        case U'−':
        case U'﹣':
            return U'-';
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
    const auto variant = std::find_if(std::begin(kKanjiVariants), std::end(kKanjiVariants),
                                      [c](const auto& pair) { return pair.first == c; });
    return variant != std::end(kKanjiVariants) ? variant->second : c;
}

bool isDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}

constexpr std::u32string_view kKanjiDigits = U"〇一二三四五六七八九";

bool isKanjiNumeral(char32_t c) {
    return kKanjiDigits.find(c) != std::u32string_view::npos || c == U'十' || c == U'百' ||
           c == U'千';
}

// The counters after which kanji are a number.
constexpr std::u32string_view kCounters[] = {U"丁目", U"番", U"号", U"条", U"線", U"地割"};

bool counterAt(const Text& text, std::size_t at) {
    const std::u32string_view rest = std::u32string_view(text).substr(at);
    return std::any_of(std::begin(kCounters), std::end(kCounters),
                       [rest](std::u32string_view counter) { return rest.starts_with(counter); });
}

// The value of kanji numerals: 二十三 is 23, 百二 102, and digits written
// one after another without 十百千 (一〇) read place by place.
unsigned long kanjiValue(std::u32string_view numerals) {
    const bool positional = numerals.find_first_of(U"十百千") == std::u32string_view::npos;
    unsigned long total = 0;
    unsigned long digit = 0;
    bool haveDigit = false;
    for (const char32_t c : numerals) {
        if (const std::size_t d = kKanjiDigits.find(c); d != std::u32string_view::npos) {
            digit = positional ? digit * 10 + d : d;
            haveDigit = true;
            continue;
        }
        const unsigned long unit = c == U'十' ? 10 : c == U'百' ? 100 : 1000;
        total += (haveDigit ? digit : 1) * unit;
        digit = 0;
        haveDigit = false;
    }
    return total + digit;
}

}  // namespace

FoldedText fold(TextView text) {
    FoldedText out;
    out.text.reserve(text.size());
    out.origin.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (isSpace(c)) {
            continue;
        }
        const bool mark = c == kHalfVoiced || c == U'\u3099' || c == U'゛';
        const bool semiMark = c == kHalfSemiVoiced || c == U'\u309A' || c == U'゜';
        if ((mark || semiMark) && !out.text.empty()) {
            char32_t& previous = out.text.back();
            if (mark && takesVoicing(previous)) {
                previous = voiced(previous);
                continue;
            }
            if (semiMark && takesSemiVoicing(previous)) {
                previous += 2;
                continue;
            }
        }
        out.text += widthForm(c);
        out.origin.push_back(static_cast<std::uint32_t>(i));
    }
    for (char32_t& c : out.text) {
        c = foldCharacter(c);
    }
    // The long-vowel mark between digits is a hyphen typed through an input
    // method.
    for (std::size_t i = 1; i + 1 < out.text.size(); ++i) {
        if (out.text[i] == U'ー' && isDigit(out.text[i - 1]) && isDigit(out.text[i + 1])) {
            out.text[i] = U'-';
        }
    }
    // Kanji numbers before a counter, as digits.
    FoldedText numbered;
    numbered.text.reserve(out.text.size());
    numbered.origin.reserve(out.text.size());
    for (std::size_t i = 0; i < out.text.size();) {
        std::size_t end = i;
        while (end < out.text.size() && isKanjiNumeral(out.text[end])) {
            ++end;
        }
        if (end > i && counterAt(out.text, end)) {
            const std::u32string_view run = std::u32string_view(out.text).substr(i, end - i);
            for (const char digit : std::to_string(kanjiValue(run))) {
                numbered.text += static_cast<char32_t>(digit);
                numbered.origin.push_back(out.origin[i]);
            }
            i = end;
            continue;
        }
        const std::size_t stop = std::max(end, i + 1);
        for (; i < stop; ++i) {
            numbered.text += out.text[i];
            numbered.origin.push_back(out.origin[i]);
        }
    }
    return numbered;
}

Text foldName(TextView text) {
    return fold(text).text;
}

}  // namespace zipsearch::address
