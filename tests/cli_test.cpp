#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <tuple>

#include "tests/barcode_reading.h"

#include "tests/test_support.h"

namespace zipsearch {
namespace {

using testing::TempDir;

using testing::ProgramRun;
using CliRun = ProgramRun;

// A usage error as Unix tools write one: what is wrong on one line, then a
// line pointing at --help, and not the whole usage.
bool isUsageError(const std::string& err) {
    return err.starts_with("zipsearch-cli: ") &&
           err.ends_with("\nTry 'zipsearch-cli --help' for more information.\n") &&
           std::count(err.begin(), err.end(), '\n') == 2;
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

    CliRun run(const std::string& program, const std::vector<std::string>& args,
               const std::string& output = {}, const std::string& input = {}) {
        return testing::runProgram(program, args, scratch, {output, input, language});
    }

    CliRun run(const std::vector<std::string>& args) { return run(ZIPSEARCH_CLI, args); }

    TempDir data;
    TempDir scratch;
    std::string language;  // LANGUAGE for the program; empty: the locale's, English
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
        EXPECT_TRUE(isUsageError(usage.err)) << usage.err;
    }
}

TEST_F(CliTest, AFailedWriteIsAFailure) {
    const CliRun r = run(ZIPSEARCH_CLI, {"--data", data.string(), "長野県", "長野市"}, "/dev/full");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err,
              "検索結果: 2件のデータが見つかりました。\n"
              "zipsearch-cli: cannot write to standard output: No space left on device\n");
}

// The program's own messages are Japanese where the language is; the
// search's are Japanese always.
TEST_F(CliTest, OwnMessagesInTheUsersLanguage) {
    language = "ja";
    const CliRun usage = run({"--frobnicate"});
    EXPECT_EQ(usage.err,
              "zipsearch-cli: --frobnicate というオプションはありません\n"
              "詳しくは 'zipsearch-cli --help' を見てください。\n");
    EXPECT_EQ(run({"--help"}).out.rfind("使い方: zipsearch-cli", 0), 0u);
    const CliRun full =
        run(ZIPSEARCH_CLI, {"--data", data.string(), "長野県", "長野市"}, "/dev/full");
    EXPECT_NE(full.err.find("zipsearch-cli: 標準出力に書き込めません: "), std::string::npos);
    EXPECT_EQ(run({"--data", data.string(), "東京都", ""}).err,
              "郵便番号検索: 205\n都道府県名「東京都」に当てはまる都道府県が見つかりません。\n");
}

// Two prefectures that share a code, a code shared by several towns, and
// fields that hold a comma, a quote, a tab and a line end.
class CliLookupsTest : public CliTest {
protected:
    void SetUp() override {
        data.writeCp932("pref.txt", "長野県,20nagano,5\r\n岐阜県,21gifu,2\r\n");
        data.writeCp932("20nagano.txt",
                        "3800801,長野県,長野市,箱清水\r\n"
                        "3800801,長野県,長野市,箱清水一丁目\r\n"
                        "3800803,長野県,長野市,\"東町,\"\"角\"\"\"\r\n"
                        "3800804,長野県,長野市,\"西町\t\\二丁目\"\r\n"
                        "3994301,長野県,木曽郡,\"山口\r\n神坂\"\r\n");
        data.writeCp932("21gifu.txt",
                        "3994301,岐阜県,中津川市,山口\r\n"
                        "5000000,岐阜県,岐阜市,\r\n");
    }

    CliRun lookup(const std::vector<std::string>& args) {
        std::vector<std::string> all{"--data", data.string()};
        all.insert(all.end(), args.begin(), args.end());
        return run(all);
    }
};

TEST_F(CliLookupsTest, CodeToAddressInIndexOrderThenFileOrder) {
    for (const char* code : {"3800801", "380-0801", "〒３８０－０８０１"}) {
        const CliRun r = lookup({"--code", code});
        EXPECT_EQ(r.status, 0) << code;
        EXPECT_EQ(r.out,
                  "〒380-0801 住所 : 長野県長野市箱清水\n"
                  "〒380-0801 住所 : 長野県長野市箱清水一丁目\n")
            << code;
        EXPECT_EQ(r.err, "検索結果: 2件のデータが見つかりました。\n");
    }
    const CliRun both = lookup({"--code", "399-4301"});
    EXPECT_EQ(both.out,
              "〒399-4301 住所 : 長野県木曽郡山口\\r\\n神坂\n"
              "〒399-4301 住所 : 岐阜県中津川市山口\n");
    EXPECT_EQ(lookup({"--code", "380"}).out.size(), lookup({"--code", "3800"}).out.size());

    const CliRun none = lookup({"--code", "1000001"});
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.err,
              "検索結果: 0件のデータが見つかりました。\n郵便番号検索: 見つかりません。\n");

    for (const char* bad : {"38", "38008011", "380-", "abc", "３８０ーー０８０１"}) {
        const CliRun r = lookup({"--code", bad});
        EXPECT_EQ(r.status, 2) << bad;
        EXPECT_NE(r.err.find("a postal code is 3 to 7 digits"), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

TEST_F(CliLookupsTest, TheWholeCountryInIndexOrder) {
    const CliRun r = lookup({"--all", "山口"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out,
              "〒399-4301 住所 : 長野県木曽郡山口\\r\\n神坂\n"
              "〒399-4301 住所 : 岐阜県中津川市山口\n");
    EXPECT_EQ(lookup({"--all", "大阪"}).status, 1);
}

TEST_F(CliLookupsTest, TsvHoldsEveryFieldExactlyInItsColumn) {
    const CliRun r = lookup({"--format=tsv", "長野県", "町"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out,
              "3800803\t長野県\t長野市\t東町,\"角\"\n"
              "3800804\t長野県\t長野市\t西町\\t\\\\二丁目\n");
    EXPECT_EQ(lookup({"--format", "tsv", "--code", "3994301"}).out,
              "3994301\t長野県\t木曽郡\t山口\\r\\n神坂\n"
              "3994301\t岐阜県\t中津川市\t山口\n");
}

TEST_F(CliLookupsTest, BatchAnswersEachQueryUnderItsLineNumber) {
    const std::filesystem::path queries = scratch.path() / "queries.txt";
    std::ofstream(queries) << "長野県\t箱清水\n"     // 1: found
                              "3994301\r\n"          // 2: two prefectures
                              "\n"                   // 3: blank, skipped
                              "東京都\t銀座\n"       // 4: no such prefecture
                              "岐阜県\t銀座\n"       // 5: nothing found
                              "38\n"                 // 6: not a code
                              "\xff\tx\n"            // 7: not UTF-8
                              "〒５００－００００";  // 8: last line, no line end
    const CliRun r = lookup({"--batch", "--format=tsv", queries.string()});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out,
              "1\t3800801\t長野県\t長野市\t箱清水\n"
              "1\t3800801\t長野県\t長野市\t箱清水一丁目\n"
              "2\t3994301\t長野県\t木曽郡\t山口\\r\\n神坂\n"
              "2\t3994301\t岐阜県\t中津川市\t山口\n"
              "8\t5000000\t岐阜県\t岐阜市\t\n");
    EXPECT_NE(r.err.find("line 4 \"東京都\\t銀座\": 205 都道府県名「東京都」"), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("line 6 \"38\": neither"), std::string::npos) << r.err;
    // The input is UTF-8 (its first line says so): a line that is not is
    // named as not UTF-8.
    EXPECT_NE(r.err.find("line 7 \"\\xFF\\tx\": not valid UTF-8"), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 3) << r.err;

    std::ofstream(queries) << "長野県\t箱清水\n岐阜県\t銀座\n";
    EXPECT_EQ(lookup({"--batch", queries.string()}).status, 1);
    std::ofstream(queries) << "長野県\t箱清水\n";
    const CliRun found =
        run(ZIPSEARCH_CLI, {"--data", data.string(), "--batch", "-"}, {}, queries.string());
    EXPECT_EQ(found.status, 0);
    EXPECT_EQ(found.out,
              "1\t〒380-0801 住所 : 長野県長野市箱清水\n"
              "1\t〒380-0801 住所 : 長野県長野市箱清水一丁目\n");
}

TEST_F(CliLookupsTest, HelpVersionAndUsageErrors) {
    const CliRun help = lookup({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("usage: zipsearch-cli", 0), 0u);
    EXPECT_EQ(help.err, "");

    const CliRun version = lookup({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "zipsearch-cli " ZIPSEARCH_VERSION "\n");

    for (const auto& args : std::vector<std::vector<std::string>>{{"--frobnicate", "長野県", "x"},
                                                                  {"--code"},
                                                                  {"--all"},
                                                                  {"--code", "380", "extra"},
                                                                  {"--code", "380", "--all", "x"},
                                                                  {"--format=csv", "長野県", "x"},
                                                                  {"--batch", "a", "b"},
                                                                  {"長野県", "\xff"}}) {
        const CliRun r = lookup(args);
        EXPECT_EQ(r.status, 2) << args.front();
        EXPECT_TRUE(isUsageError(r.err)) << r.err;
        EXPECT_EQ(r.out, "");
    }
    EXPECT_NE(lookup({"長野県", "\xff"}).err.find("not valid UTF-8"), std::string::npos);
    // Options that mean nothing together are named, not silently dropped.
    const struct {
        std::vector<std::string> args;
        const char* message;
    } named[] = {
        {{"--fold", "--code", "380-0801"}, "--fold and --code do not go together"},
        {{"--fold", "--address", "長野県長野市箱清水"}, "--fold and --address do not go together"},
        {{"--batch", "--address", "--fold"}, "--fold and --batch --address do not go together"},
        {{"--data-info", "--fold"}, "--fold and --data-info do not go together"},
        {{"--encoding=cp932", "--code", "380"}, "--encoding and --code do not go together"},
        {{"--line-buffered", "長野県", "x"},
         "--line-buffered and PREFECTURE KEYWORD do not go together"},
        {{"--batch", "--address", "--csv-column=2", "--format=tsv"},
         "--format and --csv-column do not go together"},
        {{"--line-buffered", "--address", "長野県長野市箱清水"},
         "--line-buffered and --address do not go together"},
        {{"--data-info", "--format=tsv"}, "--format and --data-info do not go together"},
        {{"--batch", "--address", "--csv-header"}, "--csv-header goes with --csv-column\n"},
    };
    for (const auto& c : named) {
        const CliRun r = lookup(c.args);
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_TRUE(isUsageError(r.err)) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    // "--" lets a keyword begin with "-".
    EXPECT_EQ(lookup({"--", "長野県", "-x"}).status, 1);
}

// Options as GNU tools take them: anywhere among the operands, with their
// value after "=" or in the next argument.
TEST_F(CliLookupsTest, OptionsAnywhereAndInEitherForm) {
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"--data", data.string(), "長野県", "箱清水", "--format=tsv"},
             {"長野県", "--format", "tsv", "箱清水", "--data=" + data.string()},
             {"--data=" + data.string(), "--code=380-0801", "--format=tsv"},
             {"--code", "〒 380ー0801", "--data", data.string(), "--format=tsv"}}) {
        const CliRun r = run(args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out,
                  "3800801\t長野県\t長野市\t箱清水\n"
                  "3800801\t長野県\t長野市\t箱清水一丁目\n");
    }
    EXPECT_EQ(run({"-h"}).out, run({"--help"}).out);
    for (const auto& args :
         std::vector<std::vector<std::string>>{{"--data", "", "長野県", "箱清水"},
                                               {"--data=", "長野県", "箱清水"},
                                               {"--all=箱清水"},
                                               {"--code"}}) {
        const CliRun r = run(args);
        EXPECT_EQ(r.status, 2) << args.front();
        EXPECT_TRUE(isUsageError(r.err)) << r.err;
    }
}

// A batch input that cannot be read is a failure, never an empty input.
TEST_F(CliLookupsTest, UnreadableBatchInputFails) {
    const std::string program = std::string("LC_ALL=C.UTF-8 '") + ZIPSEARCH_CLI + "' --data '" +
                                data.string() + "' --batch";
    const std::string folder = "'" + scratch.string() + "'";
    for (const std::string& command :
         {program + " " + folder, program + " < " + folder, program + " <&-"}) {
        const std::string err = (scratch.path() / "err").string();
        const int status = std::system((command + " >/dev/null 2>'" + err + "'").c_str());
        EXPECT_EQ(WEXITSTATUS(status), 2) << command;
        EXPECT_NE(testing::readBytes(err).find("cannot read"), std::string::npos)
            << command << testing::readBytes(err);
    }
}

// Each failing batch line: one message on one line, naming the line and
// showing its text; a failure before any line names none.
TEST_F(CliLookupsTest, BatchMessagesNameTheLineAndShowIt) {
    const std::filesystem::path queries = scratch.path() / "queries.txt";
    std::ofstream(queries) << "長野県\t箱清水\tx\n";
    const CliRun tabs = lookup({"--batch", queries.string()});
    EXPECT_EQ(tabs.status, 2);
    EXPECT_EQ(tabs.err,
              "zipsearch-cli: line 1 \"長野県\\t箱清水\\tx\": more than one tab: a query is "
              "PREFECTURE<TAB>KEYWORD or a code\n");

    std::filesystem::remove(data.path() / "pref.txt");
    const CliRun noIndex = lookup({"--batch", queries.string()});
    EXPECT_EQ(noIndex.status, 2);
    EXPECT_EQ(noIndex.err,
              "zipsearch-cli: 101 ファイル「" + data.string() + "/pref.txt」が見つかりません。\n");
}

// Whole address lines: the candidates in the usual forms, and in tsv how
// far the line matched and what named no place.
TEST_F(CliLookupsTest, AddressLinesAloneAndInABatch) {
    const CliRun one = lookup({"--address", "長野県長野市箱清水１－２－３ ビル\t101"});
    EXPECT_EQ(one.status, 0);
    EXPECT_EQ(one.out, "〒380-0801 住所 : 長野県長野市箱清水\n");
    EXPECT_EQ(one.err, "検索結果: 1件のデータが見つかりました。\n");
    EXPECT_EQ(lookup({"--format=tsv", "--address", "長野市箱清水１－２－３ ビル\t101"}).out,
              "3800801\t長野県\t長野市\t箱清水\ttown\t１－２－３ ビル\\t101\tdecided\n");
    EXPECT_EQ(lookup({"--address", "火星県どこか"}).status, 1);

    const std::filesystem::path lines = scratch.path() / "addresses.txt";
    std::ofstream(lines) << "長野県長野市箱清水1-2-3\n"
                            "\n"
                            "岐阜県中津川市山口1\n"
                            "火星県どこか\n";
    const CliRun batch = lookup({"--batch", "--address", "--format=tsv", lines.string()});
    EXPECT_EQ(batch.status, 1);
    // Every line that asked gets a row, the one that found nothing too.
    EXPECT_EQ(batch.out,
              "1\t3800801\t長野県\t長野市\t箱清水\ttown\t1-2-3\tdecided\n"
              "3\t3994301\t岐阜県\t中津川市\t山口\ttown\t1\tdecided\n"
              "4\t\t\t\t\t\t\tnot-found\n");
    EXPECT_EQ(lookup({"--batch", "--address", lines.string()}).out,
              "1\t〒380-0801 住所 : 長野県長野市箱清水\n"
              "3\t〒399-4301 住所 : 岐阜県中津川市山口\n"
              "4\t\n");
    EXPECT_EQ(batch.err, "");

    std::ofstream(lines) << "長野県長野市箱清水1-2-3\n\xff\n";
    const CliRun bad = lookup({"--batch", "--address", lines.string()});
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.out, "1\t〒380-0801 住所 : 長野県長野市箱清水\n");
    EXPECT_EQ(bad.err, "zipsearch-cli: line 2 \"\\xFF\": not valid UTF-8\n");
    std::ofstream(lines) << "\xff\n";
    EXPECT_EQ(lookup({"--batch", "--address", lines.string()}).err,
              "zipsearch-cli: line 1 \"\\xFF\": neither UTF-8 nor Shift_JIS (CP932)\n");

    EXPECT_TRUE(isUsageError(lookup({"--address", "--code", "380"}).err));
}

// A list as a spreadsheet saves it comes back byte for byte, each record
// with the code, the number of candidate codes and the status added, in the
// list's own encoding and line ends.
TEST_F(CliLookupsTest, AddressListsComeBackWithTheirCodes) {
    const std::string list =
        "名前,住所,備考\r\n"
        "山田,\"長野県長野市箱清水1-2-3\",\"a, \"\"b\"\"\"\r\n"
        "\"鈴木, 一郎\",岐阜県中津川市山口1,\"二行\r\nの備考\"\r\n"
        "短い\r\n"
        "佐藤,火星県どこか,\r\n"
        "田中,長野県長野市箱清水一丁目,x";
    const std::string annotated =
        "名前,住所,備考,郵便番号,候補数,状態\r\n"
        "山田,\"長野県長野市箱清水1-2-3\",\"a, \"\"b\"\"\",380-0801,1,決定\r\n"
        "\"鈴木, 一郎\",岐阜県中津川市山口1,\"二行\r\nの備考\",399-4301,1,決定\r\n"
        "短い,,,,0,該当なし\r\n"
        "佐藤,火星県どこか,,,0,該当なし\r\n"
        "田中,長野県長野市箱清水一丁目,x,380-0801,1,決定";
    struct Case {
        const char* name;
        std::string input;
        std::string output;
        std::vector<std::string> options;
    } cases[] = {
        {"utf-8 with a byte-order mark", "\xEF\xBB\xBF" + list, "\xEF\xBB\xBF" + annotated, {}},
        {"cp932", testing::toCp932(list), testing::toCp932(annotated), {}},
        {"cp932 told", testing::toCp932(list), testing::toCp932(annotated), {"--encoding=cp932"}},
        {"lf",
         "名前,住所\n山田,長野市箱清水\n",
         "名前,住所,郵便番号,候補数,状態\n山田,長野市箱清水,380-0801,1,決定\n",
         {}},
        {"lone cr, as old Mac programs end lines",
         "名前,住所\r山田,長野市箱清水\r",
         "名前,住所,郵便番号,候補数,状態\r山田,長野市箱清水,380-0801,1,決定\r",
         {}},
        {"blank lines stay blank and count for nothing",
         "名前,住所\r\n\r\n山田,長野市箱清水\r\n\r\n",
         "名前,住所,郵便番号,候補数,状態\r\n\r\n山田,長野市箱清水,380-0801,1,決定\r\n\r\n",
         {}},
    };
    const std::filesystem::path file = scratch.path() / "list.csv";
    for (const Case& c : cases) {
        std::ofstream(file, std::ios::binary) << c.input;
        std::vector<std::string> args{"--batch", "--address", "--csv-column=2", "--csv-header"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back(file.string());
        const CliRun r = lookup(args);
        EXPECT_EQ(r.out, c.output) << c.name;
        EXPECT_EQ(r.status, c.output.find(",0,") != std::string::npos ? 1 : 0) << c.name;
    }
    std::ofstream(file, std::ios::binary) << list;
    const CliRun r =
        lookup({"--batch", "--address", "--csv-column", "2", "--csv-header", file.string()});
    EXPECT_EQ(
        r.err,
        "zipsearch-cli: line 5: 1 fields, where the address needs 2\n"
        "zipsearch-cli: 5 records: 3 decided, 0 ambiguous, 0 municipality only, 2 not found, 0 "
        "code differs, 0 corrected, 0 old names; read as UTF-8, as its bytes showed (--encoding to "
        "choose)\n");
    // Told, the encoding is not said; guessed from bytes of code page 932,
    // it is.
    std::ofstream(file, std::ios::binary) << testing::toCp932(list);
    EXPECT_EQ(lookup({"--batch", "--address", "--csv-column=2", "--encoding=cp932", file.string()})
                  .err.find("read as"),
              std::string::npos);
    EXPECT_TRUE(
        lookup({"--batch", "--address", "--csv-column=2", file.string()})
            .err.ends_with("; read as Shift_JIS (CP932), as its bytes showed (--encoding to "
                           "choose)\n"));
    EXPECT_EQ(lookup({"--batch", "--address", "--csv-column=2", (scratch.path() / "none").string()})
                  .status,
              2);
    EXPECT_TRUE(isUsageError(lookup({"--batch", "--csv-column=2", file.string()}).err));
}

// A list's own code column (--code-column) is checked, not added to: an
// empty cell takes a decided code only, a differing code or a cell that is
// no code is flagged with the code found beside it.
TEST_F(CliLookupsTest, AListsOwnCodeColumnIsChecked) {
    const std::filesystem::path file = scratch.path() / "codes.csv";
    std::ofstream(file, std::ios::binary) << "名前,住所,郵便番号\n"
                                             "山田,長野県長野市箱清水1-2,\n"
                                             "鈴木,長野県長野市箱清水1-2,380−0801\n"
                                             "佐藤,長野県長野市箱清水1-2,未定\n"
                                             "田中,長野県長野市,\n";
    const CliRun r = lookup({"--batch", "--address", "--csv-column=2", "--csv-header",
                             "--code-column=3", file.string()});
    EXPECT_EQ(r.out,
              "名前,住所,郵便番号,見つかった郵便番号,候補数,状態\n"
              "山田,長野県長野市箱清水1-2,380-0801,,1,決定\n"
              "鈴木,長野県長野市箱清水1-2,380−0801,,1,決定\n"
              "佐藤,長野県長野市箱清水1-2,未定,380-0801,1,郵便番号相違\n"
              "田中,長野県長野市,,,0,該当なし\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(
        isUsageError(lookup({"--batch", "--address", "--code-column=3", file.string()}).err));
    EXPECT_TRUE(isUsageError(
        lookup({"--batch", "--address", "--csv-column=2", "--code-column=0", file.string()}).err));
}

// An office's own code is read from the column the header names as the
// company's, as the list window reads it, where --name-column names none;
// a list without a header, or with no such column, reads the town area's.
TEST_F(CliTest, AListsCompanyColumnIsTakenFromItsHeader) {
    data.writeCp932("pref.txt", "愛知県,23aichi,2\r\n");
    data.writeCp932("23aichi.txt",
                    "4710826,愛知県,豊田市,トヨタ町\r\n"
                    "4718571,愛知県,豊田市,トヨタ町１【トヨタ自動車　株式会社】\r\n");
    const std::filesystem::path file = scratch.path() / "offices.csv";
    const auto codes = [&](const std::string& list, std::vector<std::string> options) {
        std::ofstream(file, std::ios::binary) << list;
        std::vector<std::string> args{"--data", data.string(), "--batch", "--address",
                                      "--csv-column=2"};
        args.insert(args.end(), options.begin(), options.end());
        args.push_back(file.string());
        return run(args).out;
    };
    const std::string office = "トヨタ自動車株式会社,愛知県豊田市トヨタ町1";
    struct {
        const char* header;  // none: the list has no header
        const char* code;
    } cases[] = {{"会社名,住所", "471-8571"},   {"勤務先,住所", "471-8571"},
                 {"事業所名,住所", "471-8571"}, {"会社名フリガナ,住所", "471-0826"},
                 {"備考,住所", "471-0826"},     {nullptr, "471-0826"}};
    for (const auto& c : cases) {
        const std::string out =
            c.header != nullptr
                ? codes(std::string(c.header) + "\n" + office + "\n", {"--csv-header"})
                : codes(office + "\n", {});
        EXPECT_NE(out.find(office + "," + c.code + ",1,決定"), std::string::npos)
            << (c.header != nullptr ? c.header : "no header") << "\n"
            << out;
    }
}

// A record read by an old name is as good as decided: its code fills an
// empty code cell, and a list of nothing else exits 0.
TEST_F(CliTest, AnOldNameCountsAsDecidedInAList) {
    data.writeCp932("pref.txt", "長野県,20nagano,2\r\n");
    data.writeCp932("20nagano.txt",
                    "3800801,長野県,長野市,箱清水\r\n"
                    "3802201,長野県,長野市,豊野町豊野\r\n");
    data.writeBytes("old-names.txt", "長野県\t上水内郡豊野町\t2005-01-01\t長野県\t長野市\n");
    const std::filesystem::path file = scratch.path() / "old.csv";
    std::ofstream(file, std::ios::binary) << "名前,住所,郵便番号\n"
                                             "山田,長野県上水内郡豊野町豊野1,\n"
                                             "鈴木,長野県長野市箱清水1-2,\n";
    const CliRun r = run({"--data", data.string(), "--batch", "--address", "--csv-column=2",
                          "--csv-header", "--code-column=3", file.string()});
    EXPECT_EQ(r.out,
              "名前,住所,郵便番号,見つかった郵便番号,候補数,状態\n"
              "山田,長野県上水内郡豊野町豊野1,380-2201,,1,旧地名\n"
              "鈴木,長野県長野市箱清水1-2,380-0801,,1,決定\n");
    EXPECT_EQ(r.status, 0);
}

// A list that keeps the address in several fields (prefecture,
// municipality, the rest) names them in order, and they are read joined;
// a short record is filled to the header's width, so that its added fields
// stand under their names, and a long one is said.
TEST_F(CliLookupsTest, AnAddressKeptInSeveralFields) {
    const std::filesystem::path file = scratch.path() / "split.csv";
    std::ofstream(file, std::ios::binary) << "名前,都道府県,市区町村,番地,電話\r\n"
                                             "山田,長野県,長野市,箱清水1-2-3,026\r\n"
                                             "鈴木,岐阜県,中津川市\r\n"
                                             "佐藤,長野県,長野市,箱清水1-2-3,026,x\r\n";
    const CliRun r =
        lookup({"--batch", "--address", "--csv-column=2,3,4", "--csv-header", file.string()});
    EXPECT_EQ(r.out,
              "名前,都道府県,市区町村,番地,電話,郵便番号,候補数,状態\r\n"
              "山田,長野県,長野市,箱清水1-2-3,026,380-0801,1,決定\r\n"
              "鈴木,岐阜県,中津川市,,,,0,該当なし\r\n"
              "佐藤,長野県,長野市,箱清水1-2-3,026,x,380-0801,1,決定\r\n");
    EXPECT_TRUE(r.err.starts_with("zipsearch-cli: line 3: 3 fields, where the address needs 4\n"))
        << r.err;
    EXPECT_NE(r.err.find("more fields than the first record in 1 "), std::string::npos) << r.err;
    EXPECT_EQ(r.status, 1);
    // Fields are joined in the order given; repeated, none or not numbers
    // are refused.
    const std::filesystem::path turned = scratch.path() / "turned.csv";
    std::ofstream(turned, std::ios::binary) << "箱清水1-2,長野県長野市\r\n";
    EXPECT_EQ(lookup({"--batch", "--address", "--csv-column=2,1", turned.string()}).out,
              "箱清水1-2,長野県長野市,380-0801,1,決定\r\n");
    for (const char* columns : {"2,2", "0", "2,", ",2", "a", ""}) {
        const CliRun refused =
            lookup({"--batch", "--address", std::string("--csv-column=") + columns, file.string()});
        EXPECT_EQ(refused.status, 2) << columns;
        EXPECT_NE(refused.err.find("--csv-column needs field numbers from 1, each once (4, or "
                                   "2,3,4): " +
                                   std::string(columns)),
                  std::string::npos)
            << refused.err;
    }
}

// --fold reads the keyword and the addresses as --address does; without it
// the search stays exact.
TEST_F(CliLookupsTest, FoldedKeywordSearches) {
    struct Case {
        std::vector<std::string> args;
        std::string exact;
        std::string folded;
    } cases[] = {
        {{"長野県", "箱清水１"}, "", "3800801\t長野県\t長野市\t箱清水一丁目\n"},
        {{"長野県", "箱 清水一丁目"}, "", "3800801\t長野県\t長野市\t箱清水一丁目\n"},
        {{"--all", "ﾔﾏｸﾞﾁ"}, "", ""},
        {{"--all", "山口"},
         "3994301\t長野県\t木曽郡\t山口\\r\\n神坂\n3994301\t岐阜県\t中津川市\t山口\n",
         "3994301\t長野県\t木曽郡\t山口\\r\\n神坂\n3994301\t岐阜県\t中津川市\t山口\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"--format=tsv"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        EXPECT_EQ(lookup(args).out, c.exact) << c.args.back();
        args.push_back("--fold");
        EXPECT_EQ(lookup(args).out, c.folded) << c.args.back();
    }
}

// A batch's lines in code page 932, as Windows programs write them.
TEST_F(CliLookupsTest, BatchesInCodePage932) {
    const std::filesystem::path lines = scratch.path() / "lines.txt";
    std::ofstream(lines, std::ios::binary) << testing::toCp932("長野県\t箱清水一\r\n380-0801\r\n");
    EXPECT_EQ(lookup({"--batch", "--format=tsv", lines.string()}).out,
              "1\t3800801\t長野県\t長野市\t箱清水一丁目\n"
              "2\t3800801\t長野県\t長野市\t箱清水\n"
              "2\t3800801\t長野県\t長野市\t箱清水一丁目\n");
    std::ofstream(lines, std::ios::binary) << testing::toCp932("長野県長野市箱清水1-2-3\r\n");
    EXPECT_EQ(lookup({"--batch", "--address", "--format=tsv", lines.string()}).out,
              "1\t3800801\t長野県\t長野市\t箱清水\ttown\t1-2-3\tdecided\n");
    const CliRun told = lookup({"--batch", "--encoding=utf-8", lines.string()});
    EXPECT_EQ(told.status, 2);
    EXPECT_NE(told.err.find("not valid UTF-8"), std::string::npos) << told.err;
}

// The date a number of days before today, as zipdata records dates.
std::string daysAgo(int days) {
    const std::chrono::year_month_day date{
        std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()) -
        std::chrono::days(days)};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

// A message quotes at most 200 characters of what it was given, and says
// how long the rest was: a pasted file or a line of binary data makes a
// message of a line, not of megabytes.
TEST_F(CliTest, MessagesCutLongInput) {
    const std::filesystem::path lines = scratch.path() / "binary.txt";
    std::ofstream(lines, std::ios::binary) << std::string(5'000'000, '\xFF') << "\n";
    const CliRun batch = run({"--data", data.string(), "--batch", lines.string()});
    EXPECT_EQ(batch.status, 2);
    EXPECT_LT(batch.err.size(), 1200u);
    EXPECT_NE(batch.err.find(R"(\xFF\xFF... (5000000 bytes in all))"), std::string::npos)
        << batch.err.substr(0, 2000);

    std::string prefecture;
    for (int i = 0; i < 20'000; ++i) {
        prefecture += "東";
    }
    const CliRun search = run({"--data", data.string(), prefecture, "箱清水"});
    EXPECT_EQ(search.status, 2);
    EXPECT_LT(search.err.size(), 1200u);
    EXPECT_NE(search.err.find("東東…」（20000文字）"), std::string::npos)
        << search.err.substr(0, 2000);
}

// A batch's encoding is the whole input's: a line of code page 932 that is
// valid UTF-8 too (ﾃｱ is ñ in UTF-8) is read as code page 932 in an input
// that is, from a file wherever the line stands, from a stream once a line
// has shown it.
TEST_F(CliTest, ABatchIsReadInOneEncoding) {
    data.writeCp932("pref.txt", "A,20nagano,1\r\n");
    data.writeCp932("20nagano.txt", "3800801,A,市,ﾃｱ\r\n");
    const std::filesystem::path queries = scratch.path() / "queries.txt";
    const std::string found = "1\t3800801\tA\t市\tﾃｱ\n2\t3800801\tA\t市\tﾃｱ\n";

    std::ofstream(queries, std::ios::binary) << testing::toCp932("A\tﾃｱ\nA\t市\n");
    const CliRun file = run({"--data", data.string(), "--batch", "--format=tsv", queries.string()});
    EXPECT_EQ(file.status, 0) << file.err;
    EXPECT_EQ(file.out, found);

    std::ofstream(queries, std::ios::binary) << testing::toCp932("A\t市\nA\tﾃｱ\n");
    const CliRun stream =
        run("sh", {"-c", "cat \"" + queries.string() + "\" | \"" ZIPSEARCH_CLI + "\" --data \"" +
                             data.string() + "\" --batch --format=tsv"});
    EXPECT_EQ(stream.status, 0) << stream.err;
    EXPECT_EQ(stream.out, found);
}

// Which data are in use, where they came from, how many records they hold
// and how old they are.
TEST_F(CliTest, DataInfoNamesTheFolderAndTheSources) {
    const std::string date = daysAgo(30);
    data.writeBytes("sources.txt", "addresses\t3\t/tmp/KEN_ALL.CSV\t" + date +
                                       "\n"
                                       "offices\t0\thand-made.csv\t\n");
    const CliRun r = run({"--data-info", "--data", data.string()});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "data folder: " + data.string() +
                         " (given with --data)\n"
                         "1 prefectures, 3 records\n"
                         "addresses: 3 from /tmp/KEN_ALL.CSV (" +
                         date +
                         ", 30 days old)\n"
                         "offices: 0 from hand-made.csv\n");
    std::filesystem::remove(data.path() / "pref.txt");
    EXPECT_EQ(run({"--data-info", "--data", data.string()}).status, 2);
}

// --data-info reads every data file as a search would: a set a search fails
// on is reported as damaged, naming the file and line.
TEST_F(CliTest, DataInfoChecksEveryDataFile) {
    const struct {
        const char* name;
        std::function<void()> damage;
        std::string named;
    } cases[] = {
        {"missing", [&] { std::filesystem::remove(data.path() / "20nagano.txt"); },
         "20nagano.txt」が見つかりません"},
        {"lineCutShort",
         [&] {
             data.writeCp932("20nagano.txt", "3800801,長野県,長野市,箱清水\r\n3800802,長野県\r\n");
         },
         "20nagano.txt」の2行目"},
        {"countBeyondTheLimit", [&] { data.writeCp932("pref.txt", "長野県,20nagano,40000\r\n"); },
         "pref.txt」の1行目：件数「40000」"},
    };
    for (const auto& c : cases) {
        SetUp();
        c.damage();
        const CliRun r = run({"--data-info", "--data", data.string()});
        EXPECT_EQ(r.status, 2) << c.name;
        EXPECT_EQ(r.out, "") << c.name;
        EXPECT_NE(r.err.find(c.named), std::string::npos) << c.name << ": " << r.err;
    }
}

// Data long replaced by Japan Post get a word, once, to a user at a terminal,
// with the command that makes them current; never to a script.
TEST_F(CliTest, DataOlderThan400DaysAreNamedOnATerminalOnly) {
    const struct {
        int days;
        bool named;
    } cases[] = {{400, false}, {401, true}, {2000, true}};
    const std::string command = "zipdata --download " + data.string();
    for (const auto& c : cases) {
        data.writeBytes("sources.txt", "addresses\t3\tken_all.zip\t" + daysAgo(c.days) +
                                           "\n"
                                           "offices\t1\tjigyosyo.zip\t" +
                                           daysAgo(10) + "\n");
        const std::string shown =
            testing::runOnTerminal(ZIPSEARCH_CLI, {"--data", data.string(), "長野県", "箱清水"});
        EXPECT_NE(shown.find("〒380-0801"), std::string::npos) << shown;
        const std::string note = std::to_string(c.days) + " days old (of " + daysAgo(c.days) +
                                 "); for Japan Post's current data: " + command;
        const std::size_t at = shown.find(note);
        EXPECT_EQ(at != std::string::npos, c.named) << c.days << ": " << shown;
        EXPECT_EQ(at == std::string::npos || shown.find(note, at + 1) == std::string::npos, true)
            << "named twice: " << shown;

        const CliRun piped = run({"--data", data.string(), "長野県", "箱清水"});
        EXPECT_EQ(piped.err, "検索結果: 1件のデータが見つかりました。\n");
    }
}

TEST_F(CliTest, ReadsDataBesideItselfByDefault) {
    const std::filesystem::path copy = data.path() / "zipsearch-cli";
    std::filesystem::copy_file(ZIPSEARCH_CLI, copy);
    const CliRun r = run(copy.string(), {"長野県", "箱清水"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "〒380-0801 住所 : 長野県長野市箱清水\n");
}

// The bars of a symbol written as SVG, each rectangle read as a bar by
// where it starts and ends, checked in place and width for the size; count
// is how many rectangles there were.
engine::Bars svgBars(const std::string& svg, double points, std::size_t& count) {
    const double unit = 0.06 * points;  // a bar's width, in millimetres
    engine::Bars bars{};
    count = 0;
    std::istringstream elements(svg);
    for (std::string element; std::getline(elements, element, '>');) {
        double x = 0;
        double y = 0;
        double width = 0;
        double height = 0;
        if (std::sscanf(element.c_str(), " <rect x=\"%lf\" y=\"%lf\" width=\"%lf\" height=\"%lf\"",
                        &x, &y, &width, &height) != 4) {
            continue;
        }
        if (count == bars.size()) {
            ++count;
            break;
        }
        EXPECT_NEAR(x, 2 + 2 * unit * static_cast<double>(count), 1e-3);
        EXPECT_NEAR(width, unit, 1e-3);
        const bool top = std::abs(y - 2) < 1e-3;
        const bool bottom = std::abs(y + height - (2 + 6 * unit)) < 1e-3;
        bars[count++] = top && bottom ? engine::Bar::kLong
                        : top         ? engine::Bar::kUpper
                        : bottom      ? engine::Bar::kLower
                                      : engine::Bar::kTiming;
    }
    return bars;
}

// Japan Post's customer barcode and the address in its parts, from every
// face of the command line.
class CliBarcodeTest : public CliTest {
protected:
    void SetUp() override {
        data.writeCp932("pref.txt", "東京都,13tokyo,5\r\n");
        data.writeCp932("13tokyo.txt",
                        "1000013,東京都,千代田区,霞が関（次のビルを除く）\r\n"
                        "1000013,東京都,千代田区,霞が関一丁目\r\n"
                        "1000004,東京都,千代田区,大手町\r\n"
                        "1008792,東京都,千代田区,大手町２－３－１【日本郵便　株式会社】\r\n"
                        "1830000,東京都,府中市,\r\n");
    }

    CliRun lookup(const std::vector<std::string>& args) {
        std::vector<std::string> all{"--data", data.string()};
        all.insert(all.end(), args.begin(), args.end());
        return run(all);
    }
};

// In tsv the data follow the status: the number starts after the town area
// the line named (霞が関一丁目 is a town area, so its 1丁目 is no part of
// the number); an address not decided and a municipality's own code get
// an empty column.
TEST_F(CliBarcodeTest, TsvHasTheBarcodesDataAfterTheStatus) {
    const CliRun one = lookup({"--address", "東京都千代田区霞が関1丁目3番2号 郵便プラザ503室",
                               "--barcode", "--format=tsv"});
    EXPECT_EQ(one.status, 0);
    EXPECT_EQ(one.out,
              "1000013\t東京都\t千代田区\t霞が関一丁目\ttown\t3番2号 郵便プラザ503室\tdecided\t"
              "10000133-2-503\n");
    const std::filesystem::path lines = scratch.path() / "lines.txt";
    std::ofstream(lines) << "霞が関2-1 A棟3F\n府中市1-2\n火星県\n"
                            "東京都千代田区大手町2丁目3-1 日本郵便株式会社\n";
    const CliRun batch =
        lookup({"--batch", "--address", "--barcode", "--format=tsv", lines.string()});
    EXPECT_EQ(batch.out,
              "1\t1000013\t東京都\t千代田区\t霞が関（次のビルを除く）\ttown\t2-1 A棟3F\tdecided\t"
              "10000132-1A3\n"
              "2\t1830000\t東京都\t府中市\t\tmunicipality\t1-2\tmunicipality\t\n"
              "3\t\t\t\t\t\t\tnot-found\t\n"
              "4\t1008792\t東京都\t千代田区\t大手町２－３－１【日本郵便　株式会社】\toffice\t"
              "2丁目3-1 日本郵便株式会社\tdecided\t1008792\n");
}

// A list gets the barcode's data and the address in its parts after the
// status; saved again, its added fields are replaced, not added twice;
// the summary counts the records left without a barcode, by why.
TEST_F(CliBarcodeTest, AListGetsItsBarcodesAndItsAddressInParts) {
    const std::string list =
        "名前,住所,会社\r\n"
        "山田,東京都千代田区霞が関2-1 ハイツ101,\r\n"
        "鈴木,東京都府中市1-2,\r\n"
        "佐藤,千代田区大手町2丁目3-1,日本郵便株式会社\r\n";
    const std::string annotated =
        "名前,住所,会社,郵便番号,候補数,状態,カスタマバーコード,都道府県,市区町村,町域,番地以降\r\n"
        "山田,東京都千代田区霞が関2-1 ハイツ101,,100-0013,1,決定,10000132-1-101,東京都,千代田区,"
        "霞が関,2-1 ハイツ101\r\n"
        "鈴木,東京都府中市1-2,,183-0000,1,市区町村のみ,,,,,\r\n"
        "佐藤,千代田区大手町2丁目3-1,日本郵便株式会社,100-8792,1,決定,1008792,東京都,千代田区,"
        "大手町,2丁目3-1\r\n";
    const std::filesystem::path file = scratch.path() / "list.csv";
    const std::filesystem::path again = scratch.path() / "again.csv";
    for (const auto& [encoding, input, output] :
         {std::tuple{"utf-8", list, annotated},
          std::tuple{"cp932", testing::toCp932(list), testing::toCp932(annotated)}}) {
        std::ofstream(file, std::ios::binary) << input;
        const std::vector<std::string> options{
            "--batch",         "--address", "--csv-column=2", "--csv-header",
            "--name-column=3", "--barcode", "--split-address"};
        std::vector<std::string> args = options;
        args.push_back(file.string());
        const CliRun r = lookup(args);
        EXPECT_EQ(r.out, output) << encoding;
        EXPECT_NE(r.err.find("; no barcode for 1 not decided and 0 municipality codes"),
                  std::string::npos)
            << r.err;
        std::ofstream(again, std::ios::binary) << r.out;
        args.back() = again.string();
        EXPECT_EQ(lookup(args).out, output) << encoding;
    }
}

// A record whose code is not decided gets neither a barcode nor its parts,
// though its address alone was: a code column's cell that is no code (未定)
// flags it, and a code chosen by hand (手動選択) may not be the address's.
TEST_F(CliBarcodeTest, ARecordNotDecidedGetsNoParts) {
    const std::filesystem::path file = scratch.path() / "codes.csv";
    std::ofstream(file, std::ios::binary)
        << "名前,住所,郵便番号,見つかった郵便番号,候補数,状態\r\n"
           "山田,東京都千代田区霞が関2-1,未定,100-0013,1,郵便番号相違\r\n"
           "鈴木,東京都千代田区霞が関2-1,100-0004,,1,手動選択\r\n";
    const CliRun r = lookup({"--batch", "--address", "--csv-column=2", "--csv-header",
                             "--code-column=3", "--barcode", "--split-address", file.string()});
    EXPECT_EQ(
        r.out,
        "名前,住所,郵便番号,見つかった郵便番号,候補数,状態,カスタマバーコード,都道府県,市区町村,"
        "町域,番地以降\r\n"
        "山田,東京都千代田区霞が関2-1,未定,100-0013,1,郵便番号相違,,,,,\r\n"
        "鈴木,東京都千代田区霞が関2-1,100-0004,,1,手動選択,10000042-1,,,,\r\n");
}

// The symbol of one line at its printed size, read back bar by bar: the
// whole symbol, check character included, and Japan Post's dimensions at
// 10 and 8 points; a line that gets no barcode says why.
TEST_F(CliBarcodeTest, TheSymbolAsSvgAtItsPrintedSize) {
    const std::string line = "東京都千代田区霞が関1-3-2 郵便プラザ503室";
    for (const double points : {10.0, 8.0}) {
        std::vector<std::string> args{"--address", line, "--barcode", "--format=svg"};
        if (points != 10.0) {
            args.push_back("--barcode-size=8");
        }
        const CliRun r = lookup(args);
        ASSERT_EQ(r.status, 0) << r.err;
        const double unit = 0.06 * points;  // a bar's width, in millimetres
        std::size_t count = 0;
        const engine::Bars bars = svgBars(r.out, points, count);
        EXPECT_EQ(count, engine::kSymbolBars);
        EXPECT_EQ(testing::readBars(bars),
                  "STC 1 0 0 0 0 1 3 1 - 3 - 2 - 5 0 3 CC4 CC4 CC4 CC4 9 SPC");
        char size[64];
        std::snprintf(size, sizeof size, "width=\"%gmm\" height=\"%gmm\"", 133 * unit + 4,
                      6 * unit + 4);
        EXPECT_NE(r.out.find(size), std::string::npos) << size;
        if (points == 10.0) {
            std::ofstream(ZIPSEARCH_SCREENSHOT_DIR "/customer-barcode.svg") << r.out;
        }
    }
    const struct {
        const char* line;
        const char* why;
    } none[] = {
        {"東京都府中市1-2", "not decided (municipality)"},
        {"火星県", "not found"},
    };
    for (const auto& c : none) {
        const CliRun r = lookup({"--address", c.line, "--barcode", "--format=svg"});
        EXPECT_EQ(r.status, 1) << c.line;
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.why), std::string::npos) << r.err;
    }
    const struct {
        std::vector<std::string> args;
        const char* message;
    } wrong[] = {
        {{"--address", line, "--barcode"}, "--barcode goes with --format=tsv or --format=svg"},
        {{"--address", line, "--format=svg"}, "--format=svg goes with --address LINE --barcode"},
        {{"--address", line, "--barcode", "--format=svg", "--barcode-size=12"},
         "from 8 to 11.5 points: 12"},
        {{"--address", line, "--barcode", "--format=svg", "--barcode-size=1,5"},
         "from 8 to 11.5 points: 1,5"},
        {{"--address", line, "--barcode", "--format=tsv", "--barcode-size=9"},
         "--barcode-size goes with --format=svg"},
        {{"--address", line, "--split-address"},
         "--split-address and --address do not go together"},
        {{"--code", "100", "--barcode"}, "--barcode and --code do not go together"},
    };
    for (const auto& c : wrong) {
        const CliRun r = lookup(c.args);
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_TRUE(isUsageError(r.err)) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

// Every address of Japan Post's worked examples, read from the national
// data and drawn: the manual's whole symbol, check character included,
// read back from the SVG's bars.
TEST_F(CliTest, TheManualsAddressesDrawTheManualsSymbols) {
    const std::filesystem::path national = ZIPSEARCH_NATIONAL_DATA;
    if (!std::filesystem::exists(national / "pref.txt")) {
        GTEST_SKIP() << "no national data beside the programs";
    }
    const struct {
        const char* line;
        const char* symbol;
    } cases[] = {
        {"東京都千代田区霞が関1丁目3番2号 郵便プラザ503室",
         "STC 1 0 0 0 0 1 3 1 - 3 - 2 - 5 0 3 CC4 CC4 CC4 CC4 9 SPC"},
        {"秋田県大仙市堀見内　南田茂木　添60-1",
         "STC 0 1 4 0 1 1 3 6 0 - 1 CC4 CC4 CC4 CC4 CC4 CC4 CC4 CC4 CC4 CC8 SPC"},
        {"山梨県韮崎市龍岡町下條南割　韮崎400",
         "STC 4 0 7 0 0 3 3 4 0 0 CC4 CC4 CC4 CC4 CC4 CC4 CC4 CC4 CC4 CC4 - SPC"},
        {"千葉県鎌ケ谷市右京塚 東3丁目-20-5 郵便・A&bコーポB604号",
         "STC 2 7 3 0 1 0 2 3 - 2 0 - 5 CC1 1 6 0 4 CC4 CC4 0 SPC"},
        {"北海道札幌市中央区南四条西29丁目1524-23 第2郵便ハウス501",
         "STC 0 6 4 0 8 0 4 2 9 - 1 5 2 4 - 2 3 - 2 - 3 SPC"},
        {"福井県福井市新田塚3丁目80-25 J1ビル2-B",
         "STC 9 1 0 0 0 6 7 3 - 8 0 - 2 5 CC1 9 1 - 2 CC1 9 SPC"},
        {"京都府綾部市青野町綾部6-7　LプラザB106",
         "STC 6 2 3 0 0 1 1 6 - 7 CC2 1 CC1 1 1 0 6 CC4 CC4 CC4 4 SPC"},
        {"茨城県日立市宮田町6丁目7-14　ABCビル2F201号室",
         "STC 3 1 7 0 0 5 5 6 - 7 - 1 4 - 2 - 2 0 1 CC4 CC6 SPC"},
        {"東京都千代田区大手町2丁目3-1 日本郵便株式会社",
         "STC 1 0 0 8 7 9 2 CC4 CC4 CC4 CC4 CC4 CC4 CC4 CC4 CC4 CC4 CC4 CC4 CC4 0 SPC"},
    };
    for (const auto& c : cases) {
        const CliRun r =
            run({"--data", national.string(), "--address", c.line, "--barcode", "--format=svg"});
        ASSERT_EQ(r.status, 0) << c.line << r.err;
        std::size_t count = 0;
        const engine::Bars bars = svgBars(r.out, 10, count);
        EXPECT_EQ(count, engine::kSymbolBars) << c.line;
        EXPECT_EQ(testing::readBars(bars), c.symbol) << c.line;
    }
}

}  // namespace
}  // namespace zipsearch
