/*
 * Reads a command line in one pass, with next_ as the cursor that next() and value() share. An
 * option's value must be taken with value() before next() is called again, or it would be read as
 * an operand or option. The operands are complete once next() returns nothing.
 */
#include "messages/options.h"

#include "messages/messages.h"

namespace zipsearch::messages {

std::optional<OptionReader::Option> OptionReader::next() {
    while (next_ < arguments_.size()) {
        const std::string_view argument = arguments_[next_++];
        if (optionsEnded_ || !argument.starts_with("-") || argument == "-") {
            operands_.emplace_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded_ = true;
            continue;
        }
        const std::size_t equals = argument.find('=');
        // Splits at the first "=": "--data=a=b" gives "--data" and "a=b", and "--data=" attaches
        // an empty value.
        if (equals == std::string_view::npos) {
            return Option{argument, std::nullopt, argument};
        }
        return Option{argument.substr(0, equals), argument.substr(equals + 1), argument};
    }
    return std::nullopt;
}

std::string OptionReader::value(const Option& option, const char* missing) {
    if (option.attached) {
        return std::string(*option.attached);
    }
    if (next_ >= arguments_.size()) {
        throw UsageError(missing != nullptr ? std::string(missing)
                                            : format(tr("{1} needs a value"), {option.name}));
    }
    return std::string(arguments_[next_++]);
}

void OptionReader::noValue(const Option& option) {
    if (option.attached) {
        throw UsageError(format(tr("{1} takes no value"), {option.name}));
    }
}

}  // namespace zipsearch::messages
