// The code page 932 decoder on any bytes: never more characters than bytes,
// and the bytes before a reported bad one decode cleanly to the same text.
// The check that reads many bytes at a time stops where the decoder does.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "runtime/cp932_bytes.h"
#include "runtime/text_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zipsearch;
    static Cp932Decoder decoder;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const TextDecoder::Result result = decoder.decode(bytes);
    if (result.text.size() > size) {
        std::abort();
    }
    std::vector<std::uint64_t> low(cp932::lowBitWords(size));
    for (const cp932::Vectors vectors : {cp932::Vectors::kWidest, cp932::Vectors::kBaseline}) {
        if (cp932::checkText(bytes, low.data(), vectors) != result.badByteOffset) {
            std::abort();
        }
    }
    if (result.badByteOffset) {
        if (*result.badByteOffset >= size) {
            std::abort();
        }
        const TextDecoder::Result before = decoder.decode(bytes.substr(0, *result.badByteOffset));
        if (before.badByteOffset || before.text != result.text) {
            std::abort();
        }
    }
    return 0;
}
