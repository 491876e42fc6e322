#pragma once

#include <optional>
#include <string>

#include "runtime/text.h"

namespace zipsearch {

// A postal code, or its beginning, as people write it: 3 to 7 digits, ASCII
// or full-width, with or without a hyphen (or another dash, or the
// long-vowel mark ー) after the third digit and a leading 〒 (3800801,
// 380-0801, 〒３８０－０８０１, 〒 380ー0801, 380). Blanks around it are
// dropped. The digits in ASCII, as data files hold them; nothing when
// the text is no such code.
std::optional<std::u16string> codeQuery(TextView text);

}  // namespace zipsearch
