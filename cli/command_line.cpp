#include "cli/command_line.h"

#include <string_view>

#include "lookup/code_query.h"
#include "runtime/text.h"

namespace zipsearch::cli {

const char kUsage[] =
    "usage: zipsearch-cli [--data DIR] [--format=lines|tsv] PREFECTURE KEYWORD\n"
    "       zipsearch-cli [--data DIR] [--format=lines|tsv] --code CODE\n"
    "       zipsearch-cli [--data DIR] [--format=lines|tsv] --all KEYWORD\n"
    "       zipsearch-cli [--data DIR] [--format=lines|tsv] --batch [FILE]\n"
    "       zipsearch-cli --help | --version\n"
    "\n"
    "  PREFECTURE KEYWORD  the addresses of the prefecture that hold the keyword\n"
    "  --code CODE         the addresses whose postal code is or begins with CODE\n"
    "                      (3 to 7 digits: 3800801, 380-0801, 〒３８０－０８０１, 380)\n"
    "  --all KEYWORD       the addresses of every prefecture that hold the keyword\n"
    "  --batch [FILE]      one query a line, PREFECTURE<TAB>KEYWORD or a code, from\n"
    "                      FILE or standard input; each output line starts with the\n"
    "                      number of its query's line\n"
    "  --data DIR          the data folder (default: the program's own)\n"
    "  --format=lines      〒NNN-NNNN 住所 : address (the default)\n"
    "  --format=tsv        code, prefecture, municipality, rest, tab-separated\n"
    "\n"
    "Exit status: 0 found, 1 nothing found, 2 failure or wrong arguments.\n";

const char kCodeForms[] =
    "a postal code is 3 to 7 digits, with or without a hyphen after the third and a "
    "leading 〒: 3800801, 380-0801, 〒３８０－０８０１, 380";

namespace {

Format formatNamed(std::string_view name) {
    if (name == "lines") {
        return Format::kLines;
    }
    if (name == "tsv") {
        return Format::kTsv;
    }
    throw UsageError("unknown format \"" + std::string(name) + "\": use lines or tsv");
}

}  // namespace

Request parseCommandLine(std::span<char* const> arguments) {
    Request request;
    bool modeGiven = false;
    const auto setMode = [&](Mode mode) {
        if (modeGiven) {
            throw UsageError("give one of --code, --all, --batch, --help and --version");
        }
        request.mode = mode;
        modeGiven = true;
    };
    std::size_t i = 0;
    const auto value = [&](std::string_view option) -> std::string {
        if (i + 1 >= arguments.size()) {
            throw UsageError(std::string(option) + " needs a value");
        }
        return arguments[++i];
    };
    for (; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (argument == "--") {
            ++i;
            break;
        }
        if (!argument.starts_with("-") || argument == "-") {
            break;
        }
        if (argument == "--data") {
            request.dataDirectory = value(argument);
        } else if (argument == "--format") {
            request.format = formatNamed(value(argument));
        } else if (argument.starts_with("--format=")) {
            request.format = formatNamed(argument.substr(9));
        } else if (argument == "--code") {
            setMode(Mode::kCode);
        } else if (argument == "--all") {
            setMode(Mode::kAll);
        } else if (argument == "--batch") {
            setMode(Mode::kBatch);
        } else if (argument == "--help") {
            setMode(Mode::kHelp);
        } else if (argument == "--version") {
            setMode(Mode::kVersion);
        } else {
            throw UsageError("unknown option " + std::string(argument));
        }
    }
    request.operands.assign(arguments.begin() + static_cast<std::ptrdiff_t>(i), arguments.end());

    std::size_t fewest = 0;
    std::size_t most = 0;
    switch (request.mode) {
        case Mode::kSearch:
            fewest = most = 2;
            break;
        case Mode::kCode:
        case Mode::kAll:
            fewest = most = 1;
            break;
        case Mode::kBatch:
            most = 1;
            break;
        case Mode::kHelp:
        case Mode::kVersion:
            break;
    }
    if (request.operands.size() < fewest) {
        throw UsageError("missing arguments");
    }
    if (request.operands.size() > most) {
        throw UsageError("too many arguments");
    }
    for (const std::string& operand : request.operands) {
        if (request.mode != Mode::kBatch && !isValidUtf8(operand)) {
            throw UsageError("an argument is not valid UTF-8: use a UTF-8 locale and terminal");
        }
    }
    if (request.mode == Mode::kCode) {
        const std::optional<std::u16string> digits = codeQuery(fromUtf8(request.operands[0]));
        if (!digits) {
            throw UsageError("「" + request.operands[0] + "」: " + kCodeForms);
        }
        request.codeDigits = *digits;
    }
    return request;
}

}  // namespace zipsearch::cli
