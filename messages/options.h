#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zipsearch::messages {

// Arguments that do not make a request; what() says what is wrong, in the
// user's language.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A command line as both programs read it, as GNU tools take one: options
// anywhere among the operands, a value as "--name VALUE" or "--name=VALUE",
// "--" ending the options, and "-" an operand (standard input).
class OptionReader {
public:
    explicit OptionReader(std::span<char* const> arguments) : arguments_(arguments) {}

    struct Option {
        std::string_view name;                     // as given: "--data", "-h"
        std::optional<std::string_view> attached;  // the value after "=", if any
        std::string_view argument;                 // the whole argument
    };

    // The next option, the operands before it set aside; nothing once the
    // arguments are read.
    std::optional<Option> next();

    // The option's value: the one attached, or the next argument. With no
    // value, a UsageError: missing where given, "{1} needs a value" else.
    std::string value(const Option& option, const char* missing = nullptr);

    // A UsageError when the option was given a value.
    static void noValue(const Option& option);

    // The operands, in order, once every option is read.
    const std::vector<std::string>& operands() const { return operands_; }

private:
    std::span<char* const> arguments_;
    std::size_t next_ = 0;
    bool optionsEnded_ = false;
    std::vector<std::string> operands_;
};

}  // namespace zipsearch::messages
