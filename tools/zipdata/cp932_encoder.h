#pragma once

#include <iconv.h>

#include <optional>
#include <string>

#include "runtime/text.h"
#include "runtime/text_decoder.h"

namespace zipsearch::zipdata {

// Encodes text as code page 932, exactly: a character that would not read
// back as itself is reported instead of being replaced.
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

private:
    std::optional<std::string> encodeExactly(TextView text);

    iconv_t converter_;
    Cp932Decoder readBack_;
};

}  // namespace zipsearch::zipdata
