#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lookup/old_names.h"
#include "tools/zipdata/postal_record.h"

namespace zipsearch::zipdata {

// The names of municipalities and wards that went out of use on or after
// `since`, each with the municipalities of today that hold its area, from
// the government's record of municipal changes (e-Stat's 廃置分合等情報: a
// CSV file, one record for each municipality a change touched, its five-digit
// code, prefecture, 郡 or designated city, name, date, and the change in
// words, its municipalities named with their codes: 「東藻琴村(01541)、
// 女満別町(01542)が合併し、大空町(01564)を新設」) and KEN_ALL's addresses,
// whose codes name today's municipalities. Chains of changes are followed
// (浦和市 → さいたま市 → its wards); a name still in use in its prefecture,
// or that its successor bears, is no old name.
std::vector<OldName> oldNamesFromHistory(const std::string& path, const SourceData& addresses,
                                         std::string_view since = "1999-01-01");

}  // namespace zipsearch::zipdata
