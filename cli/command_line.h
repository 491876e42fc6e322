#pragma once

#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace zipsearch::cli {

enum class Mode {
    kSearch,  // PREFECTURE KEYWORD, the window's search
    kCode,    // --code CODE
    kAll,     // --all KEYWORD
    kBatch,   // --batch [FILE]
    kHelp,
    kVersion,
};

enum class Format { kLines, kTsv };

struct Request {
    Mode mode = Mode::kSearch;
    std::string dataDirectory;  // empty: the program's own folder
    Format format = Format::kLines;
    std::vector<std::string> operands;
    std::u16string codeDigits;  // --code's digits, as data files hold them
};

// Arguments that do not make a request; what() says what is wrong.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Options may come in any order before the operands; "--" ends them, for a
// keyword that begins with "-". Operands must be UTF-8.
Request parseCommandLine(std::span<char* const> arguments);

extern const char kUsage[];

// What a code looks like, for a message about one that is not.
extern const char kCodeForms[];

}  // namespace zipsearch::cli
