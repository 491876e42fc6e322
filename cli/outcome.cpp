/*
 * Puts messages on standard error, with failures and counts both going through showMessage, which
 * builds the whole line first and writes it in one call. A count of 0 gives two messages, the
 * count and then the not-found one.
 */
#include "cli/outcome.h"

#include <cstdio>
#include <string>

#include "messages/search_messages.h"

namespace zipsearch::cli {

void showMessage(TextView prompt, TextView title) {
    const std::string line = toUtf8(Text(title) + U": " + withUnixLineEnds(prompt)) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

void showFailure(const Failure& failure) {
    showMessage(messages::ErrorReport(failure), messages::kApplicationTitle);
}

Outcome showCount(std::size_t found) {
    showMessage(messages::countPrompt(found), messages::kResultTitle);
    if (found > 0) {
        return Outcome::kFound;
    }
    showMessage(messages::kNotFoundPrompt, messages::kApplicationTitle);
    return Outcome::kNotFound;
}

}  // namespace zipsearch::cli
