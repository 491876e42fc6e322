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
#include <utility>

#include "cli/address_list.h"
#include "cli/answer_lines.h"
#include "cli/barcode_symbol.h"
#include "cli/batch.h"
#include "cli/command_line.h"
#include "cli/data_info.h"
#include "cli/input_lines.h"
#include "cli/outcome.h"
#include "cli/record_writer.h"
#include "cli/standard_output.h"
#include "engine/data_folder.h"
#include "engine/engine.h"
#include "messages/messages.h"
#include "runtime/application_directory.h"
#include "runtime/text.h"
#include "runtime/version.h"

namespace {

using namespace zipsearch;
using messages::format;
using messages::tr;

constexpr int kFound = 0;
constexpr int kNotFound = 1;
constexpr int kFailedOrUsage = 2;

// What is wrong, and where to read more, as Unix tools say it.
int usageError(const std::string& what) {
    cli::report(what);
    std::fprintf(stderr, "%s\n", tr("Try 'zipsearch-cli --help' for more information."));
    return kFailedOrUsage;
}

int exitStatus(cli::Outcome outcome) {
    switch (outcome) {
        case cli::Outcome::kFound:
            return kFound;
        case cli::Outcome::kNotFound:
            return kNotFound;
        case cli::Outcome::kFailed:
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

using FilePointer = std::unique_ptr<std::FILE, decltype(&std::fclose)>;

engine::KeywordMatch keywordMatch(const cli::Request& request) {
    return request.fold ? engine::KeywordMatch::kFolded : engine::KeywordMatch::kExact;
}

// Answers appear as they are given to someone typing, or when asked for.
bool flushEachAnswer(const cli::Request& request) {
    return request.lineBuffered || ::isatty(STDOUT_FILENO) == 1;
}

cli::Outcome runBatch(const cli::Request& request, const std::string& directory,
                      cli::RecordWriter& writer) {
    const bool fromStandardInput = request.operands.empty() || request.operands[0] == "-";
    const cli::BatchOptions options{flushEachAnswer(request), request.encoding,
                                    request.mode == cli::Mode::kAddressBatch, request.barcode};
    engine::Engine engine(directory,
                          options.addresses ? engine::Engine::Queries::kManyAddressLines
                                            : engine::Engine::Queries::kMany,
                          keywordMatch(request));
    if (fromStandardInput) {
        cli::InputLines input(stdin, tr("standard input"));
        return cli::runBatch(engine, input, writer, options);
    }
    const std::string& path = request.operands[0];
    const FilePointer file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (file == nullptr) {
        const int error = errno;
        cli::report(format(tr("cannot read {1}: {2}"), {path, messages::reason(error)}));
        return cli::Outcome::kFailed;
    }
    cli::InputLines input(file.get(), path);
    return cli::runBatch(engine, input, writer, options);
}

// One query, its records written as they are found, then the search's
// count and not-found messages.
cli::Outcome runQuery(const cli::Request& request, const std::string& directory,
                      const engine::Query& query, cli::RecordWriter& writer) {
    engine::Engine engine(directory, engine::Engine::Queries::kOne, keywordMatch(request));
    cli::AnswerLines answers(writer, 0, request.barcode);
    cli::FailureMessages failures;
    const std::optional<std::size_t> found = engine.run(query, answers, failures);
    if (!found) {
        return cli::Outcome::kFailed;
    }
    const cli::Outcome shown = cli::showCount(*found);
    // A slip corrected is found only once a person checks it.
    return answers.needsCheck() ? cli::Outcome::kNotFound : shown;
}

// The data folder asked for, and why it is the one: for --data-info.
std::pair<std::string, std::string> dataFolder(const cli::Request& request) {
    if (!request.dataDirectory.empty()) {
        return {request.dataDirectory, tr("given with --data")};
    }
    std::string directory = dataDirectory();
    std::string why = directory == applicationDirectory() ? tr("beside the program")
                                                          : tr("refreshed after installation");
    return {std::move(directory), std::move(why)};
}

cli::Outcome run(const cli::Request& request, StandardOutput& out) {
    const std::string directory =
        request.dataDirectory.empty() ? dataDirectory() : request.dataDirectory;
    cli::RecordWriter writer(out, request.format);
    switch (request.mode) {
        case cli::Mode::kSearch:
            cli::noteStaleData(directory);
            return runQuery(
                request, directory,
                engine::KeywordQuery{fromUtf8(request.operands[0]), fromUtf8(request.operands[1])},
                writer);
        case cli::Mode::kCode:
            cli::noteStaleData(directory);
            return runQuery(request, directory, engine::CodeQuery{request.codeDigits}, writer);
        case cli::Mode::kAll:
            cli::noteStaleData(directory);
            return runQuery(request, directory, engine::CountryQuery{fromUtf8(request.operands[0])},
                            writer);
        case cli::Mode::kAddress:
            cli::noteStaleData(directory);
            if (request.format == cli::Format::kSvg) {
                return cli::writeBarcodeSymbol(directory, fromUtf8(request.operands[0]),
                                               request.barcodePoints, out);
            }
            return runQuery(request, directory, engine::AddressQuery{fromUtf8(request.operands[0])},
                            writer);
        case cli::Mode::kBatch:
        case cli::Mode::kAddressBatch:
            cli::noteStaleData(directory);
            return runBatch(request, directory, writer);
        case cli::Mode::kAddressList: {
            cli::noteStaleData(directory);
            const std::string path = request.operands.empty() ? "-" : request.operands[0];
            return cli::annotateAddressList(directory,
                                            {path,
                                             request.csvColumns,
                                             request.csvHeader,
                                             request.codeColumn,
                                             request.nameColumn,
                                             request.encoding,
                                             flushEachAnswer(request),
                                             {request.barcode, request.splitAddress}},
                                            out);
        }
        case cli::Mode::kDataInfo: {
            const auto [folder, why] = dataFolder(request);
            return cli::showDataInfo(folder, why, out);
        }
        case cli::Mode::kHelp:
            out.put(std::string_view(cli::usage()));
            return cli::Outcome::kFound;
        case cli::Mode::kVersion:
            out.put(std::string("zipsearch-cli ") + kVersion + "\n");
            return cli::Outcome::kFound;
    }
    return cli::Outcome::kFailed;
}

// --labels: the program that paints them, beside this one, takes the same
// arguments (see labels_main.cpp). A PDF is never written to a terminal.
int printLabels(char** argv) {
    if (::isatty(STDOUT_FILENO) == 1) {
        return usageError(tr("--labels writes a PDF: send standard output to a file or a pipe"));
    }
    const std::string program = applicationDirectory() + "/zipsearch-labels";
    ::execv(program.c_str(), argv);
    const int error = errno;
    cli::report(format(tr("cannot print: {1}: {2}"), {program, messages::reason(error)}));
    return kFailedOrUsage;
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

    if (request.mode == cli::Mode::kAddressList && !request.labels.empty()) {
        return printLabels(argv);
    }
    StandardOutput out;
    const cli::Outcome outcome = run(request, out);
    if (const int error = out.finish(); error != 0) {
        cli::report(format(tr("cannot write to standard output: {1}"), {messages::reason(error)}));
        return kFailedOrUsage;
    }
    return exitStatus(outcome);
}
