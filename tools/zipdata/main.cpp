// zipdata: builds the search's data files from Japan Post's codes.
//
//   zipdata --skk SKK-JISYO.zipcode DIR
//   zipdata --ken-all KEN_ALL.CSV DIR      (or utf_ken_all.csv)
//
// Writes "pref.txt" and one data file for each prefecture into DIR, and
// prints how many records each prefecture got.

#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "tools/zipdata/data_set_writer.h"
#include "tools/zipdata/ken_all_source.h"
#include "tools/zipdata/skk_source.h"

int main(int argc, char** argv) {
    using namespace zipsearch::zipdata;
    if (argc != 4 ||
        (std::string_view(argv[1]) != "--skk" && std::string_view(argv[1]) != "--ken-all")) {
        std::fputs("usage: zipdata (--skk SKK-JISYO.zipcode | --ken-all KEN_ALL.CSV) DIR\n",
                   stderr);
        return 2;
    }
    const std::string source = argv[2];
    const std::string directory = argv[3];
    try {
        const std::vector<PostalRecord> records =
            std::string_view(argv[1]) == "--skk" ? readSkkZipcode(source) : readKenAll(source);
        std::size_t total = 0;
        for (const WrittenPrefecture& entry : writeDataSet(records, source, directory)) {
            std::printf("%02d %s %zu件\n", entry.prefecture->code,
                        zipsearch::toUtf8(entry.prefecture->name).c_str(), entry.records);
            total += entry.records;
        }
        std::printf("合計 %zu件 → %s\n", total, directory.c_str());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "zipdata: %s\n", error.what());
        return 1;
    }
    return 0;
}
