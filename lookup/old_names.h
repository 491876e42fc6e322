#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/text.h"

namespace zipsearch {

// The names of municipalities and wards no longer in use, beside the index:
// a line each, the old name's prefecture, the old name (with its 郡, or a
// ward with its city: 東磐井郡東山町, 浜松市北区), the date it went out of
// use, and today's prefecture and municipality as the data files write
// them, tab-separated, in UTF-8. An old name that went to several of
// today's municipalities (a ward split by town) has a line for each.
// zipdata writes it from the government's records of municipal changes;
// the address reader reads a list's old names with it.
inline constexpr std::string_view kOldNamesFileName = "old-names.txt";

struct OldName {
    Text prefecture;
    Text name;
    std::string date;  // YYYY-MM-DD
    Text todayPrefecture;
    Text todayMunicipality;
};

std::string formatOldNames(std::span<const OldName> names);

// The old names of the data set in directory; none where it has no such
// file. Lines that do not read are left out, and so, where `keep` is
// given, are those whose today's prefecture (as the file writes it) it
// refuses, before they are decoded: a reader of one prefecture's
// addresses needs a fiftieth of the file.
std::vector<OldName> readOldNames(
    const std::string& directory,
    const std::function<bool(std::string_view todayPrefecture)>& keep = {});

}  // namespace zipsearch
