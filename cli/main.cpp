// zipsearch-cli: the search from a terminal, for scripts and benchmarks.
//
//   zipsearch-cli [--data DIR] PREFECTURE KEYWORD
//
// Result lines go to standard output (UTF-8, LF), message boxes to standard
// error as their title and prompt. Exit status: 0 found, 1 none, 2 failure or
// wrong arguments.

#include <cstdio>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "lookup/lookup_run.h"
#include "runtime/application_directory.h"
#include "runtime/text.h"

namespace {

using namespace zipsearch;

constexpr int kFound = 0;
constexpr int kNotFound = 1;
constexpr int kFailedOrUsage = 2;

void write(std::FILE* stream, const std::string& bytes) {
    std::fwrite(bytes.data(), 1, bytes.size(), stream);
}

class StandardOutputSink : public ResultSink {
public:
    // Result lines end in CR LF and hold no other CR: dropping every CR gives
    // Unix lines. A long list is converted and written a piece at a time
    // rather than copied whole.
    void showResult(const Text& resultText) override {
        char piece[1 << 14];
        char* out = piece;
        for (const char32_t c : resultText) {
            if (c == U'\r') {
                continue;
            }
            if (out > std::end(piece) - kMaxUtf8Length) {
                std::fwrite(piece, 1, static_cast<std::size_t>(out - piece), stdout);
                out = piece;
            }
            out = putUtf8(out, c);
        }
        std::fwrite(piece, 1, static_cast<std::size_t>(out - piece), stdout);
    }
};

class StandardErrorMessages : public MessageSink {
public:
    void showMessage(const Text& prompt, const Text& title) override {
        write(stderr, toUtf8(title + U": " + withUnixLineEnds(prompt)) + "\n");
    }
};

int usage() {
    std::fputs("usage: zipsearch-cli [--data DIR] PREFECTURE KEYWORD\n", stderr);
    return kFailedOrUsage;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    std::string dataDirectory;
    if (!args.empty() && args.front() == "--data") {
        if (args.size() < 2) {
            return usage();
        }
        dataDirectory = args[1];
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.size() != 2) {
        return usage();
    }
    if (dataDirectory.empty()) {
        dataDirectory = applicationDirectory();
    }

    FixedSource source(fromUtf8(args[0]), fromUtf8(args[1]));
    StandardOutputSink results;
    StandardErrorMessages messages;
    switch (LookupRun(dataDirectory, source, results, messages)) {
        case LookupOutcome::kFound:
            return kFound;
        case LookupOutcome::kNotFound:
            return kNotFound;
        case LookupOutcome::kFailed:
            break;
    }
    return kFailedOrUsage;
}
