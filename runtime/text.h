#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zipsearch {

// The system's text: Unicode code points, so lengths and positions count
// characters, never bytes or UTF-16 halves.
using Text = std::u32string;
using TextView = std::u32string_view;

// Text read from a code page 932 file, in 16-bit units: every character of
// the code page lies in the Basic Multilingual Plane, so one unit is one
// character here too, at half the memory.
using FileTextView = std::u16string_view;

// The characters of file text as Text.
Text widen(FileTextView text);

std::string toUtf8(TextView text);
std::string toUtf8(FileTextView text);

// The most bytes one character takes in UTF-8.
inline constexpr std::size_t kMaxUtf8Length = 4;

// Writes one character as UTF-8 at out and returns where it ends. A value
// that is no character (a surrogate, or above U+10FFFF) becomes U+FFFD.
// Inline: the command line writes every character of its output through it.
inline char* putUtf8(char* out, char32_t c) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        c = U'\uFFFD';
    }
    if (c < 0x80) {
        *out++ = static_cast<char>(c);
    } else if (c < 0x800) {
        *out++ = static_cast<char>(0xC0 | (c >> 6));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (c >> 12));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (c >> 18));
        *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// Invalid UTF-8 sequences become U+FFFD, so a file name with stray bytes can
// still be named in a message.
Text fromUtf8(std::string_view bytes);

// True when the bytes are well-formed UTF-8.
bool isValidUtf8(std::string_view bytes);

// The length of the well-formed UTF-8 sequence the bytes start with; 0 when
// they start with none.
std::size_t utf8SequenceLength(std::string_view bytes);

// Replaces every CR LF by a lone LF, for presenters that write Unix lines.
Text withUnixLineEnds(TextView text);

}  // namespace zipsearch
