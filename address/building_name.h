#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "runtime/text.h"

namespace zipsearch::address {

// The words that end a building's name and that people add or leave out.
inline constexpr std::array<std::u32string_view, 3> kBuildingWords{U"ビル", U"タワー", U"棟"};

// Text as a high-rise's name is compared: without the middle dots and the
// brackets people leave out, ビルディング and ビルヂング as ビル. Each character
// remembers where it came from; parts are where the name may be cut after
// a building word with more after it (梅田スカイビル|タワーイースト).
struct Compact {
    Text text;
    std::vector<std::size_t> from;  // each character's place in the source, then its end
    std::vector<std::size_t> parts;

    explicit Compact(TextView source);
};

// A high-rise's name as lines are compared with it, read once when the
// index is built.
struct BuildingName {
    Text text;                       // compacted
    std::vector<std::size_t> parts;  // see Compact
    // The places people may write before its name (大阪 梅田スカイビル,
    // 横浜ランドマークタワー): the prefecture and the city without their 都,
    // 府, 県 or 市, the ward, and the town area.
    std::vector<Text> places;
    // The words that tell it from other buildings: its name without the
    // place before it, cut at its building words (霞が関ビル, all place and
    // building words, whole).
    std::vector<Text> words;
};

// The name of a building (folded, without its town area's name) of the
// prefecture, municipality and town area given (folded, the town area as
// Japan Post writes it with the building).
BuildingName readBuildingName(std::u16string_view name, std::u16string_view prefecture,
                              std::u16string_view municipality, std::u16string_view townArea);

}  // namespace zipsearch::address
