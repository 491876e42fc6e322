// Benchmarks of the address reader on the national data beside this
// program:
//   IndexBuild    reading every data file and building what the reader
//                 needs, timed right after the keyword search of the whole
//                 country (--all), which reads every data file too; x_all is
//                 the median of the two times' ratios;
//   MatchLines    reading address lines, one town area of the data each, as
//                 people write them; items_per_second is lines a second;
//   MatchFallbackLines  lines only the fallbacks read: an old municipality's
//                 name (each of old-names.txt before a town area of today's
//                 municipality), a designated city without its ward, a
//                 town area's name with two characters swapped; a town
//                 area without its municipality, after its prefecture or
//                 alone;
//   MatchReadingLines  lines written as read (every tenth town area of
//                 readings.txt in kana, then in romaji), spelled in the data's
//                 names and read.
//
//   address_bench [--data DIR] [Google Benchmark flags]

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "address/address_index.h"
#include "address/address_match.h"
#include "address/kana.h"
#include "address/reading_index.h"
#include "bench/bench_support.h"
#include "lookup/data_set.h"
#include "lookup/matching.h"
#include "lookup/old_names.h"
#include "lookup/readings.h"
#include "runtime/application_directory.h"

namespace {

using namespace zipsearch;

std::string& dataDirectory() {
    static std::string directory = applicationDirectory();
    return directory;
}

// What --all 箱清水 does: every data file read, one at a time, and searched.
std::size_t searchTheWholeCountry() {
    DataSet data(dataDirectory());
    std::size_t found = 0;
    for (std::size_t slot = 0; slot < data.prefectures().size(); ++slot) {
        found += findMatches(data.records(slot), U"箱清水").size();
    }
    return found;
}

void IndexBuild(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> ratios;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(searchTheWholeCountry());
        const Clock::time_point buildStart = Clock::now();
        DataSet data(dataDirectory());
        const address::AddressIndex index(data);
        const Clock::time_point end = Clock::now();
        const std::chrono::duration<double> build = end - buildStart;
        state.SetIterationTime(build.count());
        ratios.push_back(build / (buildStart - start));
    }
    state.counters["x_all"] = bench::median(ratios);
}
BENCHMARK(IndexBuild)->UseManualTime()->Unit(benchmark::kMillisecond);

// A line for every tenth town area of the data, in the forms people write.
std::vector<Text> sampleLines(DataSet& data) {
    static const char32_t* const kForms[] = {U" 1-2-3", U"１丁目２番３号 サンプルビル201",
                                             U"2番地の3"};
    std::vector<Text> lines;
    std::size_t n = 0;
    for (std::size_t slot = 0; slot < data.prefectures().size(); ++slot) {
        const FoundRecords table = data.records(slot).decodeAll();
        for (std::size_t i = 0; i < table.size(); i += 10, ++n) {
            const ZipRecord record = table[i];
            Text line = n % 4 == 0 ? Text() : widen(record.addr1);
            line += widen(record.addr2) + widen(record.addr3) + kForms[n % std::size(kForms)];
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

// Reads the lines the sample gives, one an iteration, round and round.
void matchEach(benchmark::State& state, std::vector<Text> (*sample)(DataSet&)) {
    DataSet data(dataDirectory(), DataSet::Tables::kKeepAll);
    const address::AddressIndex index(data);
    const std::vector<Text> lines = sample(data);
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(address::matchAddress(index, lines[next]));
        next = next + 1 == lines.size() ? 0 : next + 1;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
    state.counters["lines"] = static_cast<double>(lines.size());
}

void MatchLines(benchmark::State& state) {
    matchEach(state, sampleLines);
}
BENCHMARK(MatchLines);

std::vector<Text> fallbackLines(DataSet& data) {
    std::map<std::pair<Text, Text>, Text> firstTown;  // (prefecture, municipality) → town area
    std::vector<Text> lines;
    for (std::size_t slot = 0; slot < data.prefectures().size(); ++slot) {
        const FoundRecords table = data.records(slot).decodeAll();
        for (std::size_t i = 0; i < table.size(); ++i) {
            const ZipRecord record = table[i];
            Text town = widen(record.addr3);
            town = town.substr(0, town.find(U'（'));
            if (town.empty() || town.find(U'【') != Text::npos) {
                continue;
            }
            const Text municipality = widen(record.addr2);
            firstTown.emplace(std::pair{widen(record.addr1), municipality}, town);
            if (const std::size_t city = municipality.rfind(U'市');
                i % 20 == 0 && city != Text::npos && municipality.ends_with(U"区")) {
                lines.push_back(municipality.substr(0, city + 1) + town + U"1-2");
            }
            if (i % 50 == 0 && town.size() >= 3) {
                Text slipped = town;
                std::swap(slipped[1], slipped[2]);
                lines.push_back(widen(record.addr1) + municipality + slipped + U"1-2");
            }
            if (i % 50 == 25) {
                lines.push_back(widen(record.addr1) + town + U"5-6");
                lines.push_back(town + U"7-8");
            }
        }
    }
    for (const OldName& old : readOldNames(data.directory())) {
        const auto town = firstTown.find({old.todayPrefecture, old.todayMunicipality});
        if (town != firstTown.end()) {
            lines.push_back(old.prefecture + old.name + town->second + U"3-4");
        }
    }
    return lines;
}

void MatchFallbackLines(benchmark::State& state) {
    matchEach(state, fallbackLines);
}
BENCHMARK(MatchFallbackLines);

void MatchReadingLines(benchmark::State& state) {
    DataSet data(dataDirectory(), DataSet::Tables::kKeepAll);
    const address::AddressIndex index(data);
    const std::vector<PrefectureReadings> read = readReadings(data.directory());
    const address::ReadingIndex readings(data.directory());
    std::vector<Text> lines;
    std::size_t n = 0;
    for (const PrefectureReadings& prefecture : read) {
        for (const MunicipalityReadings& municipality : prefecture.municipalities) {
            for (const PlaceReading& town : municipality.towns) {
                if (n++ % 10 != 0) {
                    continue;
                }
                lines.push_back(prefecture.prefecture.reading + municipality.municipality.reading +
                                town.reading + U"1-2-3");
                lines.push_back(U"1-2-3 " + address::hepburn(town.reading) + U", " +
                                address::hepburn(municipality.municipality.reading) + U", " +
                                address::hepburn(prefecture.prefecture.reading));
            }
        }
    }
    std::size_t next = 0;
    for (auto _ : state) {
        const std::vector<Text> spellings = readings.spell(lines[next]);
        benchmark::DoNotOptimize(address::matchSpellings(index, spellings));
        next = next + 1 == lines.size() ? 0 : next + 1;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
    state.counters["lines"] = static_cast<double>(lines.size());
}
BENCHMARK(MatchReadingLines);

}  // namespace

int main(int argc, char** argv) {
    bench::takeDataArgument(argc, argv, dataDirectory());
    std::vector<char*> args = bench::withRounds(argc, argv, false);
    int argCount = static_cast<int>(args.size());
    benchmark::Initialize(&argCount, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
