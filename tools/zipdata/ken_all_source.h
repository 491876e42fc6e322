#pragma once

#include <string>
#include <vector>

#include "tools/zipdata/postal_record.h"
#include "tools/zipdata/source_file.h"

namespace zipsearch::zipdata {

// Reads Japan Post's KEN_ALL.CSV (code page 932) or utf_ken_all.csv (UTF-8), or
// the .zip archive that holds one:
// 15 columns, the 7-digit code in the 3rd, prefecture, city and town area in
// the 7th to 9th. A town area continued over rows with the same code, opened
// by "（" and closed by "）" on a later row, becomes one record. The town areas
// that stand for the rest of the city ("以下に掲載がない場合") and for a house
// number right after a name ("…の次に番地がくる場合") become an empty town
// area, the latter's name kept in numbersAfterNames; the parenthesised notes
// are kept, as they tell codes apart.
SourceData readKenAll(const std::string& path);
// The same from a file already read or unpacked (a download), named by name.
SourceData readKenAll(const std::string& name, const SourceFile& file);

}  // namespace zipsearch::zipdata
