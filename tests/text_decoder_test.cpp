#include "runtime/text_decoder.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace zipsearch
