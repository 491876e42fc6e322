// zipsearch-cli: the search from a terminal and for scripts: the window's
// search, code to address, the whole country, and many queries in one run.
// See usage(), or zipsearch-cli --help.
//
// Records go to standard output (UTF-8, LF); the messages the window would
// show go to standard error as their title and prompt. Exit status: 0
// found, 1 nothing found, 2 failure, a failed write or wrong arguments.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <span>
#include <string>

#include "address/folded_search.h"
#include "cli/address_list.h"
#include "cli/address_queries.h"
#include "cli/batch.h"
#include "cli/command_line.h"
#include "cli/data_info.h"
#include "cli/input_lines.h"
#include "cli/queries.h"
#include "cli/record_writer.h"
#include "cli/standard_output.h"
#include "lookup/data_location.h"
#include "lookup/lookup_run.h"
#include "lookup/version.h"
#include "messages/messages.h"
#include "runtime/application_directory.h"
#include "runtime/text.h"

namespace {

using namespace zipsearch;
using messages::format;
using messages::tr;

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
    cli::report(what);
    std::fprintf(stderr, "%s\n", tr("Try 'zipsearch-cli --help' for more information."));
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

// A standard stream the program was started without is taken by /dev/null,
// opened the wrong way round, so that it fails as a closed one would: the
// files the program opens later must not take its number, or a batch would
// read the index as its queries.
void holdClosedStandardStreams() {
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
            ::open("/dev/null", (fd == STDIN_FILENO ? O_WRONLY : O_RDONLY) | O_CLOEXEC);
        }
    }
}

// The window's exact keyword test, or with --fold the address reader's
// folding on both sides.
KeywordSearch keywordSearch(const cli::Request& request) {
    return request.fold ? address::findFolded : findMatches;
}

using FilePointer = std::unique_ptr<std::FILE, decltype(&std::fclose)>;

LookupOutcome runBatch(const cli::Request& request, const std::string& directory,
                       cli::RecordWriter& writer) {
    const bool fromStandardInput = request.operands.empty() || request.operands[0] == "-";
    // Answers appear as they are given to someone typing, or when asked for.
    const cli::BatchOptions options{request.lineBuffered || ::isatty(STDOUT_FILENO) == 1,
                                    request.encoding, keywordSearch(request)};
    const auto answer = [&](cli::InputLines& input) {
        return request.addresses ? cli::runAddressBatch(directory, input, writer, options)
                                 : cli::runBatch(directory, input, writer, options);
    };
    if (fromStandardInput) {
        cli::InputLines input(stdin, tr("standard input"));
        return answer(input);
    }
    const std::string& path = request.operands[0];
    const FilePointer file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (file == nullptr) {
        const int error = errno;
        cli::report(format(tr("cannot read {1}: {2}"), {path, messages::reason(error)}));
        return LookupOutcome::kFailed;
    }
    cli::InputLines input(file.get(), path);
    return answer(input);
}

LookupOutcome run(const cli::Request& request, const std::string& directory,
                  cli::RecordWriter& writer, StandardOutput& out) {
    StandardErrorMessages messages;
    if (request.csvColumn > 0) {
        const std::string path = request.operands.empty() ? "-" : request.operands[0];
        return cli::annotateAddressList(
            directory, {path, request.csvColumn, request.csvHeader, request.encoding}, out);
    }
    switch (request.mode) {
        case cli::Mode::kCode:
            return cli::findCode(directory, request.codeDigits, writer, messages);
        case cli::Mode::kAll:
            return cli::findEverywhere(directory, fromUtf8(request.operands[0]),
                                       keywordSearch(request), writer, messages);
        case cli::Mode::kBatch:
            return runBatch(request, directory, writer);
        case cli::Mode::kAddress:
            return cli::findAddress(directory, fromUtf8(request.operands[0]), writer, messages);
        default: {
            FixedSource source(fromUtf8(request.operands[0]), fromUtf8(request.operands[1]));
            ResultLines results(writer);
            DataSet data(directory);
            return LookupRun(data, source, results, messages, keywordSearch(request));
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    holdClosedStandardStreams();
    cli::Request request;
    try {
        request = cli::parseCommandLine(std::span<char* const>(argv + 1, argv + argc));
    } catch (const cli::UsageError& error) {
        return usageError(error.what());
    }

    StandardOutput out;
    LookupOutcome outcome = LookupOutcome::kFound;
    if (request.mode == cli::Mode::kDataInfo) {
        StandardErrorMessages messages;
        const std::string directory =
            request.dataDirectory.empty() ? dataDirectory() : request.dataDirectory;
        const std::string why = !request.dataDirectory.empty() ? tr("given with --data")
                                : directory == applicationDirectory()
                                    ? tr("beside the program")
                                    : tr("refreshed after installation");
        outcome = cli::showDataInfo(directory, why, out, messages);
    } else if (request.mode == cli::Mode::kHelp) {
        out.put(std::string_view(cli::usage()));
    } else if (request.mode == cli::Mode::kVersion) {
        out.put(std::string("zipsearch-cli ") + kVersion + "\n");
    } else {
        const std::string directory =
            request.dataDirectory.empty() ? dataDirectory() : request.dataDirectory;
        cli::noteStaleData(directory);
        cli::RecordWriter writer(out, request.format);
        outcome = run(request, directory, writer, out);
    }
    if (const int error = out.finish(); error != 0) {
        cli::report(format(tr("cannot write to standard output: {1}"), {messages::reason(error)}));
        return kFailedOrUsage;
    }
    return exitStatus(outcome);
}
