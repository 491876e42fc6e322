#pragma once

#include <iconv.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "runtime/text.h"

namespace zipsearch {

// Decodes bytes in a named character set through the platform's converter.
class TextDecoder {
public:
    explicit TextDecoder(const char* charset);
    ~TextDecoder();
    TextDecoder(const TextDecoder&) = delete;
    TextDecoder& operator=(const TextDecoder&) = delete;

    struct Result {
        Text text;
        // Offset of the first byte that is not in the character set; text
        // then holds what came before it.
        std::optional<std::size_t> badByteOffset;
    };

    Result decode(std::string_view bytes);

private:
    iconv_t converter_;
};

// Japanese Windows text (code page 932: Shift_JIS with the NEC and IBM
// extensions), decoded so that every character comes out as Windows reads it.
class Cp932Decoder : public TextDecoder {
public:
    Cp932Decoder() : TextDecoder("CP932") {}
};

// The line, counted from 1, that holds the byte at offset, with CR LF, LF and
// a lone CR as line ends.
std::int64_t lineOfOffset(std::string_view bytes, std::size_t offset);

}  // namespace zipsearch
