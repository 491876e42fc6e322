#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/text.h"

namespace zipsearch::zipdata {

// Japan Post's CSV files as text: UTF-8 when they decode as UTF-8 (a
// byte-order mark dropped), otherwise code page 932; fails naming the line
// of a byte that is neither.
Text decodeCsvText(const std::string& path, std::string_view bytes);

// One CSV line's fields: commas separate them, double quotes may enclose
// them, and "" inside quotes is a quote.
std::vector<Text> splitCsvLine(TextView line);

}  // namespace zipsearch::zipdata
