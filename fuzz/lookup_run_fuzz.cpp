// A whole search over a fuzzed data directory: the input holds, cut at 0xFF
// bytes, pref.txt, the data file "a.txt", the prefecture text and the keyword.
// Whatever they hold, the run ends one of three ways, each with its own
// messages, and only a search that found something writes the result.

#include <cstdint>
#include <cstdlib>

#include "fuzz/fuzz_support.h"
#include "lookup/lookup_run.h"

namespace {

using namespace zipsearch;

class Recorder : public LookupSource, public ResultSink, public MessageSink {
public:
    Recorder(Text prefecture, Text keyword)
        : prefecture_(std::move(prefecture)), keyword_(std::move(keyword)) {}
    Text prefectureText() override { return prefecture_; }
    Text keyword() override { return keyword_; }
    void showResult(std::span<const ZipRecord> records) override {
        ++results;
        if (records.empty()) {
            std::abort();
        }
        for (const ZipRecord& record : records) {
            if (record.zip.size() != 7) {
                std::abort();
            }
        }
    }
    void showMessage(const Text&, const Text&) override { ++messages; }

    int results = 0;
    int messages = 0;

private:
    Text prefecture_;
    Text keyword_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto pieces = fuzzing::splitInput(data, size, 4);
    const auto& directory = fuzzing::scratchDirectory();
    fuzzing::writeFile(directory / "pref.txt", pieces[0]);
    fuzzing::writeFile(directory / "a.txt", pieces[1]);

    Recorder recorder(fromUtf8(pieces[2]), fromUtf8(pieces[3]));
    DataSet dataSet(directory.string());
    switch (LookupRun(dataSet, recorder, recorder, recorder)) {
        case LookupOutcome::kFound:
            if (recorder.results != 1 || recorder.messages != 1) {
                std::abort();
            }
            break;
        case LookupOutcome::kNotFound:
            if (recorder.results != 0 || recorder.messages != 2) {
                std::abort();
            }
            break;
        case LookupOutcome::kFailed:
            if (recorder.results != 0 || recorder.messages != 1) {
                std::abort();
            }
            break;
    }
    return 0;
}
