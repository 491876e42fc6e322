#include "runtime/cp932_encoder.h"

#include "runtime/cp932_table.h"

#include <array>
#include <memory>

namespace zipsearch {
namespace {

// No encoding: FF is never a lead byte.
constexpr std::uint16_t kNone = 0xFFFF;

// The bytes the converter writes for each character of the Basic
// Multilingual Plane, or kNone: the table's first encodings, laid out by
// character once (128 KiB), so that a character costs one look-up.
const std::array<std::uint16_t, 0x10000>& encodingByCharacter() {
    static const std::unique_ptr<const std::array<std::uint16_t, 0x10000>> table = [] {
        auto byCharacter = std::make_unique<std::array<std::uint16_t, 0x10000>>();
        byCharacter->fill(kNone);
        for (std::size_t i = cp932::kEncodingCount; i-- > 0;) {
            // From the last, so that each character keeps its first.
            (*byCharacter)[cp932::kEncodings[i] >> 16] = cp932::kEncodings[i] & 0xFFFF;
        }
        return byCharacter;
    }();
    return *table;
}

}  // namespace

Cp932Encoder::Result Cp932Encoder::encode(TextView text) const {
    const std::array<std::uint16_t, 0x10000>& encodings = encodingByCharacter();
    Result result;
    result.bytes.reserve(text.size() * 2);
    for (const char32_t c : text) {
        const std::uint16_t bytes = c <= 0xFFFF ? encodings[c] : kNone;
        if (bytes == kNone) {
            return {{}, c};
        }
        if (bytes > 0xFF) {
            result.bytes += static_cast<char>(bytes >> 8);
        }
        result.bytes += static_cast<char>(bytes & 0xFF);
    }
    return result;
}

std::optional<std::string> Cp932Encoder::fromUtf8Text(std::string_view utf8) const {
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
