#pragma once

#include <string>
#include <string_view>
#include <vector>

// Text written from top to bottom, one character a cell, as Japanese is
// written on a postcard: what each cell holds and how it stands.
namespace zipsearch::print {

// How an address's numbers are written down a column: in kanji numerals,
// digit by digit (1-2-3 as 一―二―三), or two digits side by side in one
// cell (縦中横), a single one upright.
enum class VerticalNumbers { kKanji, kSideways };

struct VerticalCell {
    enum class Form {
        kUpright,   // as in horizontal text
        kRotated,   // turned a quarter to the right: long-vowel marks, dashes, brackets
        kCornered,  // in the cell's top right corner: small kana, 、 and 。
        kSideways,  // two characters side by side (縦中横)
    };
    std::u32string text;
    Form form = Form::kUpright;

    bool operator==(const VerticalCell&) const = default;
};

// The cells of horizontal text written vertically: ASCII letters and digits
// full width, numbers as asked.
std::vector<VerticalCell> verticalCells(std::u32string_view text, VerticalNumbers numbers);

}  // namespace zipsearch::print
