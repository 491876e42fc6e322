// Refreshing the data beside the programs while they search: a search sees
// the set before or after a refresh, whole; a refresh killed at any moment
// leaves a whole set; two refreshes at once never interleave.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "lookup/data_set.h"
#include "tests/test_support.h"
#include "tools/zipdata/data_set_writer.h"
#include "window/lookup_run.h"

namespace zipsearch::zipdata {
namespace {

using zipsearch::testing::RecordingPresenter;
using zipsearch::testing::TempDir;

PostalRecord record(const char32_t* zip, const char32_t* prefecture, const char32_t* town) {
    return {zip, prefecture, U"市", town, {}, 1};
}

// Two sets whose counts differ, so that a data file read under the other
// set's index fails.
const std::vector<PostalRecord> kSetA = {
    record(U"0600001", U"北海道", U"一"), record(U"0600002", U"北海道", U"二"),
    record(U"0600003", U"北海道", U"三"), record(U"3800001", U"長野県", U"一"),
    record(U"3800002", U"長野県", U"二")};
const std::vector<PostalRecord> kSetB = {
    record(U"0600001", U"北海道", U"一"), record(U"0600002", U"北海道", U"二"),
    record(U"0600003", U"北海道", U"三"), record(U"0600004", U"北海道", U"四"),
    record(U"0600005", U"北海道", U"五"), record(U"3800001", U"長野県", U"一")};

void refresh(const TempDir& dir, const std::vector<PostalRecord>& records) {
    const SourceData sources[] = {{"set", records, {}}};
    writeDataSet(sources, dir.string());
}

// Runs body in a child process; its pid.
template <typename Body>
pid_t inChild(Body body) {
    const pid_t pid = fork();
    if (pid == 0) {
        try {
            body();
        } catch (...) {
            _exit(1);
        }
        _exit(0);
    }
    return pid;
}

int exitCode(pid_t child) {
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// "北海道 N, 長野県 M" from the folder's index and files, checking that every
// entry's file holds exactly its Count records.
std::string wholeSet(const TempDir& dir) {
    DataSet data(dir.string());
    std::string counts;
    for (std::size_t slot = 0; slot < data.prefectures().size(); ++slot) {
        const PrefEntry& entry = data.prefectures()[slot];
        const ZipTable& table = data.records(slot);
        EXPECT_EQ(toUtf8(entry.count), std::to_string(table.size())) << toUtf8(entry.fileStem);
        counts += toUtf8(entry.name) + " " + std::to_string(table.size()) + " ";
    }
    return counts;
}

const std::string kCountsA = "北海道 3 長野県 2 ";
const std::string kCountsB = "北海道 5 長野県 1 ";

TEST(Refresh, SearchesDuringBackToBackRefreshesNeverFail) {
    TempDir dir;
    refresh(dir, kSetA);
    const pid_t refresher = inChild([&] {
        for (int i = 0; i < 40; ++i) {
            refresh(dir, i % 2 ? kSetA : kSetB);
        }
    });
    int searches = 0;
    int status = 0;
    while (waitpid(refresher, &status, WNOHANG) == 0) {
        RecordingPresenter search("北海道", "");
        const LookupOutcome outcome = search.run(dir.string());
        ASSERT_EQ(outcome, LookupOutcome::kFound) << search.events.back();
        ++searches;
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_GT(searches, 0);
}

std::vector<std::string> namesIn(const TempDir& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Ages a generation's files, as if it came in long ago.
void age(const TempDir& dir, const std::string& mark) {
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        if (entry.path().stem().string().ends_with(mark)) {
            std::filesystem::last_write_time(entry.path(),
                                             entry.last_write_time() - std::chrono::minutes(1));
        }
    }
}

TEST(Refresh, KeepsThePreviousGenerationAndRemovesOlderOnesInTime) {
    TempDir dir;
    for (int i = 0; i < 3; ++i) {
        refresh(dir, kSetA);
    }
    // g2 came in a moment ago: a search may still hold g1's index.
    EXPECT_EQ(namesIn(dir).size(), 9u);
    age(dir, "-g3");
    refresh(dir, kSetA);
    EXPECT_EQ(namesIn(dir), (std::vector<std::string>{
                                ".zipdata.lock", "01hokkaido-g3.txt", "01hokkaido-g4.txt",
                                "20nagano-g3.txt", "20nagano-g4.txt", "pref.txt", "sources.txt"}));
}

TEST(Refresh, AKilledRefreshLeavesAWholeSet) {
    TempDir dir;
    refresh(dir, kSetA);
    const auto start = std::chrono::steady_clock::now();
    refresh(dir, kSetB);
    const auto oneRefresh = std::chrono::steady_clock::now() - start;
    std::mt19937 random(12345);
    std::uniform_int_distribution<long> moment(
        0, std::chrono::duration_cast<std::chrono::microseconds>(oneRefresh).count() * 3 / 2);
    for (int i = 0; i < 30; ++i) {
        const pid_t refresher = inChild([&] { refresh(dir, i % 2 ? kSetA : kSetB); });
        usleep(static_cast<useconds_t>(moment(random)));
        kill(refresher, SIGKILL);
        waitpid(refresher, nullptr, 0);
        const std::string counts = wholeSet(dir);
        EXPECT_TRUE(counts == kCountsA || counts == kCountsB) << counts;
    }
    refresh(dir, kSetA);  // the work folders of the killed ones go
    EXPECT_EQ(wholeSet(dir), kCountsA);
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        EXPECT_FALSE(entry.is_directory()) << entry.path();
    }
}

TEST(Refresh, TwoRefreshesAtOnceNeverInterleave) {
    TempDir dir;
    for (int round = 0; round < 5; ++round) {
        const pid_t first = inChild([&] { refresh(dir, kSetA); });
        const pid_t second = inChild([&] { refresh(dir, kSetB); });
        EXPECT_EQ(exitCode(first), 0);
        EXPECT_EQ(exitCode(second), 0);
        const std::string counts = wholeSet(dir);
        EXPECT_TRUE(counts == kCountsA || counts == kCountsB) << counts;
    }
}

// A command line batch answering queries as they come, through pipes.
class BatchProcess {
public:
    // addresses: one address line a query (--batch --address).
    BatchProcess(const std::string& dataDirectory, bool addresses) {
        int toChild[2];
        int fromChild[2];
        // Closed on exec: a second batch must not hold this one's input open.
        EXPECT_EQ(pipe2(toChild, O_CLOEXEC), 0);
        EXPECT_EQ(pipe2(fromChild, O_CLOEXEC), 0);
        pid_ = fork();
        if (pid_ == 0) {
            dup2(toChild[0], STDIN_FILENO);
            dup2(fromChild[1], STDOUT_FILENO);
            for (const int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]}) {
                close(fd);
            }
            const char* const address = addresses ? "--address" : nullptr;
            execl(ZIPSEARCH_CLI, ZIPSEARCH_CLI, "--data", dataDirectory.c_str(), "--batch",
                  "--line-buffered", address, static_cast<char*>(nullptr));
            _exit(127);
        }
        close(toChild[0]);
        close(fromChild[1]);
        queries_ = fdopen(toChild[1], "w");
        answers_ = fdopen(fromChild[0], "r");
    }
    ~BatchProcess() {
        if (queries_ != nullptr) {
            fclose(queries_);
        }
        fclose(answers_);
        exitCode(pid_);
    }

    // Asks one query and reads its first answer line; empty when none
    // comes within a few seconds.
    std::string ask(const std::string& query) {
        fputs((query + "\n").c_str(), queries_);
        fflush(queries_);
        pollfd answer{fileno(answers_), POLLIN, 0};
        char line[256] = {};
        if (poll(&answer, 1, 5000) != 1 || fgets(line, sizeof line, answers_) == nullptr) {
            return "";
        }
        return line;
    }

    // Ends the input; the exit status.
    int finish() {
        fclose(queries_);
        queries_ = nullptr;
        return exitCode(pid_);
    }

private:
    pid_t pid_;
    FILE* queries_;
    FILE* answers_;
};

// A long batch answers from the set it started on, whole, even after the
// refreshes that follow have removed that set's files: of queries, and of
// address lines, whose index reads each prefecture when a line first names
// it.
TEST(Refresh, ALongBatchKeepsTheSetItStartedOn) {
    TempDir dir;
    refresh(dir, kSetA);
    BatchProcess batch(dir.string(), false);
    BatchProcess addresses(dir.string(), true);
    EXPECT_EQ(batch.ask("北海道\t三"), "1\t〒060-0003 住所 : 北海道市三\n");
    EXPECT_EQ(addresses.ask("北海道市三"), "1\t〒060-0003 住所 : 北海道市三\n");

    refresh(dir, kSetB);
    std::this_thread::sleep_for(std::chrono::seconds(11));  // past the previous one's grace
    refresh(dir, kSetB);
    ASSERT_FALSE(std::filesystem::exists(dir.path() / "20nagano-g1.txt"));

    EXPECT_EQ(batch.ask("長野県\t二"), "2\t〒380-0002 住所 : 長野県市二\n");
    EXPECT_EQ(batch.finish(), 0);
    EXPECT_EQ(addresses.ask("長野県市二"), "2\t〒380-0002 住所 : 長野県市二\n");
    EXPECT_EQ(addresses.finish(), 0);
}

}  // namespace
}  // namespace zipsearch::zipdata
