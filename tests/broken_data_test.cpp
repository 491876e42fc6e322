// What a user sees when the data beside the program are broken: each row
// breaks a good data directory one way. A broken file ends the search in
// exactly one error report that names the file (and the line, where there is
// one) and leaves the result box as it was; the next search works.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "lookup/lookup_failures.h"
#include "runtime/conversions.h"
#include "tests/test_support.h"

namespace zipsearch {
namespace {

using testing::RecordingPresenter;
using testing::TempDir;
using testing::toCp932;

const char* const kIndex = "長野県,20nagano,3\r\n京都府,26kyoto,1\r\n";
const char* const kNagano =
    "3800801,長野県,長野市,箱清水\r\n"
    "3800802,長野県,長野市,上松\r\n"
    "3994301,長野県,上伊那郡箕輪町,\r\n";

struct BrokenData {
    const char* name;
    std::function<void(const TempDir&)> breakIt;
    int number;         // of the one error report
    const char* named;  // what its description names
    friend void PrintTo(const BrokenData& c, std::ostream* os) { *os << c.name; }
};

class BrokenDataTest : public ::testing::TestWithParam<BrokenData> {
protected:
    void SetUp() override {
        dir.writeCp932("pref.txt", kIndex);
        dir.writeCp932("20nagano.txt", kNagano);
        dir.writeCp932("26kyoto.txt", "6008216,京都府,京都市下京区,東塩小路町\r\n");
    }

    std::vector<std::string> search(const char* prefecture, const char* keyword) {
        RecordingPresenter presenter(prefecture, keyword);
        presenter.run(dir.string());
        return presenter.events;
    }

    TempDir dir;
};

TEST_P(BrokenDataTest, OneErrorReportNamingTheFileThenTheNextSearchWorks) {
    const BrokenData& row = GetParam();
    row.breakIt(dir);

    const std::vector<std::string> events = search("長野県", "長野市");
    std::vector<std::string> messages;
    for (const std::string& event : events) {
        EXPECT_NE(event.rfind("result", 0), 0u) << "the result box was written";
        if (event.rfind("message ", 0) == 0) {
            messages.push_back(event);
        }
    }
    ASSERT_EQ(messages.size(), 1u);
    const std::string prefix =
        "message 郵便番号検索|" + std::to_string(row.number) + "\r\nファイル「";
    EXPECT_EQ(messages[0].rfind(prefix, 0), 0u) << messages[0];
    EXPECT_NE(messages[0].find(row.named), std::string::npos) << messages[0];

    std::filesystem::remove_all(dir.path() / "20nagano.txt");  // it may be a folder or a pipe
    SetUp();
    EXPECT_EQ(search("京都府", "東塩小路").back(),
              "result 〒600-8216 住所 : 京都府京都市下京区東塩小路町\r\n");
}

void writeIndex(const TempDir& d, const std::string& entry) {
    d.writeCp932("pref.txt", entry + "京都府,26kyoto,1\r\n");
}

// A hand-edited data file whose second line is written wrong, under a count
// with room to spare, so that a line read as part of another record would
// shift every record after it.
BrokenData wrongDataLine(const char* name, const char* line, int number, const char* named) {
    return {name,
            [line](const TempDir& d) {
                writeIndex(d, "長野県,20nagano,9\r\n");
                d.writeCp932("20nagano.txt", std::string("3800801,長野県,長野市,箱清水\r\n") +
                                                 line + "\r\n3994301,長野県,上伊那郡箕輪町,\r\n");
            },
            number, named};
}

// The same for the index's second line.
BrokenData wrongIndexLine(const char* name, const char* line, const char* named) {
    return {name,
            [line](const TempDir& d) {
                d.writeCp932("pref.txt", std::string("京都府,26kyoto,1\r\n") + line +
                                             "\r\n長野県,20nagano,3\r\n");
            },
            failures::kWrongFieldCount, named};
}

INSTANTIATE_TEST_SUITE_P(
    Rows, BrokenDataTest,
    ::testing::Values(
        BrokenData{"indexMissing",
                   [](const TempDir& d) { std::filesystem::remove(d.path() / "pref.txt"); },
                   failures::kFileNotFound, "pref.txt」が見つかりません"},
        BrokenData{"dataFileMissing",
                   [](const TempDir& d) { std::filesystem::remove(d.path() / "20nagano.txt"); },
                   failures::kFileNotFound, "20nagano.txt」が見つかりません"},
        BrokenData{"dataFileIsADirectory",
                   [](const TempDir& d) {
                       std::filesystem::remove(d.path() / "20nagano.txt");
                       std::filesystem::create_directory(d.path() / "20nagano.txt");
                   },
                   failures::kFileUnreadable, "20nagano.txt」を読み込めません"},
        BrokenData{"dataFileIsAPipe",
                   [](const TempDir& d) {
                       std::filesystem::remove(d.path() / "20nagano.txt");
                       mkfifo((d.path() / "20nagano.txt").c_str(), 0600);
                   },
                   failures::kFileUnreadable, "20nagano.txt」を読み込めません"},
        BrokenData{"index48Records",
                   [](const TempDir& d) {
                       std::string index;
                       for (int i = 0; i < 48; ++i) {
                           index += "県" + std::to_string(i) + ",20nagano,3\r\n";
                       }
                       d.writeCp932("pref.txt", index);
                   },
                   failures::kTooManyRecords, "pref.txt」の48行目"},
        BrokenData{"countZero", [](const TempDir& d) { writeIndex(d, "長野県,20nagano,0\r\n"); },
                   failures::kCountOutOfRange, "pref.txt」の1行目：件数「0」"},
        BrokenData{"countMinusOne",
                   [](const TempDir& d) { writeIndex(d, "長野県,20nagano,-1\r\n"); },
                   failures::kCountOutOfRange, "pref.txt」の1行目：件数「-1」"},
        BrokenData{"countAbc", [](const TempDir& d) { writeIndex(d, "長野県,20nagano,abc\r\n"); },
                   failures::kCountNotNumber, "pref.txt」の1行目：件数「abc」"},
        BrokenData{"countEmpty", [](const TempDir& d) { writeIndex(d, "長野県,20nagano,\r\n"); },
                   failures::kCountNotNumber, "pref.txt」の1行目：件数「」"},
        BrokenData{"count32768",
                   [](const TempDir& d) { writeIndex(d, "長野県,20nagano,32768\r\n"); },
                   failures::kCountOutOfRange, "pref.txt」の1行目：件数「32768」"},
        BrokenData{"countBeyond32Bits",
                   [](const TempDir& d) { writeIndex(d, "長野県,20nagano,2147483648\r\n"); },
                   failures::kCountOutOfRange, "pref.txt」の1行目：件数「2147483648」"},
        BrokenData{"moreRecordsThanCount",
                   [](const TempDir& d) { writeIndex(d, "長野県,20nagano,2\r\n"); },
                   failures::kTooManyRecords, "20nagano.txt」の3行目"},
        BrokenData{"fileEndsInsideRecord",
                   [](const TempDir& d) {
                       d.writeCp932("20nagano.txt",
                                    "3800801,長野県,長野市,箱清水\r\n3800802,長野県");
                   },
                   failures::kEndsInsideRecord, "20nagano.txt」の2行目"},
        BrokenData{"unterminatedQuote",
                   [](const TempDir& d) {
                       d.writeCp932(
                           "20nagano.txt",
                           "3800801,長野県,長野市,箱清水\r\n3800802,長野県,\"長野市,上松\r\n");
                   },
                   failures::kUnterminatedQuote, "20nagano.txt」の2行目"},
        BrokenData{"undecodableBytes",
                   [](const TempDir& d) {
                       d.writeBytes("20nagano.txt", toCp932(kNagano) + "3800803,\x85\x40,x,y\r\n");
                   },
                   failures::kUndecodableBytes, "20nagano.txt」の4行目"},
        BrokenData{"stemWithSlash",
                   [](const TempDir& d) { writeIndex(d, "長野県,/etc/20nagano,3\r\n"); },
                   failures::kInvalidFileStem, "pref.txt」の1行目：ファイル名「/etc/20nagano」"},
        BrokenData{"stemWithDotDot", [](const TempDir& d) { writeIndex(d, "長野県,..,3\r\n"); },
                   failures::kInvalidFileStem, "ファイル名「..」"},
        BrokenData{"tenMegabyteLineWithoutComma",
                   [](const TempDir& d) {
                       d.writeBytes("20nagano.txt", std::string(10 * 1024 * 1024, 'A') + "\r\n");
                   },
                   failures::kWrongFieldCount, "20nagano.txt」の1行目の項目が1個です"},
        wrongDataLine("dataFieldTooMany", "3800802,長野県,長野市,上松,旧町名",
                      failures::kWrongFieldCount, "20nagano.txt」の2行目の項目が5個です"),
        wrongDataLine("dataFieldTooFew", "3800802,長野県,長野市", failures::kWrongFieldCount,
                      "20nagano.txt」の2行目の項目が3個です"),
        wrongDataLine("dataTrailingComma", "3800802,長野県,長野市,上松,",
                      failures::kWrongFieldCount, "20nagano.txt」の2行目の項目が5個です"),
        wrongDataLine("dataTwoRecordsOnOneLine",
                      "3800802,長野県,長野市,上松,3800803,長野県,長野市,東町",
                      failures::kWrongFieldCount, "20nagano.txt」の2行目の項目が8個です"),
        wrongDataLine("dataRecordOverTwoLines", "3800802,長野県\r\n長野市,上松",
                      failures::kWrongFieldCount, "20nagano.txt」の2行目の項目が2個です"),
        wrongDataLine("zipOfThreeDigits", "380,長野県,長野市,上松", failures::kInvalidZip,
                      "20nagano.txt」の2行目：郵便番号「380」が7桁の数字ではありません"),
        wrongDataLine("zipWithALetter", "380080A,長野県,長野市,上松", failures::kInvalidZip,
                      "20nagano.txt」の2行目：郵便番号「380080A」"),
        wrongDataLine("zipOfFullWidthDigits", "３８００８０２,長野県,長野市,上松",
                      failures::kInvalidZip, "20nagano.txt」の2行目：郵便番号「３８００８０２」"),
        wrongIndexLine("indexFieldTooMany", "長野県,20nagano,3,x",
                       "pref.txt」の2行目の項目が4個です"),
        wrongIndexLine("indexFieldTooFew", "長野県,20nagano", "pref.txt」の2行目の項目が2個です"),
        wrongIndexLine("indexTwoRecordsOnOneLine", "長野県,20nagano,3,京都府,26kyoto,1",
                       "pref.txt」の2行目の項目が6個です"),
        BrokenData{
            "indexInUtf8WithByteOrderMark",
            [](const TempDir& d) { d.writeBytes("pref.txt", "\xEF\xBB\xBF長野県,20nagano,3\r\n"); },
            failures::kSavedAsUtf8, "pref.txt」は UTF-8 で保存されています"}),
    [](const auto& info) { return info.param.name; });

TEST_F(BrokenDataTest, EmptyDataFileFindsNothing) {
    dir.writeBytes("20nagano.txt", "");
    EXPECT_EQ(search("長野県", ""),
              (std::vector<std::string>{"prefecture", "keyword",
                                        "message 検索結果|0件のデータが見つかりました。",
                                        "message 郵便番号検索|見つかりません。"}));
}

}  // namespace
}  // namespace zipsearch
