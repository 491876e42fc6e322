#pragma once

#include <optional>
#include <vector>

#include "address/address_index.h"
#include "address/address_match.h"
#include "address/house_number.h"
#include "address/word_breaks.h"
#include "runtime/text.h"

namespace zipsearch::address {

// The codes of the town area's high-rise that the rest of a line (what
// follows the town area's name) names, as people write it: with or without
// its middle dots, ビルディング as ビル, after its city or area
// (大阪梅田スカイビル), shortened to its last words (アーク森ビル), or to its
// first building word where it has two (梅田スカイビル: both towers); then
// ビル, タワー or 棟 of the line's own, other words, and the floor (5階, 5F),
// or a basement (地下1階, B1F, 地階), or none. The floor's code; the
// building's code for the basement or no floor given; nothing where the line
// names none of the town area's high-rises.
std::optional<std::vector<Candidate>> matchHighRise(const AddressIndex& index, const Town& town,
                                                    TextView after, const HouseNumber& number,
                                                    const WordBreaks& breaks);

// The high-rises of the town area that the rest of a line names only in
// part (ミッドランドスクエア for ミッドランドスクエア（高層棟）, 新宿三井ビル別館),
// or, in romaji with a floor, any (Mori Tower 42F): their codes for no floor
// given, or for the floor, as town-level candidates, to be offered
// beside the town area's own so that the line is never decided with the
// code Japan Post keeps for the town area without them.
std::vector<Candidate> highRisesNamedInPart(const AddressIndex& index, const Town& town,
                                            TextView after, const HouseNumber& number);

}  // namespace zipsearch::address
