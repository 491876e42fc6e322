// zipdata: builds the search's data files from Japan Post's codes.
//
//   zipdata [ADDRESSES] [OFFICES] DIR
//     ADDRESSES  --skk SKK-JISYO.zipcode | --ken-all KEN_ALL.CSV (utf_ken_all.csv,
//                or the .zip archive of either)
//     OFFICES    --skk-office SKK-JISYO.office.zipcode | --jigyosyo JIGYOSYO.CSV
//                (or jigyosyo.zip)
//
// Writes "pref.txt" and one data file for each prefecture into DIR, all or
// nothing, prints how many records each prefecture got, and says on standard
// error which sources the data set was built from, how many records each
// gave, and their dates where they carry one.

#include <cstdio>
#include <exception>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tools/zipdata/data_set_writer.h"
#include "tools/zipdata/jigyosyo_source.h"
#include "tools/zipdata/ken_all_source.h"
#include "tools/zipdata/municipality_splitter.h"
#include "tools/zipdata/skk_source.h"

namespace {

using namespace zipsearch::zipdata;

int usage() {
    std::fputs(
        "usage: zipdata [--skk SKK-JISYO.zipcode | --ken-all KEN_ALL.CSV|ken_all.zip]\n"
        "               [--skk-office SKK-JISYO.office.zipcode | "
        "--jigyosyo JIGYOSYO.CSV|jigyosyo.zip] DIR\n",
        stderr);
    return 2;
}

// "住所 126869件 ← FILE (DATE)"
std::string describe(const char* kind, const SourceData& source) {
    std::string text =
        std::string(kind) + " " + std::to_string(source.records.size()) + "件 ← " + source.path;
    if (!source.date.empty()) {
        text += " (" + source.date + ")";
    }
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    std::map<std::string_view, std::string> options;
    int i = 1;
    for (; i + 1 < argc && std::string_view(argv[i]).starts_with("--"); i += 2) {
        options[argv[i]] = argv[i + 1];
    }
    const auto given = [&](std::string_view option) { return options.contains(option); };
    const bool known =
        options.size() == static_cast<std::size_t>(given("--skk") + given("--ken-all") +
                                                   given("--skk-office") + given("--jigyosyo"));
    if (i + 1 != argc || options.empty() || !known || (given("--skk") && given("--ken-all")) ||
        (given("--skk-office") && given("--jigyosyo"))) {
        return usage();
    }
    const std::string directory = argv[i];
    try {
        std::vector<SourceData> sources;
        if (given("--skk")) {
            sources.push_back(readSkkZipcode(options["--skk"]));
        } else if (given("--ken-all")) {
            sources.push_back(readKenAll(options["--ken-all"]));
        }
        const std::size_t addressSources = sources.size();
        if (given("--skk-office")) {
            // Offices' addresses are split at the cities the addresses show.
            static const std::vector<PostalRecord> none;
            const MunicipalitySplitter splitter(addressSources ? sources[0].records : none);
            sources.push_back(readSkkOffice(options["--skk-office"], splitter));
        } else if (given("--jigyosyo")) {
            sources.push_back(readJigyosyo(options["--jigyosyo"]));
        }

        std::size_t total = 0;
        for (const WrittenPrefecture& entry : writeDataSet(sources, directory)) {
            std::printf("%02d %s %zu件\n", entry.prefecture->code,
                        zipsearch::toUtf8(entry.prefecture->name).c_str(), entry.records);
            total += entry.records;
        }
        std::printf("合計 %zu件 → %s\n", total, directory.c_str());
        std::string summary;
        for (std::size_t s = 0; s < sources.size(); ++s) {
            summary +=
                (s == 0 ? "" : "; ") + describe(s < addressSources ? "住所" : "事業所", sources[s]);
        }
        std::fprintf(stderr, "zipdata: %s\n", summary.c_str());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "zipdata: %s\n", error.what());
        return 1;
    }
    return 0;
}
