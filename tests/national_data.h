#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "lookup/data_set.h"
#include "lookup/found_records.h"
#include "lookup/numbers_after_names.h"
#include "runtime/text.h"

namespace zipsearch::testing {

// The national data the build wrote beside the programs; the tests of the
// whole country skip where there are none.
class NationalData : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(std::filesystem::path(ZIPSEARCH_NATIONAL_DATA) / "pref.txt")) {
            GTEST_SKIP() << "no national data beside the programs";
        }
    }

    DataSet data{ZIPSEARCH_NATIONAL_DATA};
};

// (prefecture, municipality, town area's name) → its codes, for every town
// area of the data (its name without Japan Post's note in brackets; empty
// for a house number right after the municipality's name).
using TownAreaCodes =
    std::map<std::tuple<std::string, std::string, std::string>, std::set<std::string>>;

inline TownAreaCodes townAreaCodes(DataSet& data) {
    // 岡谷市の次に番地がくる場合 is written 岡谷市1-2-3; 大島町の次に番地がくる場合
    // (西海市), 西海市大島町1-2-3.
    std::map<std::tuple<std::string, std::string, std::string>, std::string> followed;
    for (const NumberAfterName& entry : readNumbersAfterNames(data.directory())) {
        followed[{toUtf8(entry.prefecture), toUtf8(entry.municipality), toUtf8(entry.zip)}] =
            entry.municipality.ends_with(entry.name) ? std::string() : toUtf8(entry.name);
    }
    TownAreaCodes towns;
    for (std::size_t slot = 0; slot < data.prefectures().size(); ++slot) {
        const FoundRecords table = data.records(slot).decodeAll();
        for (std::size_t i = 0; i < table.size(); ++i) {
            const ZipRecord record = table[i];
            std::tuple key{toUtf8(record.addr1), toUtf8(record.addr2), std::string()};
            if (record.addr3.empty()) {
                const auto follows =
                    followed.find({std::get<0>(key), std::get<1>(key), toUtf8(record.zip)});
                if (follows == followed.end()) {
                    continue;
                }
                std::get<2>(key) = follows->second;
            } else if (record.addr3.find(u'【') != FileTextView::npos) {
                continue;
            } else {
                std::get<2>(key) = toUtf8(record.addr3.substr(0, record.addr3.find(u'（')));
            }
            towns[key].insert(toUtf8(record.zip));
        }
    }
    return towns;
}

}  // namespace zipsearch::testing
