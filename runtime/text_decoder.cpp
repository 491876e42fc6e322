#include "runtime/text_decoder.h"

#include <bit>
#include <cerrno>
#include <stdexcept>
#include <string>

#include "runtime/cp932_table.h"

namespace zipsearch {

TextDecoder::Result TextDecoder::decode(std::string_view bytes) {
    restart();
    Result result;
    // Every character takes at least one byte: the most the text can need.
    result.text.resize(bytes.size());
    const Step step = decodeSome(bytes, result.text.data());
    result.text.resize(step.written);
    if (step.decoded < bytes.size()) {
        result.badByteOffset = step.decoded;
    }
    return result;
}

namespace {
// Where wchar_t is UTF-32, the converter decodes into it in one step rather
// than through its internal form and a second conversion.
constexpr const char* kUtf32Native = sizeof(wchar_t) == sizeof(char32_t)          ? "WCHAR_T"
                                     : std::endian::native == std::endian::little ? "UTF-32LE"
                                                                                  : "UTF-32BE";
}  // namespace

IconvConverter::IconvConverter(const char* to, const char* from)
    : converter_(iconv_open(to, from)) {
    if (converter_ == reinterpret_cast<iconv_t>(-1)) {
        throw std::runtime_error(std::string("the platform's converter lacks ") + from);
    }
}

IconvConverter::~IconvConverter() {
    iconv_close(converter_);
}

void IconvConverter::restart() {
    iconv(converter_, nullptr, nullptr, nullptr, nullptr);
}

// Converts into out, which has room for one unit a byte.
template <typename Unit>
TextDecoder::Step IconvConverter::convert(std::string_view bytes, Unit* out) {
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char* outPtr = reinterpret_cast<char*>(out);
    std::size_t outLeft = bytes.size() * sizeof(Unit);
    const std::size_t status = iconv(converter_, &in, &inLeft, &outPtr, &outLeft);
    TextDecoder::Step step;
    // EINVAL: a character cut off at the end of the piece.
    step.badByte = status == static_cast<std::size_t>(-1) && errno != EINVAL;
    step.decoded = bytes.size() - inLeft;
    step.written = static_cast<std::size_t>(reinterpret_cast<Unit*>(outPtr) - out);
    return step;
}

namespace {

template <typename Unit>
TextDecoder::Step decodeCp932(std::string_view bytes, Unit* out) {
    const auto* const begin = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = begin + bytes.size();
    const auto* in = begin;
    Unit* const start = out;
    TextDecoder::Step step;
    while (in < end) {
        const std::uint16_t single = cp932::kSingleByte[*in];
        if (single < cp932::kLeadByte) [[likely]] {
            *out++ = single;
            ++in;
            continue;
        }
        // A pair whose trail byte is in the next piece waits for it.
        if (single == cp932::kUndecodable || in + 1 == end) {
            step.badByte = single == cp932::kUndecodable;
            break;
        }
        const std::uint16_t pair = cp932::kDoubleByte[cp932::kLeadRow[in[0]]][in[1]];
        if (pair == cp932::kUndecodable) {
            step.badByte = true;
            break;
        }
        *out++ = pair;
        in += 2;
    }
    step.decoded = static_cast<std::size_t>(in - begin);
    step.written = static_cast<std::size_t>(out - start);
    return step;
}

// The platform's names for its own byte order of UTF-16, without a mark.
constexpr const char* kUtf16Native =
    std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

}  // namespace

IconvDecoder::IconvDecoder(const char* charset) : converter_(kUtf32Native, charset) {}

TextDecoder::Step IconvDecoder::decodeSome(std::string_view bytes, char32_t* out) {
    return converter_.convert(bytes, out);
}

TextDecoder::Step Cp932Decoder::decodeSome(std::string_view bytes, char32_t* out) {
    return decodeCp932(bytes, out);
}

TextDecoder::Step Cp932Decoder::decodeSome(std::string_view bytes, char16_t* out) {
    return decodeCp932(bytes, out);
}

std::u16string_view decodeCheckedInto(std::string_view bytes, std::u16string& room) {
    if (room.size() < bytes.size()) {
        room.resize(bytes.size());
    }
    const TextDecoder::Step step = decodeCp932(bytes, room.data());
    return {room.data(), step.written};
}

Cp932ThroughIconv::Cp932ThroughIconv() : converter_(kUtf16Native, "CP932") {}

TextDecoder::Step Cp932ThroughIconv::decodeSome(std::string_view bytes, char16_t* out) {
    return converter_.convert(bytes, out);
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
