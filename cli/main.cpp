// zipsearch-cli: the search from a terminal and for scripts: the window's
// search, code to address, the whole country, and many queries in one run.
// See kUsage, or zipsearch-cli --help.
//
// Records go to standard output (UTF-8, LF); the messages the window would
// show go to standard error as their title and prompt. Exit status: 0
// found, 1 nothing found, 2 failure, a failed write or wrong arguments.

#include <cstdio>
#include <memory>
#include <span>
#include <string>

#include "cli/command_line.h"
#include "cli/queries.h"
#include "cli/record_writer.h"
#include "cli/standard_output.h"
#include "lookup/lookup_run.h"
#include "lookup/version.h"
#include "runtime/application_directory.h"
#include "runtime/text.h"

namespace {

using namespace zipsearch;

constexpr int kFound = 0;
constexpr int kNotFound = 1;
constexpr int kFailedOrUsage = 2;

class ResultLines : public ResultSink {
public:
    explicit ResultLines(cli::RecordWriter& writer) : writer_(writer) {}

    void showResult(std::span<const ZipRecord> records) override {
        for (const ZipRecord& record : records) {
            writer_.write(record);
        }
    }

private:
    cli::RecordWriter& writer_;
};

// Each message as "title: prompt", a failure as its error report.
class StandardErrorMessages : public MessageSink {
public:
    void showMessage(const Text& prompt, const Text& title) override {
        const std::string line = toUtf8(title + U": " + withUnixLineEnds(prompt)) + "\n";
        std::fwrite(line.data(), 1, line.size(), stderr);
    }
};

// What is wrong, and where to read more, as Unix tools say it.
int usageError(const std::string& what) {
    std::fprintf(stderr, "zipsearch-cli: %s\nTry 'zipsearch-cli --help' for more information.\n",
                 what.c_str());
    return kFailedOrUsage;
}

int exitStatus(LookupOutcome outcome) {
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

using FilePointer = std::unique_ptr<std::FILE, decltype(&std::fclose)>;

LookupOutcome run(const cli::Request& request, const std::string& directory,
                  cli::RecordWriter& writer) {
    StandardErrorMessages messages;
    switch (request.mode) {
        case cli::Mode::kCode:
            return cli::findCode(directory, request.codeDigits, writer, messages);
        case cli::Mode::kAll:
            return cli::findEverywhere(directory, fromUtf8(request.operands[0]), writer, messages);
        case cli::Mode::kBatch: {
            if (request.operands.empty() || request.operands[0] == "-") {
                return cli::runBatch(directory, stdin, writer);
            }
            const FilePointer file(std::fopen(request.operands[0].c_str(), "rb"), &std::fclose);
            if (file == nullptr) {
                std::fprintf(stderr, "zipsearch-cli: cannot read %s\n",
                             request.operands[0].c_str());
                return LookupOutcome::kFailed;
            }
            return cli::runBatch(directory, file.get(), writer);
        }
        default: {
            FixedSource source(fromUtf8(request.operands[0]), fromUtf8(request.operands[1]));
            ResultLines results(writer);
            DataSet data(directory);
            return LookupRun(data, source, results, messages);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    cli::Request request;
    try {
        request = cli::parseCommandLine(std::span<char* const>(argv + 1, argv + argc));
    } catch (const cli::UsageError& error) {
        return usageError(error.what());
    }

    StandardOutput out;
    LookupOutcome outcome = LookupOutcome::kFound;
    if (request.mode == cli::Mode::kHelp) {
        out.put(std::string_view(cli::kUsage));
    } else if (request.mode == cli::Mode::kVersion) {
        out.put(std::string("zipsearch-cli ") + kVersion + "\n");
    } else {
        const std::string directory =
            request.dataDirectory.empty() ? applicationDirectory() : request.dataDirectory;
        cli::RecordWriter writer(out, request.format);
        outcome = run(request, directory, writer);
    }
    if (const std::string writeError = out.finish(); !writeError.empty()) {
        std::fprintf(stderr, "zipsearch-cli: %s\n", writeError.c_str());
        return kFailedOrUsage;
    }
    return exitStatus(outcome);
}
