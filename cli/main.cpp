// zipsearch-cli: the search from a terminal, for scripts and benchmarks.
//
//   zipsearch-cli [--data DIR] PREFECTURE KEYWORD
//
// Result lines go to standard output (UTF-8, LF), message boxes to standard
// error as their title and prompt. Exit status: 0 found, 1 none, 2 failure or
// wrong arguments.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "cli/standard_output.h"
#include "lookup/lookup_run.h"
#include "lookup/result_line.h"
#include "runtime/application_directory.h"
#include "runtime/text.h"

namespace {

using namespace zipsearch;

constexpr int kFound = 0;
constexpr int kNotFound = 1;
constexpr int kFailedOrUsage = 2;

class ResultLines : public ResultSink {
public:
    explicit ResultLines(StandardOutput& out) : out_(out) {}

    void showResult(std::span<const ZipRecord> records) override {
        for (const ZipRecord& record : records) {
            for (const FileTextView part : resultLineParts(record)) {
                out_.put(part);
            }
            out_.put('\n');
        }
    }

private:
    StandardOutput& out_;
};

class StandardErrorMessages : public MessageSink {
public:
    void showMessage(const Text& prompt, const Text& title) override {
        const std::string line = toUtf8(title + U": " + withUnixLineEnds(prompt)) + "\n";
        std::fwrite(line.data(), 1, line.size(), stderr);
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

    StandardOutput out;
    FixedSource source(fromUtf8(args[0]), fromUtf8(args[1]));
    ResultLines results(out);
    StandardErrorMessages messages;
    const LookupOutcome outcome = LookupRun(dataDirectory, source, results, messages);
    if (const std::string writeError = out.finish(); !writeError.empty()) {
        std::fprintf(stderr, "zipsearch-cli: %s\n", writeError.c_str());
        return kFailedOrUsage;
    }
    switch (outcome) {
        case LookupOutcome::kFound:
            return kFound;
        case LookupOutcome::kNotFound:
            return kNotFound;
        case LookupOutcome::kFailed:
            break;
    }
    return kFailedOrUsage;
}
