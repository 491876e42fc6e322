#pragma once

#include <string>
#include <string_view>

#include "runtime/text.h"

namespace zipsearch::address {

// A company's name as it is compared, in the folded form (see folding.h)
// without the words of its legal form, which people write before or after
// the name, in full or short, or leave out: 株式会社, (株), ㈱, 有限会社, (有),
// ㈲, 合同会社, (同).
template <typename String>
String withoutLegalForm(String name);

// A compared name (see withoutLegalForm) without the parts Japan Post writes
// in brackets in it, which people leave out (北海道放送(HBC), 弘前大学(本部),
// 日本貿易振興機構(ジェトロ)アジア経済研究所): empty where it has none, or
// nothing is left but one character.
std::u16string withoutBracketedParts(std::u16string_view name);

// Whether a folded name holds a character that a legal form begins with:
// most names hold none, and are compared as they are.
bool mayHoldLegalForm(TextView name);

}  // namespace zipsearch::address
