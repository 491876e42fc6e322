#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/text.h"

namespace zipsearch::zipdata {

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
