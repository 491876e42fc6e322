#pragma once

#include <iconv.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "runtime/text.h"

namespace zipsearch {

// Decodes bytes of a character set into text, whole or a piece at a time.
class TextDecoder {
public:
    virtual ~TextDecoder() = default;

    struct Result {
        Text text;
        // Offset of the first byte that is not in the character set, or of a
        // character cut off at the end; text then holds what came before it.
        std::optional<std::size_t> badByteOffset;
    };

    Result decode(std::string_view bytes);

    // Decoding a text that arrives in pieces: restart(), then decodeSome()
    // with each piece in turn, carrying over the bytes it leaves.
    virtual void restart() = 0;

    struct Step {
        std::size_t decoded = 0;  // bytes decoded from the front of the piece
        std::size_t written = 0;  // characters written
        bool badByte = false;     // stopped at a byte not in the character set
    };

    // Writes the characters of bytes to out, which has room for one character
    // a byte, up to a byte that is not in the character set or a character
    // cut off at the end of the piece.
    virtual Step decodeSome(std::string_view bytes, char32_t* out) = 0;
};

// The platform's converter from a character set into Unicode units, closed
// when it goes.
class IconvConverter {
public:
    IconvConverter(const char* to, const char* from);
    ~IconvConverter();
    IconvConverter(const IconvConverter&) = delete;
    IconvConverter& operator=(const IconvConverter&) = delete;

    void restart();

    // As TextDecoder::decodeSome, into units of the set converted to.
    template <typename Unit>
    TextDecoder::Step convert(std::string_view bytes, Unit* out);

private:
    iconv_t converter_;
};

// Any character set the platform's converter knows, by its name.
class IconvDecoder final : public TextDecoder {
public:
    explicit IconvDecoder(const char* charset);

    void restart() override { converter_.restart(); }
    Step decodeSome(std::string_view bytes, char32_t* out) override;

private:
    IconvConverter converter_;
};

// Code page 932 decoded a piece at a time into 16-bit units, as the input
// channel holds its files: every character of the code page lies in the
// Basic Multilingual Plane, so one unit is one character, at half the memory.
class Cp932PieceDecoder {
public:
    virtual ~Cp932PieceDecoder() = default;
    virtual void restart() = 0;
    // As TextDecoder::decodeSome, into 16-bit units.
    virtual TextDecoder::Step decodeSome(std::string_view bytes, char16_t* out) = 0;
};

// Japanese Windows text (code page 932: Shift_JIS with the NEC and IBM
// extensions), decoded exactly as the platform's converter decodes "CP932",
// through a table made from it at build time: no converter is loaded at run
// time, and a character costs a table look-up.
class Cp932Decoder final : public TextDecoder, public Cp932PieceDecoder {
public:
    void restart() override {}
    Step decodeSome(std::string_view bytes, char32_t* out) override;
    Step decodeSome(std::string_view bytes, char16_t* out) override;
};

// The same through the platform's converter at run time, to compare with.
class Cp932ThroughIconv final : public Cp932PieceDecoder {
public:
    Cp932ThroughIconv();

    void restart() override { converter_.restart(); }
    TextDecoder::Step decodeSome(std::string_view bytes, char16_t* out) override;

private:
    IconvConverter converter_;
};

// Code page 932 bytes known to decode (a file checked when it was read)
// decoded into room, which is reused from call to call; the text is valid
// until the next.
std::u16string_view decodeCheckedInto(std::string_view bytes, std::u16string& room);

// The line, counted from 1, that holds the character at offset (or the end,
// for an offset at the end), with CR LF, LF and a lone CR as line ends: in
// code page 932 bytes, where CR and LF are one byte each and never part of
// a longer character.
std::int64_t lineOfOffset(std::string_view bytes, std::size_t offset);

}  // namespace zipsearch
