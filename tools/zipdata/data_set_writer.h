#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "lookup/old_names.h"
#include "tools/zipdata/postal_record.h"
#include "tools/zipdata/prefectures.h"

namespace zipsearch::zipdata {

struct WrittenPrefecture {
    const Prefecture* prefecture;
    std::size_t records;
};

// Writes the search's data set into directory: "pref.txt" listing, in JIS
// order, every prefecture that has records, and one data file for each (code,
// prefecture, city, town area; code page 932, CR LF, a field quoted where it
// holds a comma). A prefecture's records follow the order of the sources, so
// its addresses come before its offices; an office's name follows its
// address in the last field, in 【】, brackets that no address uses. Every
// record is checked first (a 7-digit code, a known prefecture, characters
// that code page 932 holds, at most 32,767 records a prefecture) and all
// files are written aside before any is moved into place, so a failed build
// leaves the directory as it was.
//
// Unless told to replace all, sources that would leave out a prefecture the
// directory's data set holds are refused, naming the prefectures.
enum class Coverage { kKeepEvery, kReplaceAll };

// Beside the index, the sources the data set was built from
// (lookup/data_sources.h), each named by its origin, and the old names of
// municipalities where there are any (lookup/old_names.h).
//
// A directory with no data set yet may still stand in for one: the data
// folder of an installed package, which the programs read instead of the
// data beside them once it holds a set. Those data's prefectures are then
// the ones that must not be dropped.
std::vector<WrittenPrefecture> writeDataSet(std::span<const SourceData> sources,
                                            const std::string& directory,
                                            Coverage coverage = Coverage::kKeepEvery,
                                            const std::vector<Text>& inUseOtherwise = {},
                                            std::span<const OldName> oldNames = {});

}  // namespace zipsearch::zipdata
