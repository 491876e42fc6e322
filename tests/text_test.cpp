/*
 * Pins down the text and number conversions: UTF-8 to code points and back, decimal text to 32
 * bits, and the narrowing to 16 bits. Unusable decimal text gives an empty optional, whereas a
 * value too large for 16 bits throws a Failure whose number and wording are both checked.
 */
#include <gtest/gtest.h>

#include "runtime/conversions.h"
#include "runtime/failure.h"
#include "runtime/text.h"

namespace zipsearch {
namespace {

TEST(TextOperations, CountCodePointsNotBytesOrUtf16Halves) {
    // 𠮷 lies outside the Basic Multilingual Plane: one character, two UTF-16
    // halves, four UTF-8 bytes.
    const Text text = U"𠮷野家ABC";
    EXPECT_EQ(text.size(), 6u);
    EXPECT_EQ(fromUtf8(toUtf8(text)), text);
    EXPECT_EQ(toUtf8(text).size(), 4u + 3 + 3 + 3);
}

TEST(TextOperations, InvalidUtf8BecomesReplacementCharacters) {
    // The literal is split because "\xffb" would read b as another hex digit. The cut-short pair
    // E3 81 gives two replacement characters, one for each byte.
    EXPECT_EQ(fromUtf8("a\xff"
                       "b\xe3\x81"),
              U"a\uFFFDb\uFFFD\uFFFD");
    EXPECT_EQ(fromUtf8("\xed\xa0\x80"), U"\uFFFD\uFFFD\uFFFD");  // a UTF-16 half
}

// Blanks around the number are accepted, but full-width digits, fractions and trailing letters are
// not. Both ends of the 32-bit range pass, and one past the top fails.
TEST(Conversions, DecimalTextTo32Bits) {
    struct Case {
        const char32_t* text;
        std::optional<std::int32_t> value;
    } cases[] = {
        {U"8354", 8354},
        {U" 12 ", 12},
        {U"+7", 7},
        {U"-1", -1},
        {U"2147483647", 2147483647},
        {U"-2147483648", INT32_MIN},
        {U"2147483648", std::nullopt},
        {U"99999999999999999999", std::nullopt},
        {U"", std::nullopt},
        {U" ", std::nullopt},
        {U"abc", std::nullopt},
        {U"12a", std::nullopt},
        {U"１２", std::nullopt},
        {U"1.5", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(toInt32(c.text), c.value) << toUtf8(c.text);
    }
}

TEST(Conversions, SixteenBitsFailPast32767) {
    EXPECT_EQ(toInt16(32767, U"n"), 32767);
    EXPECT_EQ(toInt16(-32768, U"n"), -32768);
    // The second argument becomes the subject of the message, which names 32767 even when the
    // value is below -32768.
    for (const std::int64_t value : {32768LL, -32769LL}) {
        try {
            toInt16(value, U"住所の文字数");
            ADD_FAILURE() << value;
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.number(), failures::kOverflow);
            EXPECT_EQ(failure.description(), U"住所の文字数が 32767 を超えました。");
        }
    }
    EXPECT_EQ(toDecimal(-12), U"-12");
}

}  // namespace
}  // namespace zipsearch
