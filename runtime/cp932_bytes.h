#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "runtime/cp932_table.h"

// Code page 932 text as it is stored: checked whole and searched without
// being decoded. Every byte below 0x40 is a character of its own and never
// the second byte of a pair, so separators, quotes, line ends and digits can
// be found in the bytes directly; only where a longer text is found does it
// matter where the characters start.
namespace zipsearch::cp932 {

// True for a byte that begins a two-byte character.
inline bool isLeadByte(unsigned char byte) {
    return kSingleByte[byte] == kLeadByte;
}

// The widest vectors the processor has, or the ones every processor of its
// kind has (for tests of both).
enum class Vectors { kWidest, kBaseline };

// The words of marks checkText() writes for a text of size bytes.
inline std::size_t lowBitWords(std::size_t size) {
    return size / 64 + 1;
}

// The offset of the first character that is not one of the code page (a byte
// no character is, a pair it does not hold, a first byte at the very end), or
// nothing when every byte belongs to a character: the decoder's verdict on
// the same bytes, reached many bytes at a time. On the way it marks every
// byte at or below "," (every byte that can end or quote a field) in low:
// bit i % 64 of word i / 64 for the byte at i, and every bit past the last
// byte; low has lowBitWords(text.size()) words.
std::optional<std::size_t> checkText(std::string_view text, std::uint64_t* low,
                                     Vectors vectors = Vectors::kWidest);

// The same one character at a time, as the decoder walks: what the fast
// check is tested against.
std::optional<std::size_t> firstUndecodableByWalking(std::string_view bytes);

// True when a character starts at offset in text that starts with one.
inline bool startsCharacter(std::string_view text, std::size_t offset) {
    std::size_t at = 0;
    while (at < offset) {
        at += isLeadByte(static_cast<unsigned char>(text[at])) ? 2 : 1;
    }
    return at == offset;
}

// Every encoding of a character, each as in kEncodings (character << 16 |
// bytes); none for a character the code page does not hold.
std::span<const std::uint32_t> encodingsOf(char16_t character);

}  // namespace zipsearch::cp932
