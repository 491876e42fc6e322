/*
 * Builds the search's messages that carry a number, putting it in decimal before the fixed or the
 * failure's text.
 */
#include "messages/search_messages.h"

#include <cstdint>

#include "runtime/conversions.h"

namespace zipsearch::messages {

Text countPrompt(std::size_t found) {
    return toDecimal(static_cast<std::int64_t>(found)) + U"件のデータが見つかりました。";
}

Text ErrorReport(const Failure& failure) {
    return toDecimal(failure.number()) + U"\r\n" + failure.description();
}

}  // namespace zipsearch::messages
