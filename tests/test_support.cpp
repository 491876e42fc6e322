/*
 * Gives tests their surroundings: temporary directories, files in known encodings, child processes
 * whose output comes back as bytes, and a presenter that logs calls in place of a window. Fixture
 * text goes from UTF-8 through toCp932 and is written byte for byte by writeBytes, while
 * runProgram reads its captures back with readBytes. Text that does not fit an encoding throws, so
 * a bad fixture stops the test instead of reaching the disk altered.
 */
#include "tests/test_support.h"

#include <iconv.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>

#include "engine/result_line.h"
#include "runtime/cp932_encoder.h"

namespace zipsearch::testing {

TempDir::TempDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "zipsearch-test-XXXXXX").string();
    // mkdtemp overwrites the six X's in place, so it needs the string's own writable buffer;
    // afterwards pattern holds the real name.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    path_ = pattern;
}

TempDir::~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void TempDir::writeBytes(const std::string& name, std::string_view bytes) const {
    std::ofstream file(path_ / name, std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void TempDir::writeCp932(const std::string& name, std::string_view utf8) const {
    writeBytes(name, toCp932(utf8));
}

std::string readBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args,
                      const TempDir& scratch, const RunOptions& options) {
    // The capture names are fixed, so a second run in the same scratch directory overwrites the
    // first one's files.
    const std::string out = (scratch.path() / "out").string();
    const std::string err = (scratch.path() / "err").string();
    std::string command = "LC_ALL=C.UTF-8 LANGUAGE='" + options.language + "' '" + program + "'";
    for (const std::string& arg : args) {
        command += " '" + arg + "'";
    }
    command += " >'" + (options.output.empty() ? out : options.output) + "' 2>'" + err + "'";
    if (!options.input.empty()) {
        command += " <'" + options.input + "'";
    }
    const int status = std::system(command.c_str());
    return {WEXITSTATUS(status), readBytes(out), readBytes(err)};
}

std::string runOnTerminal(const std::string& program, const std::vector<std::string>& args) {
    // argv borrows the characters of program and args, and is complete before the fork, so the
    // child only sets its environment and executes.
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    int terminal = -1;
    const pid_t child = ::forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child == 0) {
        ::setenv("LC_ALL", "C.UTF-8", 1);
        ::setenv("LANGUAGE", "", 1);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    // Output is drained before waitpid; waiting first could hang, with the child blocked on a full
    // terminal buffer.
    std::string shown;
    char buffer[4096];
    // Reading ends with an error once the program has ended and the terminal
    // has no writer left.
    for (ssize_t n; (n = ::read(terminal, buffer, sizeof buffer)) > 0;) {
        shown.append(buffer, static_cast<std::size_t>(n));
    }
    ::waitpid(child, nullptr, 0);
    ::close(terminal);
    return shown;
}

std::string encodeAs(const char* charset, std::string_view utf8) {
    iconv_t converter = iconv_open(charset, "UTF-8");
    // Two output bytes for each UTF-8 byte, plus one. For CP932, 長野県 is 9 bytes in, 19 reserved
    // and 6 used; outLeft is then 13, and the resize below keeps 19 - 13 = 6.
    std::string out(utf8.size() * 2 + 1, '\0');
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    const std::size_t converted = iconv(converter, &in, &inLeft, &outPtr, &outLeft);
    iconv_close(converter);
    if (converted == static_cast<std::size_t>(-1)) {
        throw std::runtime_error(std::string("test text does not fit ") + charset);
    }
    out.resize(out.size() - outLeft);
    return out;
}

std::string toCp932(std::string_view utf8) {
    std::optional<std::string> bytes = Cp932Encoder().fromUtf8Text(utf8);
    if (!bytes) {
        throw std::runtime_error("test text does not fit CP932");
    }
    return std::move(*bytes);
}

Text RecordingPresenter::prefectureText() {
    events.push_back("prefecture");
    return fromUtf8(prefectureText_);
}

Text RecordingPresenter::keyword() {
    events.push_back("keyword");
    return fromUtf8(keyword_);
}

// Joins all records into one event, so a call with no records still leaves "result " with nothing
// after it.
void RecordingPresenter::showResult(std::span<const ZipRecord> records) {
    Text resultText;
    for (const ZipRecord& record : records) {
        for (const FileTextView part : resultLineParts(record)) {
            resultText += widen(part);
        }
        resultText += U"\r\n";
    }
    events.push_back("result " + toUtf8(resultText));
}

void RecordingPresenter::showMessage(const Text& prompt, const Text& title) {
    events.push_back("message " + toUtf8(title) + "|" + toUtf8(prompt));
}

}  // namespace zipsearch::testing
