/*
 * Runs whole searches over small code page 932 files in a temporary directory and checks the
 * ordered events a recording presenter notes: the two inputs read, the messages and the result
 * box. The fixture writes an index and three prefecture files before each test. A test overwrites
 * the files it needs changed and then calls run, so within one test only the files carry over from
 * one search to the next.
 */
#include "window/lookup_run.h"

#include <gtest/gtest.h>

#include "lookup/lookup_failures.h"
#include "runtime/conversions.h"
#include "tests/test_support.h"

namespace zipsearch {
namespace {

using testing::RecordingPresenter;
using testing::TempDir;
using Events = std::vector<std::string>;

// Each line holds a prefecture's name, its data file's name without .txt, and a record count. The
// 5 for 長野県 equals the number of lines in kNagano.
const char* const kIndex =
    "北海道,01hokkaido,1\r\n"
    "長野県,20nagano,5\r\n"
    "京都府,26kyoto,1\r\n";

// The quoted field keeps its comma as part of the address. 長野市 finds three of these rows, and an
// empty keyword finds four.
const char* const kNagano =
    "3800801,長野県,長野市,箱清水\r\n"
    "3800802,長野県,長野市,\"上松,一丁目\"\r\n"
    "3800000,長野県,長野市,\r\n"
    "3994301,長野県,上伊那郡箕輪町,\r\n"
    "3840000,長野県,,\r\n";  // no search text: never listed

class LookupRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir.writeCp932("pref.txt", kIndex);
        dir.writeCp932("20nagano.txt", kNagano);
        dir.writeCp932("01hokkaido.txt", "0600042,北海道,札幌市中央区,大通西（１～１９丁目）\r\n");
        dir.writeCp932("26kyoto.txt", "6008216,京都府,京都市下京区,東塩小路町\r\n");
    }

    // A new presenter for each call means the events returned belong to this search alone.
    Events run(const std::string& prefecture, const std::string& keyword) {
        RecordingPresenter presenter(prefecture, keyword);
        presenter.run(dir.string());
        return presenter.events;
    }

    // The one error report of a failed run: its events are the reads made
    // before the failure and then one message under the application's title.
    Text errorReportOf(const std::string& prefecture = "長野県", const std::string& keyword = "") {
        const Events events = run(prefecture, keyword);
        EXPECT_FALSE(events.empty());
        for (const std::string& event : events) {
            // rfind with position 0 looks only at the start of the event, so this is a prefix
            // test.
            EXPECT_EQ(event.rfind("result", 0), std::string::npos) << "result box written";
        }
        const std::string& last = events.back();
        const std::string prefix = "message 郵便番号検索|";
        EXPECT_EQ(last.rfind(prefix, 0), 0u) << last;
        // With the check on the last event, this rules out a count message shown before the
        // failure.
        EXPECT_EQ(std::count_if(events.begin(), events.end(),
                                [](const std::string& e) { return e.rfind("message", 0) == 0; }),
                  1);
        return fromUtf8(last.substr(prefix.size()));
    }

    // The search needs the 京都府 line and its data file, so a test that has replaced the index can't
    // call this.
    void expectGoodSearchAfterwards() {
        EXPECT_EQ(run("京都府", "東塩小路").back(),
                  "result 〒600-8216 住所 : 京都府京都市下京区東塩小路町\r\n");
    }

    TempDir dir;
};

TEST_F(LookupRunTest, HitsGiveCountMessageThenResultLines) {
    // The count comes before the result box, which is written once with all the lines, each ending
    // in CRLF. A record with no third address part ends after the municipality.
    EXPECT_EQ(run("長野県", "長野市"),
              (Events{"prefecture", "keyword", "message 検索結果|3件のデータが見つかりました。",
                      "result 〒380-0801 住所 : 長野県長野市箱清水\r\n"
                      "〒380-0802 住所 : 長野県長野市上松,一丁目\r\n"
                      "〒380-0000 住所 : 長野県長野市\r\n"}));
}

// Linux input methods type WAVE DASH, MINUS SIGN and the like where code
// page 932 text decodes to their full-width forms: the same characters to
// the user, in the prefecture text and in the keyword.
TEST_F(LookupRunTest, TypedUnicodeFormsFindTheFormsTheDataDecodeTo) {
    dir.writeCp932("pref.txt", "Ａ～県,20nagano,1\r\n");
    dir.writeCp932("20nagano.txt", "3800001,Ａ～県,長野市,Ａ～Ｂ－Ｃ∥Ｄ―Ｅ￠￡￢\r\n");
    // The single characters each occur once in the third address part, and the last keyword is the
    // whole of it. The result line keeps the forms decoded from the data, not the typed ones.
    for (const char* keyword : {"〜", "−", "‖", "—", "¢", "£", "¬", "Ａ〜Ｂ−Ｃ‖Ｄ—Ｅ¢£¬"}) {
        EXPECT_EQ(run("Ａ〜県", keyword).back(),
                  "result 〒380-0001 住所 : Ａ～県長野市Ａ～Ｂ－Ｃ∥Ｄ―Ｅ￠￡￢\r\n")
            << keyword;
    }
}

TEST_F(LookupRunTest, NoHitsGiveTwoMessagesAndLeaveTheResultAlone) {
    // Comparing the whole list also proves that no result event took place.
    EXPECT_EQ(run("長野県", "存在しない町"),
              (Events{"prefecture", "keyword", "message 検索結果|0件のデータが見つかりました。",
                      "message 郵便番号検索|見つかりません。"}));
}

TEST_F(LookupRunTest, PrefectureTextMayHoldMoreThanTheName) {
    // The index name has to occur in the typed text, not the other way round: 長野県長野市 holds 長野県,
    // while 長野 alone finds no prefecture.
    EXPECT_EQ(run("長野県長野市", "箱清水").back(),
              "result 〒380-0801 住所 : 長野県長野市箱清水\r\n");
}

TEST_F(LookupRunTest, FirstMatchingEntryInIndexOrderWins) {
    // 県 occurs in the typed 長野県, so the first entry is taken although the second is an exact
    // match. The 京都府 in the result comes from the record, not from the index.
    dir.writeCp932("pref.txt", "県,26kyoto,1\r\n長野県,20nagano,5\r\n");
    EXPECT_EQ(run("長野県", "").back(),
              "result 〒600-8216 住所 : 京都府京都市下京区東塩小路町\r\n");
}

TEST_F(LookupRunTest, ExtensionCharactersSurviveTheRoundTrip) {
    // 﨑 (FA B1) and 髙 (FB FC) are IBM extensions, ① (87 40) an NEC one.
    dir.writeBytes("20nagano.txt",
                   "3800001,\x92\xb7\x96\xec\x8c\xa7,\xfa\xb1\xfb\xfc\x92\xac,\x87\x40\r\n");
    // The data file now has a single record, so the index count goes down to 1 with it.
    dir.writeCp932("pref.txt", "長野県,20nagano,1\r\n");
    EXPECT_EQ(run("長野県", "﨑髙").back(), "result 〒380-0001 住所 : 長野県﨑髙町①\r\n");
}

struct KeywordCase {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char* name;
    const char* addr2;
    const char* addr3;
    const char* keyword;
    bool listed;
    // GoogleTest finds this through argument-dependent lookup and prints the case's name instead
    // of the raw bytes of the struct.
    friend void PrintTo(const KeywordCase& c, std::ostream* os) { *os << c.name; }
};

class KeywordTest : public LookupRunTest, public ::testing::WithParamInterface<KeywordCase> {};

TEST_P(KeywordTest, KeywordMustOccurInAddr2FollowedByAddr3) {
    const KeywordCase& c = GetParam();
    dir.writeCp932("pref.txt", "長野県,20nagano,1\r\n");
    // Quoting both fields keeps blanks and pattern characters inside them, but a case's address
    // must not hold a double quote itself.
    dir.writeCp932("20nagano.txt",
                   std::string("3800000,長野県,\"") + c.addr2 + "\",\"" + c.addr3 + "\"\r\n");
    const Events events = run("長野県", c.keyword);
    // Stops the test before events[2] is read out of range. Events 0 and 1 are the two inputs
    // read, and event 2 is the count message.
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events[2], c.listed ? "message 検索結果|1件のデータが見つかりました。"
                                  : "message 検索結果|0件のデータが見つかりました。");
}

// The text searched is addr2 and addr3 joined: AB and CD give ABCD, which holds BC across the
// seam. ABAB and AB hold the keyword AB three times yet count as one record. An empty keyword
// matches any text but an empty one, and pattern characters stand for themselves.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeywordTest,
    ::testing::Values(KeywordCase{"inside", "ABC", "", "BC", true},
                      KeywordCase{"acrossTheSeam", "AB", "CD", "BC", true},
                      KeywordCase{"onlyInAddr3", "AB", "CD", "CD", true},
                      KeywordCase{"runsPastTheEnd", "ABC", "", "CDE", false},
                      KeywordCase{"longerThanTheText", "ABC", "", "ABCD", false},
                      KeywordCase{"twiceGivesOneLine", "ABAB", "AB", "AB", true},
                      KeywordCase{"emptyKeyword", "ABC", "", "", true},
                      KeywordCase{"emptyKeywordEmptyAddress", "", "", "", false},
                      KeywordCase{"onlyInAddr1", "ABC", "", "長野県", false},
                      KeywordCase{"trailingBlankKeyword", "長野市", "", "長野市 ", false},
                      KeywordCase{"blankInAddress", "長野市 ", "", "長野市 ", true},
                      KeywordCase{"widthDiffers", "ＡＢＣ", "", "ABC", false},
                      KeywordCase{"kanaDiffers", "ナガノ", "", "ながの", false},
                      KeywordCase{"bracketInAddressIsPlain", "A[B", "", "A[B", true},
                      KeywordCase{"bracketInAddressNeverFails", "A[B", "", "X", false},
                      KeywordCase{"patternInAddressIsPlain", "A*C", "", "ABC", false},
                      KeywordCase{"questionInKeywordIsPlain", "ABC", "", "A?C", false},
                      KeywordCase{"questionMatchesItself", "A?C", "", "A?C", true}),
    [](const auto& info) { return info.param.name; });

TEST_F(LookupRunTest, FewerRecordsThanCountLeavesEmptySlotsThatNeverMatch) {
    dir.writeCp932("pref.txt", "長野県,20nagano,100\r\n");
    // An empty keyword is the strictest probe, since it matches every record with search text:
    // four of the file's five, and none of the 95 unfilled slots.
    const Events events = run("長野県", "");
    EXPECT_EQ(events[2], "message 検索結果|4件のデータが見つかりました。");
}

TEST_F(LookupRunTest, PrefectureNotFoundIsReportedAsSuch) {
    // The index has fewer than 47 entries: empty slots must not match.
    for (const char* text : {"長野", "", "東京都"}) {
        const Text report = errorReportOf(text);
        // The report opens with the failure's number on a line of its own. The typed text follows
        // in brackets, even when it is empty: 都道府県名「」.
        EXPECT_EQ(report.rfind(toDecimal(failures::kPrefectureNotFound) + U"\r\n", 0), 0u)
            << toUtf8(report);
        EXPECT_NE(report.find(U"都道府県名「" + fromUtf8(text) + U"」"), Text::npos);
    }
    expectGoodSearchAfterwards();
}

TEST_F(LookupRunTest, TableOfExactly32767RecordsIsSearched) {
    std::string data;
    for (int i = 0; i < 32767; ++i) {
        data += "3800000,長野県,町,\r\n";
    }
    // This is record 32768, one past the limit. Its own postal code lets the row be found and cut
    // off again below.
    data += "3809999,長野県,最後の町,\r\n";
    dir.writeCp932("pref.txt", "長野県,20nagano,32767\r\n");
    dir.writeCp932("20nagano.txt", data);
    // The surplus record fails the whole search although the index states 32767, and the report
    // names the line where the limit was passed.
    EXPECT_EQ(run("長野県", "町").back(),
              "message 郵便番号検索|201\r\n"
              "ファイル「" +
                  (dir.path() / "20nagano.txt").string() +
                  "」の32768行目：レコードが32767件を超えています。");

    // Erases from the last row's first digit to the end, leaving exactly 32767 complete lines.
    data.erase(data.rfind("3809999"));
    dir.writeCp932("20nagano.txt", data);
    // Every record holds 町, so the count also shows that the last slot is searched.
    EXPECT_EQ(run("長野県", "町")[2], "message 検索結果|32767件のデータが見つかりました。");
}

}  // namespace
}  // namespace zipsearch
