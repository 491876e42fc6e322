/*
 * Converts between UTF-8, 16-bit file text and code points, and normalises line ends. Validation,
 * measuring and decoding of UTF-8 share one strict sequence decoder, so they agree on what is well
 * formed; they differ in what they do when it reports length 0.
 */
#include "runtime/text.h"

#include <utility>

namespace zipsearch {

Text widen(FileTextView text) {
    // Each unit becomes one character; surrogate pairs would not be joined.
    return Text(text.begin(), text.end());
}

std::string toUtf8(FileTextView text) {
    return toUtf8(widen(text));
}

std::string toUtf8(TextView text) {
    // putUtf8 checks no bounds, so the worst case is allocated and then trimmed: three kanji get
    // 12 bytes and keep 9.
    std::string out(text.size() * kMaxUtf8Length, '\0');
    char* p = out.data();
    for (const char32_t c : text) {
        p = putUtf8(p, c);
    }
    out.resize(static_cast<std::size_t>(p - out.data()));
    return out;
}

namespace {

// The character at the start of bytes and its length in bytes; a length of
// 0 when they do not start with a well-formed UTF-8 sequence.
std::pair<char32_t, std::size_t> decodeUtf8(std::string_view bytes) {
    // Reads the first byte unchecked, so callers must pass at least one.
    const auto lead = static_cast<unsigned char>(bytes[0]);
    std::size_t length = 0;
    char32_t c = 0;
    // The smallest value that needs this length; it refuses overlong forms such as C0 80, which
    // decodes to 0.
    char32_t minimum = 0;
    if (lead < 0x80) {
        return {lead, 1};
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        c = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        c = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        c = lead & 0x07;
        minimum = 0x10000;
    }
    // A stray continuation byte leaves length at 0, and checking the size here keeps the loop
    // within bytes.
    bool valid = length != 0 && length <= bytes.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
        const auto next = static_cast<unsigned char>(bytes[k]);
        valid = (next & 0xC0) == 0x80;
        // Each further byte adds six bits: E3 81 82 goes 3, 0xC1, 0x3042.
        c = (c << 6) | (next & 0x3F);
    }
    valid = valid && c >= minimum && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
    return valid ? std::pair{c, length} : std::pair{char32_t{0}, std::size_t{0}};
}

}  // namespace

std::size_t utf8SequenceLength(std::string_view bytes) {
    return bytes.empty() ? 0 : decodeUtf8(bytes).second;
}

bool isValidUtf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = decodeUtf8(bytes.substr(i)).second;
        if (length == 0) {
            return false;
        }
        i += length;
    }
    return true;
}

Text fromUtf8(std::string_view bytes) {
    Text out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const auto [c, length] = decodeUtf8(bytes.substr(i));
        if (length == 0) {
            out += U'\uFFFD';
            // Skipping just one byte lets decoding recover at the next good sequence: E3 81 41
            // gives two U+FFFD, then "A".
            ++i;
        } else {
            out += c;
            i += length;
        }
    }
    return out;
}

Text withUnixLineEnds(TextView text) {
    Text out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') {
            // Only the CR is skipped; the next turn copies the LF. A lone CR stays.
            continue;
        }
        out += text[i];
    }
    return out;
}

}  // namespace zipsearch
