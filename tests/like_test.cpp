/*
 * Runs the Like pattern matcher over a table of text, pattern and expected answer, as one
 * parameterized test, so a new rule is covered by adding a row. Malformed patterns are tested
 * apart, because they end in a Failure and a row can only expect true or false.
 */
#include "runtime/like.h"

#include <gtest/gtest.h>

#include "runtime/failure.h"

namespace zipsearch {
namespace {

struct LikeCase {
    const char32_t* text;
    const char32_t* pattern;
    bool matches;
    // GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a
    // case would be shown as raw bytes.
    friend void PrintTo(const LikeCase& c, std::ostream* os) {
        *os << toUtf8(c.text) << " Like " << toUtf8(c.pattern);
    }
};

class LikeTest : public ::testing::TestWithParam<LikeCase> {};

TEST_P(LikeTest, MatchesWholeTextAgainstWholePattern) {
    const LikeCase& c = GetParam();
    EXPECT_EQ(like(c.text, c.pattern), c.matches)
        << toUtf8(c.text) << " Like " << toUtf8(c.pattern);
}

// "abcabd" against "*abd" makes the star retry: "ab" fits at index 0 but "c" is not "d", so the
// match must start again at index 3.
INSTANTIATE_TEST_SUITE_P(
    Grammar, LikeTest,
    ::testing::Values(
        // Plain characters: whole text, exact code.
        LikeCase{U"長野県", U"長野県", true}, LikeCase{U"長野県", U"長野", false},
        LikeCase{U"長野", U"長野県", false}, LikeCase{U"", U"", true},
        LikeCase{U"abc", U"ABC", false},        // no case folding
        LikeCase{U"ＡＢＣ", U"ABC", false},     // no width folding
        LikeCase{U"ながの", U"ナガノ", false},  // no kana folding
        // "?" is exactly one character, a kanji included.
        LikeCase{U"長野県", U"長?県", true}, LikeCase{U"長県", U"長?県", false},
        LikeCase{U"長野野県", U"長?県", false},
        // "*" is any run, none included.
        LikeCase{U"長野県長野市", U"*長野県*", true}, LikeCase{U"長野県", U"*長野県*", true},
        LikeCase{U"長野", U"*長野県*", false}, LikeCase{U"", U"**", true},
        LikeCase{U"abcabd", U"*abd", true}, LikeCase{U"abcab", U"a*b*c", false},
        LikeCase{U"aXbXc", U"a*b*c", true},
        // "#" is one ASCII digit.
        LikeCase{U"380", U"###", true}, LikeCase{U"38a", U"###", false},
        LikeCase{U"３", U"#", false},
        // Lists, ranges and negated lists.
        LikeCase{U"b", U"[abc]", true}, LikeCase{U"d", U"[abc]", false},
        LikeCase{U"m", U"[a-z]", true}, LikeCase{U"M", U"[a-z]", false},
        LikeCase{U"M", U"[!a-z]", true}, LikeCase{U"m", U"[!a-z]", false},
        LikeCase{U"-", U"[-a]", true}, LikeCase{U"-", U"[a-]", true}, LikeCase{U"*", U"[*]", true},
        LikeCase{U"x", U"[*]", false}, LikeCase{U"?", U"[?]", true}, LikeCase{U"#", U"[#]", true},
        LikeCase{U"m", U"[z-a]", false}, LikeCase{U"県", U"[都道府県]", true},
        LikeCase{U"]", U"]", true}, LikeCase{U"a", U"[]", false}));

// "x*[" already differs from "anything" at the first character, so a matcher that stopped there
// would return false and miss the open bracket.
TEST(LikeFailure, OpenBracketWithoutCloseFailsEvenWhenTheTextCouldNotMatch) {
    for (const char32_t* pattern : {U"[", U"*[abc", U"長野[!", U"x*["}) {
        try {
            like(U"anything", pattern);
            // This failure is not fatal, so the remaining patterns are still tried.
            ADD_FAILURE() << toUtf8(pattern) << " did not fail";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.number(), failures::kInvalidPattern);
        }
    }
}

}  // namespace
}  // namespace zipsearch
