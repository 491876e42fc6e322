/*
 * Holds the table of known papers and works out where labels lie on them. Label sheets and cards
 * share one geometry, a card being a grid of one, so the same arithmetic serves both. A user's own
 * sheet is taken unchecked by customSheet(), and fitsPaper() is the test to put to it before
 * pieceArea() is used.
 */
#include "print/layouts.h"

#include <algorithm>
#include <array>

namespace zipsearch::print {
namespace {

constexpr double kA4Width = 210;
constexpr double kA4Height = 297;

// An A4 sheet of labels with no gap between them, centred on the paper.
Layout a4Sheet(std::string name, std::size_t columns, std::size_t rows, double width,
               double height) {
    // For a4-10, two columns of 86.4 mm leave (210 - 172.8) / 2 = 18.6 mm at the left, and five
    // rows of 50.8 mm leave 21.5 mm at the top.
    const double left = (kA4Width - columns * width) / 2;
    const double top = (kA4Height - rows * height) / 2;
    return {std::move(name), kA4Width,
            kA4Height,       Writing::kHorizontal,
            false,           {columns, rows, width, height, left, top, width, height}};
}

Layout card(std::string name, double width, double height, Writing writing) {
    return {std::move(name), width, height,
            writing,         true,  {1, 1, width, height, 0, 0, width, height}};
}

// The label sheets sold most for addresses, by how many labels they hold.
const std::array<Layout, 9>& layouts() {
    // Built at the first call and kept for the program's life, so the span standardLayouts() gives
    // stays valid.
    static const std::array<Layout, 9> all = {
        a4Sheet("a4-10", 2, 5, 86.4, 50.8),
        a4Sheet("a4-12", 2, 6, 86.4, 42.3),
        a4Sheet("a4-18", 3, 6, 70, 46.6),
        a4Sheet("a4-21", 3, 7, 70, 42.3),
        a4Sheet("a4-24", 3, 8, 70, 37.1),
        a4Sheet("a4-44", 4, 11, 48.3, 25.4),
        card("postcard", 100, 148, Writing::kVertical),
        card("postcard-horizontal", 100, 148, Writing::kHorizontal),
        card("naga3", 120, 235, Writing::kVertical),
    };
    return all;
}

}  // namespace

std::span<const Layout> standardLayouts() {
    return layouts();
}

std::optional<Layout> layoutNamed(std::string_view name) {
    const auto found = std::ranges::find(layouts(), name, &Layout::name);
    if (found == layouts().end()) {
        return std::nullopt;
    }
    return *found;
}

Layout customSheet(const SheetGeometry& geometry) {
    return {"custom", kA4Width, kA4Height, Writing::kHorizontal, false, geometry};
}

bool fitsPaper(const Layout& layout) {
    const SheetGeometry& sheet = layout.sheet;
    // A hundredth of a millimetre is given for sizes rounded where they
    // were written down.
    constexpr double kSlack = 0.01;
    // The counts are tested first: they are unsigned, and 0 - 1 further down would wrap to a huge
    // number. A pitch matters only where there is a second column or row.
    return sheet.columns >= 1 && sheet.rows >= 1 && sheet.labelWidth > 0 && sheet.labelHeight > 0 &&
           sheet.left >= 0 && sheet.top >= 0 &&
           (sheet.columns == 1 || sheet.columnPitch + kSlack >= sheet.labelWidth) &&
           (sheet.rows == 1 || sheet.rowPitch + kSlack >= sheet.labelHeight) &&
           sheet.left + (sheet.columns - 1) * sheet.columnPitch + sheet.labelWidth <=
               layout.paperWidth + kSlack &&
           sheet.top + (sheet.rows - 1) * sheet.rowPitch + sheet.labelHeight <=
               layout.paperHeight + kSlack;
}

Rectangle pieceArea(const Layout& layout, std::size_t slot) {
    const SheetGeometry& sheet = layout.sheet;
    // Needs at least one column. On a4-18, slot 4 is column 1 of row 1, so its corner is at 70 mm
    // across and 8.7 + 46.6 = 55.3 mm down.
    const std::size_t column = slot % sheet.columns;
    const std::size_t row = slot / sheet.columns;
    return {sheet.left + column * sheet.columnPitch, sheet.top + row * sheet.rowPitch,
            sheet.labelWidth, sheet.labelHeight};
}

}  // namespace zipsearch::print
