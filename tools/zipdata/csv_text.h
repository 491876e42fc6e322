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

// Hands each non-empty line of text, without its line end, to take with its
// number.
template <typename Take>
void eachLine(TextView text, Take take) {
    std::int64_t number = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t end = text.find(U'\n', pos);
        end = end == TextView::npos ? text.size() : end;
        TextView line = text.substr(pos, end - pos);
        pos = end + 1;
        ++number;
        if (!line.empty() && line.back() == U'\r') {
            line.remove_suffix(1);
        }
        if (!line.empty()) {
            take(line, number);
        }
    }
}

}  // namespace zipsearch::zipdata
