#pragma once

#include <cstddef>

#include "runtime/text.h"

namespace zipsearch::address {

// Kyoto's addresses name a street, a cross street and a direction
// (河原町通御池下る: on 河原町通, south of 御池), then the town area; Japan
// Post's notes list a town area's streets the same way.

// Where the town area stands in folded text: after its last direction word
// (上る, 下ル, 東入, 西入る, …); npos when it has none.
std::size_t afterKyotoDirections(TextView folded);

// A street's directions in one form, whichever way they are written: 通
// left out, 上る and 上ル as 上, 下る and 下ル as 下, 東入る and 東入ル as 東入,
// 西入る and 西入ル as 西入.
Text kyotoStreetKey(TextView street);

}  // namespace zipsearch::address
