#pragma once

namespace zipsearch {

// The dashes people type where a hyphen stands, between the digits of a
// code or a house number: the hyphen-minus (ASCII and full-width), the
// hyphen and the non-breaking hyphen, the figure dash, the en and em dashes,
// the horizontal bar, the box-drawing lines, the minus sign and the small
// hyphen-minus. (The long-vowel mark ー is one only between digits, which
// its callers look at.)
constexpr bool isDash(char32_t c) {
    switch (c) {
        case U'-':
        case U'－':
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
            return true;
        default:
            return false;
    }
}

}  // namespace zipsearch
