#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/text.h"
#include "window/lookup_run.h"

namespace zipsearch::testing {

// A fresh directory under the system's temporary directory, removed with
// everything in it when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string string() const { return path_.string(); }

    // Writes bytes as they stand.
    void writeBytes(const std::string& name, std::string_view bytes) const;
    // Writes UTF-8 text encoded as code page 932.
    void writeCp932(const std::string& name, std::string_view utf8) const;

private:
    std::filesystem::path path_;
};

// A whole file's bytes; empty when it cannot be read.
std::string readBytes(const std::filesystem::path& path);

struct ProgramRun {
    int status;
    std::string out;
    std::string err;
};

struct RunOptions {
    std::string output;    // where standard output goes; empty: captured
    std::string input;     // the file standard input reads; empty: none given
    std::string language;  // LANGUAGE for the program's own messages; empty: English
};

// Runs a program in a C.UTF-8 locale, its standard output and error
// captured in files of scratch.
ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args,
                      const TempDir& scratch, const RunOptions& options = {});

// Runs a program in a C.UTF-8 locale with its standard streams on a
// terminal, as a user at a terminal runs it; what the terminal shows.
std::string runOnTerminal(const std::string& program, const std::vector<std::string>& args);

// UTF-8 text encoded in the named character set (for the SKK files, whose
// encoding the system only reads); the test fails loudly when the text does
// not fit.
std::string encodeAs(const char* charset, std::string_view utf8);
// UTF-8 text as code page 932, by the system's own encoder; the test fails
// loudly when the text does not fit.
std::string toCp932(std::string_view utf8);

// Records every call a run makes, in order, as readable lines:
//   "prefecture" / "keyword" for reads, "message <title>|<prompt>" (a
//   failure as its error report) and "result <lines>" (UTF-8, each line
//   ending in CR LF, the system's line end).
class RecordingPresenter : public LookupSource, public ResultSink, public MessageSink {
public:
    RecordingPresenter(std::string prefectureText, std::string keyword)
        : prefectureText_(std::move(prefectureText)), keyword_(std::move(keyword)) {}

    Text prefectureText() override;
    Text keyword() override;
    void showResult(std::span<const ZipRecord> records) override;
    void showMessage(const Text& prompt, const Text& title) override;

    LookupOutcome run(const std::string& directory) {
        engine::Engine engine(directory);
        return LookupRun(engine, *this, *this, *this);
    }

    std::vector<std::string> events;

private:
    std::string prefectureText_;
    std::string keyword_;
};

}  // namespace zipsearch::testing
