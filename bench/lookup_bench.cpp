// Benchmarks of the search on the national data beside this program, for
// 北海道, the largest data file:
//   the floor      reading pref.txt and the data file and checking that
//                  every byte is code page 932, nothing else: every search
//                  does at least this, as none is cached;
//   decoding       the two files decoded whole, as searches once read them:
//                  through the decoding table made at build time, and
//                  through the platform's converter (iconv) at run time;
//   LookupRun      whole searches with a keyword that hits about one record
//                  in ten (札幌), one that hits none, and an empty keyword;
//   result box     the window's search button listing every 北海道 line,
//                  painted (offscreen).
// Last, one line per case gives its time divided by the floor's.
//
//   lookup_bench [--data DIR] [Google Benchmark flags]

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "bench/bench_support.h"
#include "lookup/data_files.h"
#include "lookup/matching.h"
#include "runtime/application_directory.h"
#include "runtime/file_bytes.h"
#include "runtime/input_channel.h"
#include "runtime/input_file.h"
#include "runtime/text_decoder.h"
#include "window/frm_zip.h"
#include "window/lookup_run.h"

namespace {

using namespace zipsearch;

class DiscardingSinks : public ResultSink, public MessageSink {
public:
    void showResult(std::span<const ZipRecord> records) override { lines = records.size(); }
    void showMessage(const Text& prompt, const Text& title) override {
        messages += prompt.size() + title.size();
    }
    std::size_t lines = 0;
    std::size_t messages = 0;
};

std::string& dataDirectory() {
    static std::string directory = applicationDirectory();
    return directory;
}

// Minor page faults so far: memory a case touches for the first time costs
// a fault a page, which on some machines outweighs the work itself.
long pageFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Reports the page faults per iteration since start.
void reportFaults(benchmark::State& state, long start) {
    state.counters["faults"] = benchmark::Counter(static_cast<double>(pageFaults() - start),
                                                  benchmark::Counter::kAvgIterations);
}

// 北海道's data file, as the index names it (its stem carries the data set's
// generation).
const std::string& hokkaidoPath() {
    static const std::string path = [] {
        const std::string appDir = appDirOf(dataDirectory());
        InputChannel channel;
        const PrefTable index = loadPrefTable(channel, indexPath(appDir));
        return dataFileOf(appDir, index[choosePrefecture(index, U"北海道", indexPath(appDir))])
            .path;
    }();
    return path;
}

// What every search does at least: read both files and check them.
void readFloor(const std::string& appDir) {
    InputChannel channel;
    channel.open(indexPath(appDir));
    channel.close();
    channel.open(hokkaidoPath());
    channel.close();
}

// Both files decoded whole into fresh memory, as searches read them before
// they looked in the bytes.
void decodeBoth(const std::string& appDir, Cp932PieceDecoder& decoder) {
    for (const std::string& path : {indexPath(appDir), hokkaidoPath()}) {
        InputFile file(path);
        const FileBytes bytes(file, FileBytes::Hold::kMapped);
        auto text = std::make_unique_for_overwrite<char16_t[]>(bytes.size());
        decoder.restart();
        benchmark::DoNotOptimize(decoder.decodeSome(bytes.view(), text.get()));
        benchmark::DoNotOptimize(text.get());
    }
}

void Floor(benchmark::State& state) {
    const std::string appDir = appDirOf(dataDirectory());
    const long faults = pageFaults();
    for (auto _ : state) {
        readFloor(appDir);
    }
    reportFaults(state, faults);
}
BENCHMARK(Floor)->Unit(benchmark::kMillisecond);

template <typename Decoder>
void DecodeBothFiles(benchmark::State& state) {
    const std::string appDir = appDirOf(dataDirectory());
    Decoder decoder;
    const long faults = pageFaults();
    for (auto _ : state) {
        decodeBoth(appDir, decoder);
    }
    reportFaults(state, faults);
}
BENCHMARK(DecodeBothFiles<Cp932Decoder>)->Unit(benchmark::kMillisecond);
BENCHMARK(DecodeBothFiles<Cp932ThroughIconv>)->Unit(benchmark::kMillisecond);

// Each search is timed right after the floor, and "x_floor" is the median of
// the two times' ratios: the machine's speed drifts during a run, and a
// search and the floor measured together drift together.
void LookupRunHokkaido(benchmark::State& state, const char32_t* keyword) {
    using Clock = std::chrono::steady_clock;
    const std::string appDir = appDirOf(dataDirectory());
    DiscardingSinks sinks;
    std::vector<double> ratios;
    const long faults = pageFaults();
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        readFloor(appDir);
        const Clock::time_point searchStart = Clock::now();
        FixedSource source(U"北海道", keyword);
        engine::Engine engine(dataDirectory());
        if (LookupRun(engine, source, sinks, sinks) == LookupOutcome::kFailed) {
            state.SkipWithError("the search failed: is the national data beside the program?");
            break;
        }
        const Clock::time_point end = Clock::now();
        const std::chrono::duration<double> search = end - searchStart;
        state.SetIterationTime(search.count());
        ratios.push_back(search / (searchStart - start));
    }
    reportFaults(state, faults);
    state.counters["x_floor"] = bench::median(ratios);
}
BENCHMARK_CAPTURE(LookupRunHokkaido, sapporo, U"札幌")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LookupRunHokkaido, no_hits, U"該当なし")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LookupRunHokkaido, every_record, U"")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

class NullMessages : public MessageSink {
public:
    void showMessage(const Text&, const Text&) override {}
};

void ResultBoxEveryHokkaidoLine(benchmark::State& state) {
    NullMessages messages;
    frmZip window(dataDirectory(), &messages);
    window.show();
    auto* const text1 = window.findChild<QLineEdit*>("Text1");
    auto* const text2 = window.findChild<QLineEdit*>("Text2");
    auto* const command1 = window.findChild<QPushButton*>("Command1");
    auto* const text3 = window.findChild<QPlainTextEdit*>("Text3");
    text1->setText(QStringLiteral("北海道"));
    text2->setText(QStringLiteral("x"));
    text2->clear();
    for (auto _ : state) {
        command1->click();
        text3->viewport()->repaint();
    }
    state.counters["lines"] = text3->blockCount() - 1;
}
BENCHMARK(ResultBoxEveryHokkaidoLine)->Unit(benchmark::kMillisecond);

// Keeps, for the summary printed last, each case's time per iteration and
// its paired ratio to the floor where it has one: the median over the
// repetitions where there are several.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (!run.error_occurred && (median || run.run_type == Run::RT_Iteration)) {
                const std::string name = run.run_name.function_name + run.run_name.args;
                times[name] = run.GetAdjustedRealTime();
                if (const auto ratio = run.counters.find("x_floor"); ratio != run.counters.end()) {
                    ratios[name] = ratio->second.value;
                }
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;  // milliseconds
    std::map<std::string, double> ratios;
};

}  // namespace

int main(int argc, char** argv) {
    bench::takeDataArgument(argc, argv, dataDirectory());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);

    std::vector<char*> args = bench::withRounds(argc, argv, true);
    int argCount = static_cast<int>(args.size());
    benchmark::Initialize(&argCount, args.data());
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto floor = reporter.times.find("Floor");
    if (floor == reporter.times.end() || floor->second <= 0) {
        return 0;
    }
    std::printf("\nTime divided by the floor's (%.3f ms), this run:\n", floor->second);
    for (const auto& [name, time] : reporter.times) {
        const auto paired = reporter.ratios.find(name);
        const double ratio =
            paired != reporter.ratios.end() ? paired->second : time / floor->second;
        std::printf("  %-40s %6.2f x  (%.3f ms)\n", name.c_str(), ratio, time);
    }
    return 0;
}
