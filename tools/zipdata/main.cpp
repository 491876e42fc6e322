// zipdata: builds the search's data files from Japan Post's codes.
//
//   zipdata [ADDRESSES] [OFFICES] [--replace-all] DIR
//     ADDRESSES  --skk SKK-JISYO.zipcode | --ken-all KEN_ALL.CSV (utf_ken_all.csv,
//                or the .zip archive of either)
//     OFFICES    --skk-office SKK-JISYO.office.zipcode | --jigyosyo JIGYOSYO.CSV
//                (or jigyosyo.zip)
//
// Writes "pref.txt" and one data file for each prefecture into DIR, all or
// nothing, prints how many records each prefecture got, and says on standard
// error which sources the data set was built from, how many records each
// gave, and their dates where they carry one.

#include <algorithm>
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
#include "lookup/version.h"
#include "messages/messages.h"
#include "runtime/application_directory.h"
#include "runtime/failure.h"
#include "tools/zipdata/data_directory.h"
#include "tools/zipdata/data_set_writer.h"
#include "tools/zipdata/jigyosyo_source.h"
#include "tools/zipdata/ken_all_source.h"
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
        "usage: zipdata [ADDRESSES] [OFFICES] [--replace-all] DIR\n"
        "  ADDRESSES  --ken-all KEN_ALL.CSV|ken_all.zip|utf_ken_all.zip\n"
        "             or --skk SKK-JISYO.zipcode\n"
        "  OFFICES    --jigyosyo JIGYOSYO.CSV|jigyosyo.zip\n"
        "             or --skk-office SKK-JISYO.office.zipcode\n"
        "  --replace-all  replace a data set even where the sources cover fewer\n"
        "                 prefectures than it holds\n"
        "  -h, --help     this help\n"
        "  --version      the version\n"
        "\n"
        "Writes the index pref.txt and one data file for each prefecture into DIR,\n"
        "all or nothing. Exit status: 0 written, 1 not written, 2 wrong arguments.\n");
}

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Request {
    std::map<std::string, std::string, std::less<>> sources;  // option → file
    bool replaceAll = false;
    bool help = false;
    bool version = false;
    std::string directory;
};

constexpr std::string_view kSourceOptions[] = {"--skk", "--ken-all", "--skk-office", "--jigyosyo"};

// Options anywhere, "--name FILE" or "--name=FILE"; "--" ends them.
Request parse(std::span<char* const> arguments) {
    Request request;
    std::vector<std::string> operands;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (optionsEnded || !argument.starts_with("-") || argument == "-") {
            operands.emplace_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        const std::size_t equals = argument.find('=');
        const std::string_view name = argument.substr(0, equals);
        const bool attached = equals != std::string_view::npos;
        if (std::find(std::begin(kSourceOptions), std::end(kSourceOptions), name) !=
            std::end(kSourceOptions)) {
            if (request.sources.contains(name)) {
                throw UsageError(format(tr("{1} given twice"), {name}));
            }
            if (!attached && i + 1 == arguments.size()) {
                throw UsageError(format(tr("{1} needs a file"), {name}));
            }
            request.sources.emplace(name, attached ? argument.substr(equals + 1) : arguments[++i]);
        } else if (attached) {
            throw UsageError(format(tr("unknown option {1}"), {argument}));
        } else if (name == "--replace-all") {
            request.replaceAll = true;
        } else if (name == "--help" || name == "-h") {
            request.help = true;
        } else if (name == "--version") {
            request.version = true;
        } else {
            throw UsageError(format(tr("unknown option {1}"), {argument}));
        }
    }
    if (request.help || request.version) {
        return request;
    }
    for (const auto& [first, second] :
         {std::pair{"--skk", "--ken-all"}, std::pair{"--skk-office", "--jigyosyo"}}) {
        if (request.sources.contains(first) && request.sources.contains(second)) {
            throw UsageError(format(tr("give {1} or {2}, not both"), {first, second}));
        }
    }
    if (request.sources.empty()) {
        throw UsageError(tr("give a source: --ken-all, --jigyosyo, --skk or --skk-office"));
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

// When the folder being refreshed is the installed package's data folder,
// the prefectures of the data beside zipdata, which the programs read until
// that folder holds a set of its own; none otherwise.
std::vector<zipsearch::Text> dataBesideTheProgram(const std::string& directory) {
    const std::string refreshed = zipsearch::refreshedDataDirectory();
    std::error_code error;
    if (refreshed.empty() || !std::filesystem::equivalent(refreshed, directory, error)) {
        return {};
    }
    const std::string beside = zipsearch::applicationDirectory();
    std::vector<zipsearch::Text> names;
    try {
        zipsearch::DataSet data(beside);
        for (const zipsearch::PrefEntry& entry : data.prefectures()) {
            names.push_back(entry.name);
        }
    } catch (const zipsearch::Failure&) {
    }
    return names;
}

void write(const Request& request) {
    const auto file = [&](std::string_view option) -> const std::string* {
        const auto found = request.sources.find(option);
        return found == request.sources.end() ? nullptr : &found->second;
    };
    std::vector<SourceData> sources;
    if (const std::string* path = file("--skk")) {
        sources.push_back(readSkkZipcode(*path));
    } else if (const std::string* path = file("--ken-all")) {
        sources.push_back(readKenAll(*path));
    }
    const std::size_t addressSources = sources.size();
    if (const std::string* path = file("--skk-office")) {
        // Offices' addresses are split at the cities the addresses show.
        static const std::vector<PostalRecord> none;
        const MunicipalitySplitter splitter(addressSources ? sources[0].records : none);
        sources.push_back(readSkkOffice(*path, splitter));
    } else if (const std::string* path = file("--jigyosyo")) {
        sources.push_back(readJigyosyo(*path));
    }

    std::size_t total = 0;
    const Coverage coverage = request.replaceAll ? Coverage::kReplaceAll : Coverage::kKeepEvery;
    for (const WrittenPrefecture& entry : writeDataSet(sources, request.directory, coverage,
                                                       dataBesideTheProgram(request.directory))) {
        std::printf("%02d %s %zu\n", entry.prefecture->code,
                    zipsearch::toUtf8(entry.prefecture->name).c_str(), entry.records);
        total += entry.records;
    }
    std::printf("%s\n",
                format(tr("total {1}, written to {2}"), {std::to_string(total), request.directory})
                    .c_str());
    std::string summary;
    for (std::size_t s = 0; s < sources.size(); ++s) {
        summary += (s == 0 ? "" : "; ") + describe(s >= addressSources, sources[s]);
    }
    std::fprintf(stderr, "zipdata: %s\n", summary.c_str());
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
        write(request);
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
