#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/text.h"

namespace zipsearch {

// Japan Post's codes for a house number written right after a name, which
// its data give as a town area 「岡谷市の次に番地がくる場合」: beside the
// index, a line each, the code's prefecture, municipality, code and the
// name the number follows (the municipality's own, 岡谷市, or a former
// town's, 大島町 in 西海市), tab-separated, in UTF-8. The data files hold
// such a record with no town area, as the municipality it shows and is
// searched as; zipdata writes this file from KEN_ALL, and the address
// reader reads a number after the name with it.
inline constexpr std::string_view kNumbersAfterNamesFileName = "numbers-after-names.txt";

// The words Japan Post's town area ends with for such a code.
inline constexpr std::u32string_view kNumberFollowsWords = U"の次に番地がくる場合";

struct NumberAfterName {
    Text prefecture;
    Text municipality;
    Text zip;   // seven digits
    Text name;  // the name the number follows
};

std::string formatNumbersAfterNames(std::span<const NumberAfterName> entries);

// The entries of the data set in directory; none where it has no such
// file. Lines that do not read are left out.
std::vector<NumberAfterName> readNumbersAfterNames(const std::string& directory);

}  // namespace zipsearch
