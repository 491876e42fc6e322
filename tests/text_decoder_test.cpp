#include "runtime/text_decoder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>

#include "runtime/cp932_encoder.h"
#include "tests/test_support.h"

namespace zipsearch {
namespace {

struct DecodeCase {
    const char* bytes;
    const char32_t* text;
    const char* what;
    friend void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.what; }
};

class Cp932DecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Cp932DecodeTest, AgreesWithWindows) {
    Cp932Decoder decoder;
    const Cp932Decoder::Result result = decoder.decode(GetParam().bytes);
    EXPECT_FALSE(result.badByteOffset);
    EXPECT_EQ(result.text, Text(GetParam().text)) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Characters, Cp932DecodeTest,
    ::testing::Values(DecodeCase{"\x5c", U"\\", "0x5C is the backslash, not the yen sign"},
                      DecodeCase{"\x7e", U"~", "0x7E is the tilde"},
                      DecodeCase{"\x87\x40", U"①", "NEC row 13"},
                      DecodeCase{"\x81\x60", U"\uFF5E", "wave dash as Windows reads it"},
                      DecodeCase{"\x81\x7c", U"\uFF0D", "minus sign as Windows reads it"},
                      DecodeCase{"\xfb\xfc", U"髙", "IBM extension"},
                      DecodeCase{"\xfa\xb1", U"﨑", "IBM extension"},
                      DecodeCase{"\xb1\xb2", U"ｱｲ", "half-width katakana"},
                      DecodeCase{"\x92\xb7\x96\xec\x8c\xa7,\r\n", U"長野県,\r\n",
                                 "plain JIS X 0208"}));

TEST(Cp932Decoder, ReportsTheOffsetOfTheFirstUndecodableByte) {
    Cp932Decoder decoder;
    // 0x81 0x7F is no character; a lone lead byte at the end is cut short.
    for (const auto& [bytes, offset] :
         {std::pair<std::string, std::size_t>{"ab\x81\x7f", 2}, {"\x92\xb7\x81", 2}}) {
        const Cp932Decoder::Result result = decoder.decode(bytes);
        ASSERT_TRUE(result.badByteOffset);
        EXPECT_EQ(*result.badByteOffset, offset);
    }
    // The decoder stays usable after a bad input.
    EXPECT_EQ(decoder.decode("ok").text, U"ok");
}

// The table is made from the platform's converter at build time: every
// single byte and every pair, the ones the converter refuses or finds cut
// short included, decode as the converter decodes them.
// Both ways the table decodes, into characters and into the 16-bit units
// the input channel keeps, are compared.
TEST(Cp932Decoder, AgreesWithThePlatformsConverterOnEveryOneAndTwoByteSequence) {
    Cp932Decoder table;
    IconvDecoder converter("CP932");
    Cp932ThroughIconv converterToUnits;
    const auto decodeWith = [](auto& decoder, auto unit, std::string_view bytes) {
        decoder.restart();
        decltype(unit) out[2] = {};
        const TextDecoder::Step step = decoder.decodeSome(bytes, out);
        return std::tuple(step.decoded, step.written, step.badByte, out[0], out[1]);
    };
    const auto agree = [&](std::string_view bytes) {
        return decodeWith(table, char32_t{}, bytes) == decodeWith(converter, char32_t{}, bytes) &&
               decodeWith(table, char16_t{}, bytes) ==
                   decodeWith(converterToUnits, char16_t{}, bytes);
    };
    int differences = 0;
    for (unsigned first = 0; first < 256; ++first) {
        const std::string one(1, static_cast<char>(first));
        for (unsigned second = 0; second <= 256; ++second) {
            const std::string bytes = second == 256 ? one : one + static_cast<char>(second);
            if (!agree(bytes) && ++differences <= 5) {
                ADD_FAILURE() << std::hex << first << " " << second;
            }
        }
    }
    EXPECT_EQ(differences, 0);
}

// The encoder and the decoder are a pair: every character the decoder gives
// encodes to bytes that decode back to it, the very bytes the platform's
// converter writes for it, and what would not come back whole is refused,
// never replaced.
TEST(Cp932Encoder, EncodesExactlyWhatTheDecoderReadsBack) {
    Cp932Decoder decoder;
    const Cp932Encoder encoder;
    std::size_t characters = 0;
    for (unsigned first = 0; first < 0x100; ++first) {
        for (unsigned second = 0; second < 0x100; ++second) {
            const std::string bytes =
                first < 0x80 || (first >= 0xA1 && first <= 0xDF)
                    ? std::string(1, static_cast<char>(first))
                    : std::string{static_cast<char>(first), static_cast<char>(second)};
            const Cp932Decoder::Result decoded = decoder.decode(bytes);
            if (decoded.badByteOffset || (bytes.size() == 1 && second > 0)) {
                continue;
            }
            const Cp932Encoder::Result encoded = encoder.encode(decoded.text);
            ASSERT_FALSE(encoded.unrepresentable) << std::hex << first << " " << second;
            EXPECT_EQ(decoder.decode(encoded.bytes).text, decoded.text);
            EXPECT_EQ(encoded.bytes, testing::encodeAs("CP932", toUtf8(decoded.text)))
                << std::hex << first << " " << second;
            ++characters;
        }
    }
    EXPECT_GT(characters, 7000u);

    const struct {
        const char* utf8;
        std::optional<std::string> bytes;
    } cases[] = {
        {"長野県", std::string("\x92\xB7\x96\xEC\x8C\xA7")},
        {"ｱ,A", std::string("\xB1,A")},
        {"～", std::string("\x81\x60")},
        {"¥", std::nullopt},     // the converter would write "\", another character
        {"𠮷", std::nullopt},    // beyond the code page
        {"\xFF", std::nullopt},  // not UTF-8
    };
    for (const auto& c : cases) {
        EXPECT_EQ(encoder.fromUtf8Text(c.utf8), c.bytes) << c.utf8;
    }
}

}  // namespace
}  // namespace zipsearch
