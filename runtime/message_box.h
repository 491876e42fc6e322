#pragma once

#include "runtime/text.h"

namespace zipsearch {

// The title of a message box that has none of its own.
inline constexpr TextView kApplicationTitle = U"郵便番号検索";

// Where modal message boxes go: the window shows them and waits for OK, the
// command line writes them to standard error.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void showMessage(const Text& prompt, const Text& title) = 0;
};

}  // namespace zipsearch
