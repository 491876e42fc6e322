#include "runtime/text_decoder.h"

#include <bit>
#include <cerrno>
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

void TextDecoder::restart() {
    iconv(converter_, nullptr, nullptr, nullptr, nullptr);
}

TextDecoder::Step TextDecoder::decodeSome(std::string_view bytes, Text& text) {
    // Decoded a piece at a time and appended, so that the text touches only
    // the memory it fills.
    char32_t piece[4096];
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    Step step;
    while (inLeft > 0) {
        char* out = reinterpret_cast<char*>(piece);
        std::size_t outLeft = sizeof piece;
        const std::size_t status = iconv(converter_, &in, &inLeft, &out, &outLeft);
        const int error = errno;
        text.append(piece, (sizeof piece - outLeft) / sizeof(char32_t));
        if (status == static_cast<std::size_t>(-1) && error != E2BIG) {
            step.badByte = error != EINVAL;  // EINVAL: a character cut off at the end
            break;
        }
    }
    step.decoded = bytes.size() - inLeft;
    return step;
}

TextDecoder::Result TextDecoder::decode(std::string_view bytes) {
    restart();
    Result result;
    // Every character takes at least one byte: the reserve is the most the
    // text can need.
    result.text.reserve(bytes.size());
    const Step step = decodeSome(bytes, result.text);
    if (step.decoded < bytes.size()) {
        result.badByteOffset = step.decoded;
    }
    return result;
}

namespace {

template <typename Char>
std::int64_t countLines(std::basic_string_view<Char> text, std::size_t offset) {
    std::int64_t line = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        const bool crBeforeLf =
            text[i] == Char('\r') && i + 1 < text.size() && text[i + 1] == Char('\n');
        if (text[i] == Char('\n') || (text[i] == Char('\r') && !crBeforeLf)) {
            ++line;
        }
    }
    return line;
}

}  // namespace

std::int64_t lineOfOffset(std::string_view bytes, std::size_t offset) {
    return countLines(bytes, offset);
}

std::int64_t lineOfOffset(TextView text, std::size_t offset) {
    return countLines(text, offset);
}

}  // namespace zipsearch
