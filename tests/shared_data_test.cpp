// One data set read from several threads at once, as the list window's two
// engine threads and a batch's read theirs: every const reader of the
// tables and the address index gives each thread what it gives one alone,
// and engines that share their address indexes answer as one alone does.
// Built with ThreadSanitizer by the test command, which then reports any
// write a reader makes.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "address/address_index.h"
#include "address/address_match.h"
#include "address/folded_search.h"
#include "engine/address_list.h"
#include "engine/engine.h"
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

void writeNagano(TempDir& dir) {
    dir.writeCp932("pref.txt", "長野県,20nagano,5\r\n");
    dir.writeCp932("20nagano.txt",
                   "3800801,長野県,長野市,箱清水\r\n"
                   "3800802,長野県,長野市,上松\r\n"
                   "3800000,長野県,長野市,\r\n"
                   "3900000,長野県,松本市,\r\n"
                   "3900811,長野県,松本市,中央\r\n");
}

TEST(SharedData, SeveralThreadsReadOneDataSetAsOneThreadDoes) {
    TempDir dir;
    writeNagano(dir);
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

class FailureText : public engine::FailureSink {
public:
    void failed(const Failure& failure) override { text += toUtf8(failure.description()); }
    std::string text;
};

// Every line's code, status and rest, as one text to compare.
std::string answerLines(engine::Engine& engine, std::span<const TextView> lines) {
    std::string seen;
    FailureText failure;
    for (const TextView line : lines) {
        const std::optional<engine::RecordMatch> match = engine::matchLine(engine, line, failure);
        seen += match ? match->code + engine::statusName(match->status) + match->rest + "|"
                      : failure.text;
    }
    return seen;
}

// The lines that name their prefecture build its index; the one that names
// none replaces it with the country's while another thread may still read
// the prefecture's.
TEST(SharedData, EnginesSharingTheirIndexesAnswerAsOneAloneDoes) {
    TempDir dir;
    writeNagano(dir);
    const TextView lines[] = {U"長野県長野市箱清水1-2-3", U"長野県松本市中央", U"長野市上松一丁目",
                              U"松本市", U"長野県長野市上松"};
    engine::Engine alone(dir.string(), engine::Engine::Queries::kManyAddressLines);
    const std::string expected = answerLines(alone, lines);
    ASSERT_NE(expected.find("380-0801decided"), std::string::npos) << expected;

    for (int round = 0; round < 10; ++round) {
        auto indexes = std::make_shared<engine::AddressIndexes>();
        constexpr int kThreads = 2;
        std::vector<std::string> seen(kThreads);
        {
            std::vector<std::jthread> threads;
            for (int t = 0; t < kThreads; ++t) {
                threads.emplace_back([&, t] {
                    engine::Engine engine(dir.string(), indexes);
                    seen[t] = answerLines(engine, lines);
                });
            }
        }
        for (const std::string& thread : seen) {
            EXPECT_EQ(thread, expected);
        }
    }
}

}  // namespace
}  // namespace zipsearch
