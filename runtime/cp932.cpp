/*
 * Converts each text with one iconv call into UTF-32 of the machine's own byte order, so the bytes
 * written are char32_t values as they stand. The converter is opened once and its state shared by
 * all calls.
 */
#include "runtime/cp932.h"

#include <bit>
#include <cerrno>
#include <stdexcept>

namespace zipsearch {

namespace {
constexpr const char* kUtf32Native =
    std::endian::native == std::endian::little ? "UTF-32LE" : "UTF-32BE";
}

Cp932Decoder::Cp932Decoder() : converter_(iconv_open(kUtf32Native, "CP932")) {
    if (converter_ == reinterpret_cast<iconv_t>(-1)) {
        throw std::runtime_error("the platform's converter has no CP932");
    }
}

Cp932Decoder::~Cp932Decoder() {
    iconv_close(converter_);
}

Cp932Decoder::Result Cp932Decoder::decode(std::string_view bytes) {
    // Returns the converter to its initial state, whatever an earlier failed call left.
    iconv(converter_, nullptr, nullptr, nullptr, nullptr);

    // Every character takes at least one byte, so the output never holds more
    // code points than the input has bytes.
    Result result;
    result.text.resize(bytes.size());
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char* out = reinterpret_cast<char*>(result.text.data());
    std::size_t outLeft = result.text.size() * sizeof(char32_t);

    // On failure inLeft still counts the unconverted bytes: 10 bytes with 7 left puts the bad one
    // at offset 3.
    if (iconv(converter_, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1)) {
        result.badByteOffset = bytes.size() - inLeft;
    }
    result.text.resize(result.text.size() - outLeft / sizeof(char32_t));
    return result;
}

}  // namespace zipsearch
