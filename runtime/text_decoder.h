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

    // Decoding a text that arrives in pieces: restart(), then decodeSome()
    // with each piece in turn, carrying over the bytes it leaves.
    void restart();

    struct Step {
        std::size_t decoded = 0;  // bytes decoded from the front of the piece
        bool badByte = false;     // stopped at a byte not in the character set
    };

    // Appends the characters of bytes to text, up to a byte that is not in
    // the character set or a character cut off at the end of the piece.
    Step decodeSome(std::string_view bytes, Text& text);

private:
    iconv_t converter_;
};

// Japanese Windows text (code page 932: Shift_JIS with the NEC and IBM
// extensions), decoded so that every character comes out as Windows reads it.
class Cp932Decoder : public TextDecoder {
public:
    Cp932Decoder() : TextDecoder("CP932") {}
};

// The line, counted from 1, that holds the character at offset (or the end,
// for an offset at the end), with CR LF, LF and a lone CR as line ends. In
// bytes of code page 932 or in their decoded text alike, as CR and LF are
// one byte there and never part of a longer character.
std::int64_t lineOfOffset(std::string_view bytes, std::size_t offset);
std::int64_t lineOfOffset(TextView text, std::size_t offset);

}  // namespace zipsearch
