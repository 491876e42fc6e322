/*
 * Turns user input in UTF-8 or code page 932 into text and back, and settles which of the two some
 * bytes are in. Detection tests for UTF-8 first and falls back to code page 932, while the check
 * of a single line gives an answer just when one of the two fits.
 */
#include "runtime/input_encoding.h"

#include <stdexcept>

#include "runtime/cp932_encoder.h"
#include "runtime/text_decoder.h"

namespace zipsearch {

std::optional<Text> decodeText(std::string_view bytes, Encoding encoding) {
    // Validity is tested first because fromUtf8 cannot fail: it would put U+FFFD for bad
    // sequences.
    if (encoding != Encoding::kCp932 && isValidUtf8(bytes)) {
        return fromUtf8(bytes);
    }
    if (encoding == Encoding::kUtf8) {
        return std::nullopt;
    }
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
    // A mark settles it even when invalid bytes follow.
    return !byteOrderMarkOf(bytes).empty() || isValidUtf8(bytes) ? Encoding::kUtf8
                                                                 : Encoding::kCp932;
}

std::optional<Encoding> encodingShownBy(std::string_view line) {
    const bool utf8 = isValidUtf8(line);
    const bool cp932 = decodeText(line, Encoding::kCp932).has_value();
    // Equal also covers an empty line, valid in both.
    if (utf8 == cp932) {
        return std::nullopt;
    }
    return utf8 ? Encoding::kUtf8 : Encoding::kCp932;
}

std::string encodeText(std::string_view utf8, Encoding encoding) {
    // kDetect gives UTF-8 here too.
    if (encoding != Encoding::kCp932) {
        return std::string(utf8);
    }
    std::optional<std::string> bytes = Cp932Encoder().fromUtf8Text(utf8);
    if (!bytes) {
        // Only the program's own words go this way, every one in the code page.
        throw std::logic_error("a word of the program's own is not in code page 932");
    }
    return std::move(*bytes);
}

}  // namespace zipsearch
