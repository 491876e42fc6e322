#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "runtime/text.h"

namespace zipsearch {

// Encodes text as code page 932, exactly, from the table the decoder reads
// (runtime/cp932_table.h): a character the code page does not hold is
// reported instead of being replaced, and every character is written as
// the platform's converter writes it, so that it reads back as itself.
// Text written as code page 932 goes through it: data files, address lists
// and their headers, and the search's keyword as the files store it.
class Cp932Encoder {
public:
    struct Result {
        std::string bytes;
        std::optional<char32_t> unrepresentable;
    };

    Result encode(TextView text) const;

    // UTF-8 text as code page 932; nothing when a character does not fit.
    std::optional<std::string> fromUtf8Text(std::string_view utf8) const;
};

}  // namespace zipsearch
