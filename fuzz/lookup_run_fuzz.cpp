// A whole search of the window over a fuzzed data directory: the input holds, cut at 0xFF
// bytes, pref.txt, the data file "a.txt", the prefecture text and the keyword.
// Whatever they hold, the run ends one of three ways, each with its own
// messages, and only a search that found something writes the result. The
// keyword, looked for in the file's bytes, finds exactly the records whose
// decoded text holds it.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "lookup/data_set.h"
#include "lookup/matching.h"
#include "runtime/failure.h"
#include "runtime/windows_forms.h"
#include "window/lookup_run.h"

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

// The records found the plain way: each decoded, the keyword looked for in
// Addr2 directly followed by Addr3.
std::vector<std::u16string> foundInDecodedText(const ZipTable& table, TextView keyword) {
    std::u16string wanted;
    for (const char32_t c : toWindowsForms(keyword)) {
        if (c > 0xFFFF) {
            return {};
        }
        wanted += static_cast<char16_t>(c);
    }
    std::vector<std::u16string> found;
    for (const ZipRecord& record : table.decodeAll()) {
        const std::u16string text = std::u16string(record.addr2) + std::u16string(record.addr3);
        if (!text.empty() && text.find(wanted) != std::u16string::npos) {
            found.push_back(std::u16string(record.zip) + text);
        }
    }
    return found;
}

void compareWithDecodedText(const std::string& directory, TextView prefecture, TextView keyword) {
    DataSet data(directory);
    try {
        const ZipTable& table = data.records(data.choose(prefecture));
        const FoundRecords found = findMatches(table, keyword);
        std::vector<std::u16string> listed;
        for (const ZipRecord& r : found) {
            listed.push_back(std::u16string(r.zip) + std::u16string(r.addr2) +
                             std::u16string(r.addr3));
        }
        if (listed != foundInDecodedText(table, keyword)) {
            std::abort();
        }
    } catch (const Failure&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto pieces = fuzzing::splitInput(data, size, 4);
    const auto& directory = fuzzing::scratchDirectory();
    fuzzing::writeFile(directory / "pref.txt", pieces[0]);
    fuzzing::writeFile(directory / "a.txt", pieces[1]);

    compareWithDecodedText(directory.string(), fromUtf8(pieces[2]), fromUtf8(pieces[3]));
    Recorder recorder(fromUtf8(pieces[2]), fromUtf8(pieces[3]));
    engine::Engine engine(directory.string());
    switch (LookupRun(engine, recorder, recorder, recorder)) {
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
