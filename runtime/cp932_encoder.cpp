#include "runtime/cp932_encoder.h"

#include <bit>
#include <stdexcept>

namespace zipsearch {

Cp932Encoder::Cp932Encoder()
    : converter_(iconv_open("CP932",
                            std::endian::native == std::endian::little ? "UTF-32LE" : "UTF-32BE")) {
    if (converter_ == reinterpret_cast<iconv_t>(-1)) {
        throw std::runtime_error("the platform's converter lacks CP932");
    }
}

Cp932Encoder::~Cp932Encoder() {
    iconv_close(converter_);
}

std::optional<std::string> Cp932Encoder::encodeExactly(TextView text) {
    iconv(converter_, nullptr, nullptr, nullptr, nullptr);
    std::string bytes(text.size() * 2, '\0');
    char* in = reinterpret_cast<char*>(const_cast<char32_t*>(text.data()));
    std::size_t inLeft = text.size() * sizeof(char32_t);
    char* out = bytes.data();
    std::size_t outLeft = bytes.size();
    if (iconv(converter_, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1)) {
        return std::nullopt;
    }
    bytes.resize(bytes.size() - outLeft);
    // The converter maps a few characters onto others (¥ onto "\"), which
    // would silently change the address: only an exact round trip counts.
    if (readBack_.decode(bytes).text != text) {
        return std::nullopt;
    }
    return bytes;
}

Cp932Encoder::Result Cp932Encoder::encode(TextView text) {
    if (std::optional<std::string> bytes = encodeExactly(text)) {
        return {std::move(*bytes), std::nullopt};
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!encodeExactly(text.substr(i, 1))) {
            return {{}, text[i]};
        }
    }
    return {{}, U'\uFFFD'};
}

std::optional<std::string> Cp932Encoder::fromUtf8Text(std::string_view utf8) {
    if (!isValidUtf8(utf8)) {
        return std::nullopt;
    }
    Result encoded = encode(fromUtf8(utf8));
    if (encoded.unrepresentable) {
        return std::nullopt;
    }
    return std::move(encoded.bytes);
}

}  // namespace zipsearch
