#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/test_support.h"

namespace zipsearch {
namespace {

using testing::TempDir;

struct CliRun {
    int status;
    std::string out;
    std::string err;
};

std::string slurp(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class CliTest : public ::testing::Test {
protected:
    void SetUp() override {
        data.writeCp932("pref.txt", "長野県,20nagano,3\r\n");
        data.writeCp932("20nagano.txt",
                        "3800801,長野県,長野市,箱清水\r\n"
                        "3800802,長野県,長野市,上松\r\n"
                        "3994301,長野県,上伊那郡箕輪町,\r\n");
    }

    // Runs the program with standard output in a file, or in the file named.
    CliRun run(const std::string& program, const std::vector<std::string>& args,
               const std::string& output = {}) {
        std::string command = "'" + program + "'";
        for (const std::string& arg : args) {
            command += " '" + arg + "'";
        }
        command += " >'" + (output.empty() ? (scratch.path() / "out").string() : output) + "' 2>'" +
                   (scratch.path() / "err").string() + "'";
        const int status = std::system(command.c_str());
        return {WEXITSTATUS(status), slurp(scratch.path() / "out"), slurp(scratch.path() / "err")};
    }

    CliRun run(const std::vector<std::string>& args) { return run(ZIPSEARCH_CLI, args); }

    TempDir data;
    TempDir scratch;
};

TEST_F(CliTest, FoundPrintsResultLinesAndExitsZero) {
    const CliRun r = run({"--data", data.string(), "長野県", "長野市"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "〒380-0801 住所 : 長野県長野市箱清水\n〒380-0802 住所 : 長野県長野市上松\n");
    EXPECT_EQ(r.err, "検索結果: 2件のデータが見つかりました。\n");
}

TEST_F(CliTest, NothingFoundExitsOne) {
    const CliRun r = run({"--data", data.string(), "長野県", "東京"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "検索結果: 0件のデータが見つかりました。\n郵便番号検索: 見つかりません。\n");
}

TEST_F(CliTest, FailureAndWrongArgumentsExitTwo) {
    const CliRun failed = run({"--data", data.string(), "東京都", ""});
    EXPECT_EQ(failed.status, 2);
    EXPECT_EQ(failed.err,
              "郵便番号検索: 205\n都道府県名「東京都」に当てはまる都道府県が見つかりません。\n");

    for (const auto& args : std::vector<std::vector<std::string>>{
             {}, {"長野県"}, {"--data"}, {"--data", data.string(), "長野県"}, {"a", "b", "c"}}) {
        const CliRun usage = run(args);
        EXPECT_EQ(usage.status, 2);
        EXPECT_NE(usage.err.find("usage: zipsearch-cli"), std::string::npos);
    }
}

TEST_F(CliTest, AFailedWriteIsAFailure) {
    const CliRun r = run(ZIPSEARCH_CLI, {"--data", data.string(), "長野県", "長野市"}, "/dev/full");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err,
              "検索結果: 2件のデータが見つかりました。\n"
              "zipsearch-cli: 標準出力に書き込めません: No space left on device\n");
}

TEST_F(CliTest, ReadsDataBesideItselfByDefault) {
    const std::filesystem::path copy = data.path() / "zipsearch-cli";
    std::filesystem::copy_file(ZIPSEARCH_CLI, copy);
    const CliRun r = run(copy.string(), {"長野県", "箱清水"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "〒380-0801 住所 : 長野県長野市箱清水\n");
}

}  // namespace
}  // namespace zipsearch
