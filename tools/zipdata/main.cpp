// zipdata: builds the search's data files from Japan Post's codes.
//
//   zipdata [ADDRESSES] [OFFICES] [--history HISTORY.csv] [--replace-all] DIR
//     ADDRESSES  --skk SKK-JISYO.zipcode | --ken-all KEN_ALL.CSV (utf_ken_all.csv,
//                or the .zip archive of either)
//     OFFICES    --skk-office SKK-JISYO.office.zipcode | --jigyosyo JIGYOSYO.CSV
//                (or jigyosyo.zip)
//     --history  e-Stat's record of municipal changes, for the old names of
//                municipalities (with --ken-all, whose codes name today's)
//   zipdata --download [--from URL] [--force] [--replace-all] DIR
//                Japan Post's current ken_all.zip and jigyosyo.zip, fetched;
//                the old names from the record installed beside zipdata
//
// Writes "pref.txt" and one data file for each prefecture into DIR, all or
// nothing, prints how many records each prefecture got, and says on standard
// error which sources the data set was built from, how many records each
// gave, and their dates where they carry one.

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lookup/data_location.h"
#include "lookup/data_set.h"
#include "lookup/data_sources.h"
#include "messages/messages.h"
#include "messages/options.h"
#include "runtime/application_directory.h"
#include "runtime/failure.h"
#include "runtime/version.h"
#include "tools/zipdata/data_directory.h"
#include "tools/zipdata/data_set_writer.h"
#include "tools/zipdata/download.h"
#include "tools/zipdata/japan_post.h"
#include "tools/zipdata/jigyosyo_source.h"
#include "tools/zipdata/ken_all_source.h"
#include "tools/zipdata/municipality_history.h"
#include "tools/zipdata/municipality_splitter.h"
#include "tools/zipdata/skk_source.h"

namespace {

using namespace zipsearch::zipdata;
using zipsearch::messages::format;
using zipsearch::messages::tr;

constexpr int kWritten = 0;
constexpr int kNotWritten = 1;
constexpr int kUsage = 2;

std::string usage() {
    return tr(
        "usage: zipdata [ADDRESSES] [OFFICES] [--history HISTORY.csv] [--replace-all] DIR\n"
        "       zipdata --download [--from URL] [--force] [--replace-all] DIR\n"
        "  ADDRESSES  --ken-all KEN_ALL.CSV|ken_all.zip|utf_ken_all.zip\n"
        "             or --skk SKK-JISYO.zipcode\n"
        "  OFFICES    --jigyosyo JIGYOSYO.CSV|jigyosyo.zip\n"
        "             or --skk-office SKK-JISYO.office.zipcode\n"
        "  --history HISTORY.csv  e-Stat's record of municipal changes (with\n"
        "                 --ken-all): old names of municipalities, read as today's\n"
        "  --download     fetch Japan Post's current ken_all.zip and jigyosyo.zip\n"
        "                 and build from them\n"
        "  --from URL     fetch them from URL instead (http://, https:// or\n"
        "                 file://: a folder holding both archives)\n"
        "  --force        write even when DIR holds data of the same date\n"
        "  --replace-all  replace a data set even where the sources cover fewer\n"
        "                 prefectures than it holds\n"
        "  -h, --help     this help\n"
        "  --version      the version\n"
        "\n"
        "Writes the index pref.txt and one data file for each prefecture into DIR,\n"
        "all or nothing. Exit status: 0 written, 1 not written, 2 wrong arguments.\n");
}

using zipsearch::messages::UsageError;

struct Request {
    std::map<std::string, std::string, std::less<>> sources;  // option → file
    bool download = false;
    std::string from;  // a mirror's address; empty: Japan Post's own
    bool force = false;
    bool replaceAll = false;
    bool help = false;
    bool version = false;
    std::string directory;
};

constexpr std::string_view kSourceOptions[] = {"--skk", "--ken-all", "--skk-office", "--jigyosyo",
                                               "--history"};

// The record of municipal changes installed beside zipdata, which a
// download builds the old names from.
constexpr std::string_view kInstalledHistory = "municipality-history.csv";

// A download's address: a scheme libcurl may fetch with, and nothing else
// (no ftp://, no scp://...).
bool isDownloadAddress(std::string_view url) {
    std::string scheme(url.substr(0, url.find("://")));
    for (char& c : scheme) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return url.find("://") != std::string_view::npos &&
           (scheme == "http" || scheme == "https" || scheme == "file");
}

// Options anywhere, "--name FILE" or "--name=FILE"; "--" ends them.
Request parse(std::span<char* const> arguments) {
    Request request;
    zipsearch::messages::OptionReader reader(arguments);
    while (const std::optional<zipsearch::messages::OptionReader::Option> option = reader.next()) {
        const std::string_view name = option->name;
        if (std::find(std::begin(kSourceOptions), std::end(kSourceOptions), name) !=
            std::end(kSourceOptions)) {
            if (request.sources.contains(name)) {
                throw UsageError(format(tr("{1} given twice"), {name}));
            }
            const std::string needsFile = format(tr("{1} needs a file"), {name});
            request.sources.emplace(name, reader.value(*option, needsFile.c_str()));
        } else if (name == "--from") {
            request.from = reader.value(*option, tr("--from needs an address"));
            if (!isDownloadAddress(request.from)) {
                throw UsageError(
                    format(tr("--from takes an http://, https:// or file:// address, not {1}"),
                           {request.from}));
            }
        } else if (option->attached) {
            throw UsageError(format(tr("unknown option {1}"), {option->argument}));
        } else if (name == "--download") {
            request.download = true;
        } else if (name == "--force") {
            request.force = true;
        } else if (name == "--replace-all") {
            request.replaceAll = true;
        } else if (name == "--help" || name == "-h") {
            request.help = true;
        } else if (name == "--version") {
            request.version = true;
        } else {
            throw UsageError(format(tr("unknown option {1}"), {option->argument}));
        }
    }
    const std::vector<std::string>& operands = reader.operands();
    if (request.help || request.version) {
        return request;
    }
    for (const auto& [first, second] :
         {std::pair{"--skk", "--ken-all"}, std::pair{"--skk-office", "--jigyosyo"}}) {
        if (request.sources.contains(first) && request.sources.contains(second)) {
            throw UsageError(format(tr("give {1} or {2}, not both"), {first, second}));
        }
    }
    if (request.download && !request.sources.empty()) {
        throw UsageError(format(tr("give {1} or {2}, not both"),
                                {std::string_view("--download"), request.sources.begin()->first}));
    }
    for (const auto& [given, option] :
         {std::pair{!request.from.empty(), "--from"}, std::pair{request.force, "--force"}}) {
        if (given && !request.download) {
            throw UsageError(format(tr("{1} goes with --download"), {option}));
        }
    }
    if (request.sources.contains("--history") && !request.sources.contains("--ken-all")) {
        throw UsageError(tr("--history goes with --ken-all"));
    }
    if (request.sources.empty() && !request.download) {
        throw UsageError(
            tr("give a source: --download, --ken-all, --jigyosyo, --skk or --skk-office"));
    }
    if (operands.size() != 1) {
        throw UsageError(operands.empty() ? tr("give the data folder DIR")
                                          : format(tr("too many arguments: {1}"), {operands[1]}));
    }
    if (operands[0].empty()) {
        throw UsageError(tr("the data folder needs a name"));
    }
    request.directory = operands[0];
    return request;
}

// "住所 126869件 ← FILE (DATE)" in the user's language.
std::string describe(bool offices, const SourceData& source) {
    const std::string count = std::to_string(source.records.size());
    if (source.date.empty()) {
        return format(offices ? tr("offices: {1} from {2}") : tr("addresses: {1} from {2}"),
                      {count, source.path});
    }
    return format(offices ? tr("offices: {1} from {2} ({3})") : tr("addresses: {1} from {2} ({3})"),
                  {count, source.path, source.date});
}

// The installed package's data folder stands in for the data beside
// zipdata, which the programs read until that folder holds a set of its
// own: those data's folder when directory is that folder; none otherwise.
std::optional<std::string> dataStoodInFor(const std::string& directory) {
    const std::string refreshed = zipsearch::refreshedDataDirectory();
    std::error_code error;
    if (refreshed.empty() || !std::filesystem::equivalent(refreshed, directory, error)) {
        return std::nullopt;
    }
    return zipsearch::applicationDirectory();
}

// The prefectures of the data stood in for (above); none otherwise.
std::vector<zipsearch::Text> dataBesideTheProgram(const std::string& directory) {
    const std::optional<std::string> beside = dataStoodInFor(directory);
    std::vector<zipsearch::Text> names;
    if (!beside) {
        return names;
    }
    try {
        zipsearch::DataSet data(*beside);
        for (const zipsearch::PrefEntry& entry : data.prefectures()) {
            names.push_back(entry.name);
        }
    } catch (const zipsearch::Failure&) {
    }
    return names;
}

// The sources to build from, addresses first.
struct Sources {
    std::vector<SourceData> data;
    std::size_t addressSources = 0;
    std::vector<zipsearch::OldName> oldNames;
};

Sources readSourceFiles(const Request& request) {
    const auto file = [&](std::string_view option) -> const std::string* {
        const auto found = request.sources.find(option);
        return found == request.sources.end() ? nullptr : &found->second;
    };
    Sources sources;
    if (const std::string* path = file("--skk")) {
        sources.data.push_back(readSkkZipcode(*path));
    } else if (const std::string* path = file("--ken-all")) {
        sources.data.push_back(readKenAll(*path));
    }
    sources.addressSources = sources.data.size();
    if (const std::string* path = file("--skk-office")) {
        // Offices' addresses are split at the cities the addresses show.
        static const std::vector<PostalRecord> none;
        const MunicipalitySplitter splitter(sources.addressSources ? sources.data[0].records
                                                                   : none);
        sources.data.push_back(readSkkOffice(*path, splitter));
    } else if (const std::string* path = file("--jigyosyo")) {
        sources.data.push_back(readJigyosyo(*path));
    }
    if (const std::string* path = file("--history")) {
        sources.oldNames = oldNamesFromHistory(*path, sources.data[0]);
    }
    return sources;
}

// A folder zipdata may not write to fails before anything is fetched, not
// after.
void checkWritable(const std::string& directory) {
    if (std::filesystem::exists(directory) && ::access(directory.c_str(), W_OK) != 0) {
        throw std::filesystem::filesystem_error("", directory,
                                                std::error_code(errno, std::generic_category()));
    }
}

// Japan Post's archives, each fetched whole and read as postal data before
// anything is written.
Sources downloadSources(const Request& request) {
    checkWritable(request.directory);
    const ArchiveAddresses archives =
        request.from.empty() ? japanPostArchives() : mirroredArchives(request.from);
    Downloader downloader(::isatty(STDERR_FILENO) == 1);
    const std::string addresses = downloader.fetch(archives.addresses);
    const std::string offices = downloader.fetch(archives.offices);
    Sources sources;
    sources.data.push_back(
        readKenAll(archives.addresses, unpackArchive(archives.addresses, addresses)));
    sources.data.push_back(
        readJigyosyo(archives.offices, unpackArchive(archives.offices, offices)));
    sources.addressSources = 1;
    const std::filesystem::path history =
        std::filesystem::path(zipsearch::applicationDirectory()) / kInstalledHistory;
    if (std::filesystem::exists(history)) {
        sources.oldNames = oldNamesFromHistory(history.string(), sources.data[0]);
    }
    return sources;
}

// The dates of the downloaded data when the data in use in directory are
// of the same dates, kind for kind; none when they differ.
std::optional<std::string> sameDatesInUse(const std::string& directory, const Sources& sources) {
    std::vector<zipsearch::DataSource> inUse = zipsearch::readDataSources(directory);
    if (const std::optional<std::string> beside = dataStoodInFor(directory);
        inUse.empty() && beside) {
        inUse = zipsearch::readDataSources(*beside);
    }
    std::string dates;
    for (std::size_t s = 0; s < sources.data.size(); ++s) {
        const auto kind = s < sources.addressSources ? zipsearch::DataSource::Kind::kAddresses
                                                     : zipsearch::DataSource::Kind::kOffices;
        const std::string& date = sources.data[s].date;
        const bool same = std::any_of(inUse.begin(), inUse.end(), [&](const auto& used) {
            return used.kind == kind && !date.empty() && used.date == date;
        });
        if (!same) {
            return std::nullopt;
        }
        if (dates.find(date) == std::string::npos) {
            dates += (dates.empty() ? "" : ", ") + date;
        }
    }
    return dates;
}

void write(const Request& request, const Sources& sources) {
    std::size_t total = 0;
    const Coverage coverage = request.replaceAll ? Coverage::kReplaceAll : Coverage::kKeepEvery;
    for (const WrittenPrefecture& entry :
         writeDataSet(sources.data, request.directory, coverage,
                      dataBesideTheProgram(request.directory), sources.oldNames)) {
        std::printf("%02d %s %zu\n", entry.prefecture->code,
                    zipsearch::toUtf8(entry.prefecture->name).c_str(), entry.records);
        total += entry.records;
    }
    std::printf("%s\n",
                format(tr("total {1}, written to {2}"), {std::to_string(total), request.directory})
                    .c_str());
    std::string summary;
    for (std::size_t s = 0; s < sources.data.size(); ++s) {
        summary += (s == 0 ? "" : "; ") + describe(s >= sources.addressSources, sources.data[s]);
    }
    std::fprintf(stderr, "zipdata: %s\n", summary.c_str());
}

void build(const Request& request) {
    if (!request.download) {
        write(request, readSourceFiles(request));
        return;
    }
    const Sources sources = downloadSources(request);
    if (const std::optional<std::string> dates = sameDatesInUse(request.directory, sources);
        dates && !request.force) {
        std::printf("%s\n", format(tr("{1} already holds Japan Post's data of {2}: nothing "
                                      "written (--force writes them again)"),
                                   {request.directory, *dates})
                                .c_str());
        return;
    }
    write(request, sources);
}

}  // namespace

int main(int argc, char** argv) {
    Request request;
    try {
        request = parse(std::span<char* const>(argv + 1, argv + argc));
    } catch (const UsageError& error) {
        std::fprintf(stderr, "zipdata: %s\n%s\n", error.what(),
                     tr("Try 'zipdata --help' for more information."));
        return kUsage;
    }
    if (request.help) {
        std::fputs(usage().c_str(), stdout);
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? kWritten : kNotWritten;
    }
    if (request.version) {
        std::printf("zipdata %s\n", zipsearch::kVersion);
        return kWritten;
    }
    try {
        build(request);
    } catch (const std::filesystem::filesystem_error& error) {
        // The library's own wording ("filesystem error: ... [path]") is
        // replaced by the file and the system's reason, in the user's words.
        const std::string what = error.path1().string() + ": " +
                                 zipsearch::messages::reason(error.code().value()) +
                                 permissionHint(error.code().value());
        std::fprintf(stderr, "zipdata: %s\n", what.c_str());
        return kNotWritten;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "zipdata: %s\n", error.what());
        return kNotWritten;
    }
    return kWritten;
}
