/*
 * Checks codeQuery against a table of typed texts: a whole or partial postal code must give its
 * digits in half width, and other text no value.
 */
#include "runtime/postal_code.h"

#include <gtest/gtest.h>

namespace zipsearch {
namespace {

TEST(CodeQuery, TheFormsPeopleWriteAndNothingElse) {
    struct Case {
        const char32_t* text;
        // Three to seven digits make a code. A dash may stand only after the third digit with
        // another digit behind it, so 380-08 gives 38008, while 380- and 38-00801 give nothing.
        const char16_t* digits;  // nullptr: no code
    } cases[] = {
        {U"3800801", u"3800801"},
        {U"380-0801", u"3800801"},
        {U"〒３８０－０８０１", u"3800801"},
        {U"〒380-0801", u"3800801"},
        {U"380", u"380"},
        {U"３８００", u"3800"},
        {U" 380-08 ", u"38008"},
        {U"〒 380-0801", u"3800801"},
        {U"〒　３８０ー０８０１", u"3800801"},
        {U"380ｰ0801", u"3800801"},
        {U"380―0801", u"3800801"},
        {U"380−0801", u"3800801"},
        {U"〒 ", nullptr},
        {U"380ーー0801", nullptr},
        {U"ー3800801", nullptr},
        {U"38", nullptr},
        {U"38008011", nullptr},
        {U"380-", nullptr},
        {U"38-00801", nullptr},
        {U"380--0801", nullptr},
        {U"380-08-01", nullptr},
        {U"3800８0A", nullptr},
        {U"〒", nullptr},
        {U"", nullptr},
        {U"長野県", nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<std::u16string> digits = codeQuery(c.text);
        if (c.digits == nullptr) {
            EXPECT_FALSE(digits) << toUtf8(c.text);
        } else {
            // Comparing the optional itself makes a missing value fail the check without being
            // dereferenced.
            EXPECT_EQ(digits, std::u16string(c.digits)) << toUtf8(c.text);
        }
    }
}

}  // namespace
}  // namespace zipsearch
