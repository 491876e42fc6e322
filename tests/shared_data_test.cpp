// One data set read from several threads at once, as the list window's two
// engine threads and a batch's read theirs: every const reader of the
// tables and the address index gives each thread what it gives one alone.
// Built with ThreadSanitizer by the test command, which then reports any
// write a reader makes.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "address/address_index.h"
#include "address/address_match.h"
#include "address/folded_search.h"
#include "lookup/data_set.h"
#include "lookup/matching.h"
#include "tests/test_support.h"

namespace zipsearch {
namespace {

using testing::TempDir;

// Everything a thread reads, as one text to compare.
std::string readEverything(const ZipTable& table, const address::AddressIndex& index) {
    std::string seen;
    const auto add = [&seen](const FoundRecords& records) {
        for (const ZipRecord& record : records) {
            seen += toUtf8(record.zip) + toUtf8(record.addr3) + ";";
        }
        seen += "|";
    };
    add(table.decodeAll());
    add(findMatches(table, U"長野市"));
    add(findByCode(table, u"380"));
    add(address::findFolded(table, U"ﾊｺｼﾐｽﾞ"));
    add(address::findFolded(table, U"上松"));
    for (const TextView line : {U"長野県長野市箱清水1-2-3", U"長野市上松一丁目", U"松本市"}) {
        const address::AddressMatch match = address::matchAddress(index, line);
        for (const address::Candidate& candidate : match.candidates) {
            address::AddressIndex::ZipText zip;
            seen += toUtf8(index.record(candidate.record, zip).zip) + ",";
        }
        seen += std::to_string(match.rest) + "|";
    }
    return seen;
}

TEST(SharedData, SeveralThreadsReadOneDataSetAsOneThreadDoes) {
    TempDir dir;
    dir.writeCp932("pref.txt", "長野県,20nagano,5\r\n");
    dir.writeCp932("20nagano.txt",
                   "3800801,長野県,長野市,箱清水\r\n"
                   "3800802,長野県,長野市,上松\r\n"
                   "3800000,長野県,長野市,\r\n"
                   "3900000,長野県,松本市,\r\n"
                   "3900811,長野県,松本市,中央\r\n");
    DataSet data(dir.string(), DataSet::Tables::kKeepAll);
    const ZipTable& table = data.records(0);
    const address::AddressIndex index(data);
    const std::string alone = readEverything(table, index);
    ASSERT_NE(alone.find("3800801"), std::string::npos);

    constexpr int kThreads = 4;
    std::vector<std::string> seen(kThreads);
    {
        std::vector<std::jthread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&, t] {
                for (int round = 0; round < 20; ++round) {
                    seen[t] = readEverything(table, index);
                }
            });
        }
    }
    for (const std::string& thread : seen) {
        EXPECT_EQ(thread, alone);
    }
}

}  // namespace
}  // namespace zipsearch
