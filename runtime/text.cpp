#include "runtime/text.h"

namespace zipsearch {

Text widen(FileTextView text) {
    return Text(text.begin(), text.end());
}

std::string toUtf8(FileTextView text) {
    return toUtf8(widen(text));
}

std::string toUtf8(TextView text) {
    std::string out(text.size() * kMaxUtf8Length, '\0');
    char* p = out.data();
    for (const char32_t c : text) {
        p = putUtf8(p, c);
    }
    out.resize(static_cast<std::size_t>(p - out.data()));
    return out;
}

bool isValidUtf8(std::string_view bytes) {
    // Only ill-formed sequences change on the way through.
    return toUtf8(fromUtf8(bytes)) == bytes;
}

Text fromUtf8(std::string_view bytes) {
    Text out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        std::size_t length = 0;
        char32_t c = 0;
        char32_t minimum = 0;
        if (lead < 0x80) {
            length = 1;
            c = lead;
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
        bool valid = length != 0 && i + length <= bytes.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            valid = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        valid = valid && c >= minimum && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
        if (valid) {
            out += c;
            i += length;
        } else {
            out += U'\uFFFD';
            ++i;
        }
    }
    return out;
}

Text withUnixLineEnds(TextView text) {
    Text out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') {
            continue;
        }
        out += text[i];
    }
    return out;
}

}  // namespace zipsearch
