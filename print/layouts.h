#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The papers pieces of mail are printed on: sheets of labels, postcards and
// envelopes, each named by its size. Every length is in millimetres, from
// the paper's top left corner.
namespace zipsearch::print {

enum class Writing { kHorizontal, kVertical };

// Where a sheet's labels lie: as many columns and rows of one size, the
// first's top left corner and the distance from one to the next. A card
// or an envelope is a sheet of one label, the size of the paper.
struct SheetGeometry {
    std::size_t columns = 1;
    std::size_t rows = 1;
    double labelWidth = 0;
    double labelHeight = 0;
    double left = 0;
    double top = 0;
    double columnPitch = 0;
    double rowPitch = 0;

    bool operator==(const SheetGeometry&) const = default;
};

struct Layout {
    std::string name;  // a4-10, postcard, naga3...
    double paperWidth = 0;
    double paperHeight = 0;
    Writing writing = Writing::kHorizontal;
    // Whether the paper is one piece of mail (a postcard or an envelope,
    // with the code's printed boxes), not a sheet of labels.
    bool card = false;
    SheetGeometry sheet;

    std::size_t piecesPerPage() const { return sheet.columns * sheet.rows; }
};

struct Rectangle {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double right() const { return x + width; }
    double bottom() const { return y + height; }
};

// Every layout the programs know, in the order they are offered.
std::span<const Layout> standardLayouts();

// The layout of a name (a4-10 ... a4-44, postcard, postcard-horizontal,
// naga3); nothing for an unknown name.
std::optional<Layout> layoutNamed(std::string_view name);

// An A4 sheet of labels of a user's own geometry, named custom.
Layout customSheet(const SheetGeometry& geometry);

// Whether a sheet's labels lie on its paper and do not overlap.
bool fitsPaper(const Layout& layout);

// Where the piece numbered from 0 on its page lies: a sheet's labels are
// filled row by row.
Rectangle pieceArea(const Layout& layout, std::size_t slot);

}  // namespace zipsearch::print
