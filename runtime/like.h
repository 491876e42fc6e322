#pragma once

#include "runtime/text.h"

namespace zipsearch {

// True when the whole text matches the whole pattern. In the pattern, "?" is
// any one character, "*" any run of characters (none included), "#" one digit
// 0-9, "[list]" one character of the list and "[!list]" one character not in
// it, where a list holds characters and ascending ranges such as "a-z" (a
// descending range holds nothing). Inside a list "?", "*" and "#" are plain,
// and "-" is plain first or last. Any other character matches only itself, by
// exact code: no folding of case, width or kana.
//
// Throws Failure when a "[" has no closing "]".
bool like(TextView text, TextView pattern);

}  // namespace zipsearch
