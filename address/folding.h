#pragma once

#include <cstdint>
#include <vector>

#include "runtime/text.h"

namespace zipsearch::address {

// An address written in one form whatever way it was typed or stored, so
// that a line and the data meet:
//   - full-width letters, digits and signs as ASCII, letters upper case;
//     half-width katakana as full-width (with their voicing marks);
//   - spaces of every width dropped;
//   - the hyphen family (‐ ‑ ‒ – — ― ─ ━ − －), and the long-vowel mark ー ｰ
//     between digits, as "-";
//   - ヶ ケ ヵ カ が ガ as ケ, and 之 ノ の as ノ, the ways place names write
//     one connecting sound;
//   - old and variant kanji forms as the common ones (kanji_variants.h);
//   - a number in kanji (二十三, 〇) as digits where a number stands: before
//     丁目, 番, 号, 条, 線 or 地割, never inside a name (八重洲, 三田).
// Each folded character remembers where in the original text it came from,
// so that the part of a line that named no place can be given back as typed.
struct FoldedText {
    Text text;
    std::vector<std::uint32_t> origin;  // for each character of text, its place in the original

    // The place in the original text where folded position i starts (the
    // original's end for the end).
    std::size_t originOf(std::size_t i, std::size_t originalLength) const {
        return i < origin.size() ? origin[i] : originalLength;
    }
};

FoldedText fold(TextView text);

// Only the folded characters, for names of the data.
Text foldName(TextView text);

}  // namespace zipsearch::address
