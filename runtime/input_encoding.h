#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "runtime/text.h"

namespace zipsearch {

// The encodings input from users may come in (a batch of queries, an
// address list): lists exported from Excel or older Windows programs are
// code page 932, most others UTF-8.
enum class Encoding {
    kDetect,  // UTF-8 where the bytes are valid UTF-8, code page 932 otherwise
    kUtf8,
    kCp932,
};

// The UTF-8 byte-order mark, which editors and Excel put before UTF-8 text.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The byte-order mark the bytes begin with, or nothing.
inline std::string_view byteOrderMarkOf(std::string_view bytes) {
    return bytes.starts_with(kByteOrderMark) ? kByteOrderMark : std::string_view();
}

// The text of bytes in the encoding given; nothing when they are not text
// in it (detecting: neither UTF-8 nor code page 932).
std::optional<Text> decodeText(std::string_view bytes, Encoding encoding);

// The encoding of a whole input: the one given, or the one its bytes are in
// (UTF-8 after a byte-order mark or where every byte is UTF-8's, code page
// 932 otherwise).
Encoding encodingOf(std::string_view bytes, Encoding given);

// The encoding a line of an input shows: the one it is valid text in when
// it is valid in only one; nothing when it reads in both (as ASCII does, and
// as a short run of kana such as ﾃｱ, which is ñ in UTF-8) or in neither.
std::optional<Encoding> encodingShownBy(std::string_view line);

// The program's own UTF-8 words (a list's header names) in an encoding
// (UTF-8 or code page 932); every one of them is in the code page.
std::string encodeText(std::string_view utf8, Encoding encoding);

}  // namespace zipsearch
