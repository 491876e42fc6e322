// Benchmarks of zipdata on Japan Post's archives committed with the
// project, the way the build makes the national data from them:
//   ReadArchives       ken_all.zip and jigyosyo.zip unpacked and read into
//                      records;
//   BuildNationalData  the same, then the data set written into a folder,
//                      each file to the disk before it is renamed in (a
//                      refresh of a folder that holds the previous set);
//   DownloadRefresh    what zipdata --download does beyond the transfer:
//                      the archives fetched from their file:// addresses,
//                      unpacked from memory, read and written.
//
//   zipdata_bench [Google Benchmark flags]

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "tools/zipdata/data_set_writer.h"
#include "tools/zipdata/download.h"
#include "tools/zipdata/japan_post.h"
#include "tools/zipdata/jigyosyo_source.h"
#include "tools/zipdata/ken_all_source.h"

namespace {

using namespace zipsearch::zipdata;

const std::filesystem::path kArchives = ZIPSEARCH_JAPAN_POST_ARCHIVES;

std::vector<SourceData> readArchives() {
    return {readKenAll((kArchives / "ken_all.zip").string()),
            readJigyosyo((kArchives / "jigyosyo.zip").string())};
}

void ReadArchives(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(readArchives());
    }
}
BENCHMARK(ReadArchives)->Unit(benchmark::kMillisecond);

// A folder of its own under the system's temporary folder, removed at the end.
class Scratch {
public:
    Scratch()
        : path_(std::filesystem::temp_directory_path() /
                ("zipdata-bench-" + std::to_string(::getpid()))) {}
    ~Scratch() { std::filesystem::remove_all(path_); }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    std::string string() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

void BuildNationalData(benchmark::State& state) {
    const Scratch folder;
    for (auto _ : state) {
        benchmark::DoNotOptimize(writeDataSet(readArchives(), folder.string()));
    }
}
BENCHMARK(BuildNationalData)->Unit(benchmark::kMillisecond)->UseRealTime();

void DownloadRefresh(benchmark::State& state) {
    const Scratch folder;
    const ArchiveAddresses archives = mirroredArchives("file://" + kArchives.string());
    Downloader downloader(false);
    for (auto _ : state) {
        const std::string addresses = downloader.fetch(archives.addresses);
        const std::string offices = downloader.fetch(archives.offices);
        const std::vector<SourceData> sources = {
            readKenAll(archives.addresses, unpackArchive(archives.addresses, addresses)),
            readJigyosyo(archives.offices, unpackArchive(archives.offices, offices))};
        benchmark::DoNotOptimize(writeDataSet(sources, folder.string()));
    }
}
BENCHMARK(DownloadRefresh)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> args = zipsearch::bench::withRounds(argc, argv, false);
    int argCount = static_cast<int>(args.size());
    benchmark::Initialize(&argCount, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
