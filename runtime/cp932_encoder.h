#pragma once

#include <iconv.h>

#include <optional>
#include <string>
#include <string_view>

#include "runtime/text.h"
#include "runtime/text_decoder.h"

namespace zipsearch {

// Encodes text as code page 932, exactly: a character that would not read
// back as itself (by Cp932Decoder, the decoder every reader here uses) is
// reported instead of being replaced. Text written as code page 932 goes
// through it: data files, address lists and their headers. (The search
// encodes its keyword from the decoding table instead: see
// lookup/matching.cpp.)
class Cp932Encoder {
public:
    Cp932Encoder();
    ~Cp932Encoder();
    Cp932Encoder(const Cp932Encoder&) = delete;
    Cp932Encoder& operator=(const Cp932Encoder&) = delete;

    struct Result {
        std::string bytes;
        std::optional<char32_t> unrepresentable;
    };

    Result encode(TextView text);

    // UTF-8 text as code page 932; nothing when a character does not fit.
    std::optional<std::string> fromUtf8Text(std::string_view utf8);

private:
    std::optional<std::string> encodeExactly(TextView text);

    iconv_t converter_;
    Cp932Decoder readBack_;
};

}  // namespace zipsearch
