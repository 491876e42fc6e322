#include "runtime/text_decoder.h"

#include <bit>
#include <stdexcept>
#include <string>

namespace zipsearch {

namespace {
// Where wchar_t is UTF-32, the converter decodes into it in one step rather
// than through its internal form and a second conversion.
constexpr const char* kUtf32Native = sizeof(wchar_t) == sizeof(char32_t)          ? "WCHAR_T"
                                     : std::endian::native == std::endian::little ? "UTF-32LE"
                                                                                  : "UTF-32BE";
}  // namespace

TextDecoder::TextDecoder(const char* charset) : converter_(iconv_open(kUtf32Native, charset)) {
    if (converter_ == reinterpret_cast<iconv_t>(-1)) {
        throw std::runtime_error(std::string("the platform's converter lacks ") + charset);
    }
}

TextDecoder::~TextDecoder() {
    iconv_close(converter_);
}

TextDecoder::Result TextDecoder::decode(std::string_view bytes) {
    iconv(converter_, nullptr, nullptr, nullptr, nullptr);

    // Every character takes at least one byte, so the output never holds more
    // code points than the input has bytes.
    Result result;
    result.text.resize(bytes.size());
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char* out = reinterpret_cast<char*>(result.text.data());
    std::size_t outLeft = result.text.size() * sizeof(char32_t);

    if (iconv(converter_, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1)) {
        result.badByteOffset = bytes.size() - inLeft;
    }
    result.text.resize(result.text.size() - outLeft / sizeof(char32_t));
    return result;
}

std::int64_t lineOfOffset(std::string_view bytes, std::size_t offset) {
    std::int64_t line = 1;
    for (std::size_t i = 0; i < offset && i < bytes.size(); ++i) {
        const bool crBeforeLf = bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n';
        if (bytes[i] == '\n' || (bytes[i] == '\r' && !crBeforeLf)) {
            ++line;
        }
    }
    return line;
}

}  // namespace zipsearch
