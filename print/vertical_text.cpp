#include "print/vertical_text.h"

#include "runtime/characters.h"
#include "runtime/dashes.h"

namespace zipsearch::print {
namespace {

bool isDigit(char32_t c) {
    return (c >= U'0' && c <= U'9') || (c >= U'０' && c <= U'９');
}

int digitValue(char32_t c) {
    return c <= U'9' ? int(c - U'0') : int(c - U'０');
}

// The full-width form of a printable ASCII character; others as they are.
char32_t fullWidth(char32_t c) {
    if (c > U' ' && c <= U'~') {
        return c - U'!' + U'！';
    }
    return c == U' ' ? U'\u3000' : c;
}

// Characters that are turned in vertical text: they lie along the line.
bool turns(char32_t c) {
    static constexpr std::u32string_view kTurned =
        U"ー～〜…‥（）「」『』【】〔〕［］｛｝〈〉《》＝：；＿｜→←";
    return isDash(c) || kTurned.find(c) != std::u32string_view::npos;
}

// Characters that sit in the top right corner of their cell.
bool cornered(char32_t c) {
    static constexpr std::u32string_view kCornered =
        U"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ、。，．";
    return kCornered.find(c) != std::u32string_view::npos;
}

}  // namespace

std::vector<VerticalCell> verticalCells(std::u32string_view text, VerticalNumbers numbers) {
    static constexpr std::u32string_view kKanjiDigits = U"〇一二三四五六七八九";
    std::vector<VerticalCell> cells;
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = text[i];
        if (isDigit(c)) {
            std::size_t end = i;
            while (end < text.size() && isDigit(text[end])) {
                ++end;
            }
            if (numbers == VerticalNumbers::kSideways && end - i == 2) {
                cells.push_back({{char32_t(U'0' + digitValue(text[i])),
                                  char32_t(U'0' + digitValue(text[i + 1]))},
                                 VerticalCell::Form::kSideways});
            } else {
                for (; i < end; ++i) {
                    const int digit = digitValue(text[i]);
                    cells.push_back({{numbers == VerticalNumbers::kKanji ? kKanjiDigits[digit]
                                                                         : char32_t(U'０' + digit)},
                                     VerticalCell::Form::kUpright});
                }
            }
            i = end;
            continue;
        }
        // A dash between numbers is the bar that joins them down the column.
        const char32_t written = isDash(c) ? U'―' : fullWidth(c);
        const VerticalCell::Form form = turns(written)      ? VerticalCell::Form::kRotated
                                        : cornered(written) ? VerticalCell::Form::kCornered
                                                            : VerticalCell::Form::kUpright;
        cells.push_back({{written}, form});
        ++i;
    }
    return cells;
}

}  // namespace zipsearch::print
