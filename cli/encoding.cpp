/*
 * Decides whether bytes are UTF-8 or CP932 and converts text from and to them. Where the choice is
 * open, UTF-8 validity is tested first and CP932 is what remains when it fails. Decoding is
 * strict: one bad byte rejects the whole text instead of leaving a gap in it.
 */
#include "cli/encoding.h"

#include <iconv.h>

#include "runtime/text_decoder.h"

namespace zipsearch::cli {

std::optional<Text> decodeText(std::string_view bytes, Encoding encoding) {
    if (encoding != Encoding::kCp932 && isValidUtf8(bytes)) {
        return fromUtf8(bytes);
    }
    if (encoding == Encoding::kUtf8) {
        return std::nullopt;
    }
    // Reached for kCp932, and for kDetect once the bytes have failed as UTF-8.
    Cp932Decoder decoder;
    TextDecoder::Result decoded = decoder.decode(bytes);
    if (decoded.badByteOffset) {
        return std::nullopt;
    }
    return std::move(decoded.text);
}

Encoding encodingOf(std::string_view bytes, Encoding given) {
    if (given != Encoding::kDetect) {
        return given;
    }
    return isValidUtf8(bytes) ? Encoding::kUtf8 : Encoding::kCp932;
}

std::optional<Encoding> encodingShownBy(std::string_view line) {
    const bool utf8 = isValidUtf8(line);
    const bool cp932 = decodeText(line, Encoding::kCp932).has_value();
    // Equal means no evidence: plain ASCII reads in both, and a damaged line may read in neither.
    if (utf8 == cp932) {
        return std::nullopt;
    }
    return utf8 ? Encoding::kUtf8 : Encoding::kCp932;
}

std::string encodeText(std::string_view utf8, Encoding encoding) {
    if (encoding != Encoding::kCp932) {
        return std::string(utf8);
    }
    // Only the program's own few words go this way, all of them in the code
    // page: the platform's converter serves.
    iconv_t converter = iconv_open("CP932", "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        return {};
    }
    // Twice the input is ample: CP932 needs at most two bytes for a character, UTF-8 at least one.
    std::string out(utf8.size() * 2, '\0');
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    char* to = out.data();
    std::size_t outLeft = out.size();
    const std::size_t converted = iconv(converter, &in, &inLeft, &to, &outLeft);
    iconv_close(converter);
    // outLeft is the unused room: a three-byte kana gets 6 bytes, fills 2 and leaves 4, so out
    // shrinks to 2. A failed conversion gives an empty string.
    out.resize(converted == static_cast<std::size_t>(-1) ? 0 : out.size() - outLeft);
    return out;
}

}  // namespace zipsearch::cli
