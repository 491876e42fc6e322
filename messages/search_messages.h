#pragma once

#include <cstddef>

#include "runtime/failure.h"
#include "runtime/text.h"

// The messages of the window's search, which the command line shows too
// (on standard error): Japanese always, as the window has them.
namespace zipsearch::messages {

// The title of a message box that has none of its own.
inline constexpr TextView kApplicationTitle = U"郵便番号検索";

// The title of the count message.
inline constexpr TextView kResultTitle = U"検索結果";

// The count message: 12 gives 12件のデータが見つかりました。
Text countPrompt(std::size_t found);

// Shown after the count message when nothing was found.
inline constexpr TextView kNotFoundPrompt = U"見つかりません。";

// The error report of a failed search: its number in decimal, CR LF and
// its description.
Text ErrorReport(const Failure& failure);

}  // namespace zipsearch::messages
