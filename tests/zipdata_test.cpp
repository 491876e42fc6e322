/*
 * Takes postal data from source text to search results and checks each stage on the way. The
 * reader tests write a small file into a temporary folder, read it back as records and compare
 * them as flat strings; the writer tests go from records to the files of a data set and look at
 * their text, bytes and names. Two further tests join the stages, one by searching a set just
 * built and one by tracing old municipality names to today's. The last group runs the built
 * program and checks its exit status, its messages and the folder it leaves.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>

#include "runtime/text_decoder.h"
#include "tests/test_support.h"
#include "tests/zipdata_support.h"
#include "tools/zipdata/data_set_writer.h"
#include "tools/zipdata/ken_all_source.h"
#include "tools/zipdata/municipality_history.h"
#include "tools/zipdata/skk_source.h"
#include "window/lookup_run.h"

namespace zipsearch::zipdata {
namespace {

using zipsearch::testing::encodeAs;
using zipsearch::testing::RecordingPresenter;
using zipsearch::testing::TempDir;
using zipsearch::zipdata::testing::buildError;

// A record as "zip|prefecture|city|town".
std::vector<std::string> flatten(const std::vector<PostalRecord>& records) {
    std::vector<std::string> out;
    for (const PostalRecord& r : records) {
        // The office field is left out, as the sources read here are address lists. A record
        // without a town ends in a bar, as in "3800000|長野県|長野市|", which tells an empty town from a
        // missing field.
        out.push_back(toUtf8(r.zip + U"|" + r.prefecture + U"|" + r.city + U"|" + r.town));
    }
    return out;
}

// The text of a written file, decoded from code page 932, as UTF-8.
std::string readCp932(const std::filesystem::path& path) {
    // Decoding hides which bytes stood for a character, so a test about the exact bytes written
    // has to read the file raw instead.
    Cp932Decoder decoder;
    return toUtf8(decoder.decode(readFileBytes(path.string())).text);
}

// The municipality code is 20201 whatever the prefecture, so tests that use these rows rely on the
// names alone; kenRowOf is for those that need the code.
std::string kenRow(const std::string& zip, const std::string& prefecture, const std::string& city,
                   const std::string& town) {
    // Fifteen columns: the code, the old code, the postal code, three readings, three names and
    // six flags. The names are quoted, so a town may contain a comma.
    return "20201,\"380  \",\"" + zip + "\",\"ﾅｶﾞﾉｹﾝ\",\"ﾅｶﾞﾉｼ\",\"ﾁｮｳｲｷ\",\"" + prefecture +
           "\",\"" + city + "\",\"" + town + "\",0,0,0,0,0,0\r\n";
}

// read() takes UTF-8 and stores it as EUC-JISX0213 before the reader sees it. Each call replaces
// the one file, so a test may call it several times; path() gives the name that error messages
// must begin with.
class SkkSourceTest : public ::testing::Test {
protected:
    std::vector<PostalRecord> read(const std::string& utf8) {
        dir.writeBytes("zipcode", encodeAs("EUC-JISX0213", utf8));
        return readSkkZipcode(path()).records;
    }
    std::string path() const { return (dir.path() / "zipcode").string(); }
    TempDir dir;
};

// 四日市市 is the hard case: cutting at the first 市 would give 四日市 and 市八田, but the line for 5100000
// shows the city on its own. No line shows a city for the 沖縄県 address, so all that follows the
// prefecture stays in the city field and the town is empty.
TEST_F(SkkSourceTest, EveryCandidateIsARecordSplitAtTheCityItsOwnDataShows) {
    EXPECT_EQ(flatten(read(";; comment\n"
                           ";; okuri-nasi entries.\n"
                           "0600000 /北海道札幌市中央区/\n"
                           "0600042 /北海道札幌市中央区大通西/\n"
                           "0640820 /北海道札幌市中央区大通西/\n"
                           "3800000 /長野県長野市/\n"
                           "3800801 /長野県長野市箱清水/\n"
                           "3994600 /長野県上伊那郡箕輪町/\n"
                           "3994601 /長野県上伊那郡箕輪町中箕輪/長野県上伊那郡箕輪町木下/\n"
                           "5100000 /三重県四日市市/\n"
                           "5100001 /三重県四日市市八田/\n"
                           "9999999 /沖縄県どこか市どこか町/\n")),
              (std::vector<std::string>{
                  "0600000|北海道|札幌市中央区|", "0600042|北海道|札幌市中央区|大通西",
                  "0640820|北海道|札幌市中央区|大通西", "3800000|長野県|長野市|",
                  "3800801|長野県|長野市|箱清水", "3994600|長野県|上伊那郡箕輪町|",
                  "3994601|長野県|上伊那郡箕輪町|中箕輪", "3994601|長野県|上伊那郡箕輪町|木下",
                  "5100000|三重県|四日市市|", "5100001|三重県|四日市市|八田",
                  "9999999|沖縄県|どこか市どこか町|"}));
}

TEST_F(SkkSourceTest, BadLinesNameTheLine) {
    EXPECT_NE(buildError([&] {
                  read(";;\n0600000 /北海道札幌市/\n1000000 /火星県/\n");
              }).find(path() + ":3: the address \"火星県\" does not begin with a prefecture"),
              std::string::npos);
    // No slashes enclose a candidate here, so the line is refused instead of being skipped.
    EXPECT_NE(buildError([&] { read("0600000 北海道\n"); }).find(path() + ":1:"),
              std::string::npos);
    dir.writeBytes("zipcode", "0600000 /\x8e/\n");  // a lone single-shift byte
    EXPECT_NE(buildError([&] { readSkkZipcode(path()); }).find(path() + ":1:"), std::string::npos);
}

// read() stores its argument byte for byte, unlike the dictionary fixture, so that a test can
// choose the encoding itself.
class KenAllSourceTest : public ::testing::Test {
protected:
    std::vector<PostalRecord> read(const std::string& bytes) {
        dir.writeBytes("KEN_ALL.CSV", bytes);
        return readKenAll((dir.path() / "KEN_ALL.CSV").string()).records;
    }
    TempDir dir;
};

// The rows that stand for the rest of a municipality, and for a house number
// right after a name, show as the municipality; the name a number follows is
// kept beside the records.
TEST_F(KenAllSourceTest, JoinsSplitRowsAndEmptiesTownAreasThatStandForTheMunicipality) {
    // Nine rows make eight records. The first row for 0660005 opens a bracket that only the next
    // row closes, so the two are joined; the row for 0660006 closes its own and stays separate.
    // 以下に掲載がない場合 and 八雲町の次に番地がくる場合 both leave an empty town.
    const std::string csv =
        kenRow("3800000", "長野県", "長野市", "以下に掲載がない場合") +
        kenRow("3800801", "長野県", "長野市", "箱清水") +
        kenRow("0600042", "北海道", "札幌市中央区", "大通西（１～１９丁目）") +
        kenRow("0640820", "北海道", "札幌市中央区", "大通西（２０～２８丁目）") +
        kenRow("0660005", "北海道", "千歳市", "協和（８８－２、２７１－１０、") +
        kenRow("0660005", "北海道", "千歳市", "３４３－２、４０４－１）") +
        kenRow("0660006", "北海道", "千歳市", "協和（次のビルを除く）") +
        kenRow("0493100", "北海道", "二海郡八雲町", "八雲町の次に番地がくる場合") +
        kenRow("6008216", "京都府", "京都市下京区", "東塩小路町,西側");
    const std::vector<std::string> expected{
        "3800000|長野県|長野市|",
        "3800801|長野県|長野市|箱清水",
        "0600042|北海道|札幌市中央区|大通西（１～１９丁目）",
        "0640820|北海道|札幌市中央区|大通西（２０～２８丁目）",
        "0660005|北海道|千歳市|協和（８８－２、２７１－１０、３４３－２、４０４－１）",
        "0660006|北海道|千歳市|協和（次のビルを除く）",
        "0493100|北海道|二海郡八雲町|",
        "6008216|京都府|京都市下京区|東塩小路町,西側"};
    // The same rows must give the same records as code page 932 and, on the next line, as UTF-8
    // behind a byte order mark.
    EXPECT_EQ(flatten(read(zipsearch::testing::toCp932(csv))), expected);
    EXPECT_EQ(flatten(read("\xEF\xBB\xBF" + csv)), expected);  // utf_ken_all.csv
    dir.writeBytes("KEN_ALL.CSV", zipsearch::testing::toCp932(csv));
    const std::vector<NumberAfterName> follows =
        readKenAll((dir.path() / "KEN_ALL.CSV").string()).numbersAfterNames;
    // Only the 八雲町 row leaves a name. The row 以下に掲載がない場合 empties its town as well but names
    // nothing, so a count of 2 would mean that the two kinds were confused.
    ASSERT_EQ(follows.size(), 1u);
    EXPECT_EQ(toUtf8(follows[0].prefecture + U"|" + follows[0].municipality + U"|" +
                     follows[0].zip + U"|" + follows[0].name),
              "北海道|二海郡八雲町|0493100|八雲町");
}

// 髙, 﨑 and ① lie outside JIS X 0208, and the round trip through code page 932 must bring back
// exactly these characters and not their common variants 高 and 崎.
TEST_F(KenAllSourceTest, ExtensionCharactersOfCodePage932AreRead) {
    EXPECT_EQ(
        flatten(read(zipsearch::testing::toCp932(kenRow("3800001", "長野県", "長野市", "髙﨑①")))),
        (std::vector<std::string>{"3800001|長野県|長野市|髙﨑①"}));
}

TEST_F(KenAllSourceTest, BadRowsNameTheLine) {
    const std::string good = kenRow("3800801", "長野県", "長野市", "箱清水");
    EXPECT_NE(buildError([&] {
                  read(zipsearch::testing::toCp932(good + kenRow("1000000", "火星県", "市", "町")));
              }).find(":2: \"火星県\" is not a prefecture"),
              std::string::npos);
    EXPECT_NE(buildError([&] {
                  read(zipsearch::testing::toCp932(good + "1,2,3\r\n"));
              }).find(":2: 3 columns where there should be 15"),
              std::string::npos);
}

// write() hands the records over as one source called "source", the name that error messages then
// carry, and returns the writer's report as text such as "20nagano=2 ". Calls within a test share
// the folder, so a second call is a refresh of the first set.
class DataSetWriterTest : public ::testing::Test {
protected:
    std::string write(const std::vector<PostalRecord>& records) {
        std::string printed;
        const SourceData sources[] = {{"source", records, {}}};
        for (const WrittenPrefecture& w : writeDataSet(sources, out.string())) {
            printed += std::string(w.prefecture->stem) + "=" + std::to_string(w.records) + " ";
        }
        return printed;
    }
    TempDir out;
};

// The records arrive as 長野県, 北海道, 長野県, 京都府 and must come out in the order of the prefecture
// numbers 01, 20, 26, with the two of 長野県 gathered into one file.
TEST_F(DataSetWriterTest, WritesIndexInJisOrderAndQuotesFieldsWithCommas) {
    EXPECT_EQ(write({{U"3800801", U"長野県", U"長野市", U"箱清水", {}, 1},
                     {U"0600042", U"北海道", U"札幌市中央区", U"大通西（１～１９丁目）", {}, 2},
                     {U"6008216", U"京都府", U"京都市下京区", U"東塩小路町,西側", {}, 3},
                     {U"3800002", U"長野県", U"長野市", U"", {}, 4}}),
              "01hokkaido=1 20nagano=2 26kyoto=1 ");
    // Each index line holds the name, the stem of the data file and its number of records. The
    // stems end in -g1 because the folder was empty and this is its first generation.
    EXPECT_EQ(readCp932(out.path() / "pref.txt"),
              "北海道,01hokkaido-g1,1\r\n長野県,20nagano-g1,2\r\n京都府,26kyoto-g1,1\r\n");
    // Within a prefecture the order of the source is kept: 3800801 stays ahead of 3800002 although
    // its code is higher.
    EXPECT_EQ(readCp932(out.path() / "20nagano-g1.txt"),
              "3800801,長野県,長野市,箱清水\r\n3800002,長野県,長野市,\r\n");
    EXPECT_EQ(readCp932(out.path() / "26kyoto-g1.txt"),
              "6008216,京都府,京都市下京区,\"東塩小路町,西側\"\r\n");
}

TEST_F(DataSetWriterTest, FoldsDashesTheWayWindowsWritesThem) {
    write({{U"0600042",
            U"北海道",
            U"札幌市中央区",
            U"大通西（１\u301C１９丁目）\u2212\u2016\u2014",
            {},
            1}});
    // The expected bytes are spelled out, since the point is which code each character gets:
    // U+301C becomes 81 60, U+2212 81 7C, U+2016 81 61 and U+2014 81 5C. Reading the file through
    // the decoder would not show this.
    EXPECT_EQ(readFileBytes((out.path() / "01hokkaido-g1.txt").string()),
              zipsearch::testing::toCp932("0600042,北海道,札幌市中央区,大通西（１") + "\x81\x60" +
                  zipsearch::testing::toCp932("１９丁目）") + "\x81\x7c\x81\x61\x81\x5c\r\n");
}

// Starts from a good set of 長野県 and tries to refresh it with five bad ones. The index must stay as
// it was, and no file of a second generation or of unfinished work may remain.
TEST_F(DataSetWriterTest, BadRecordFailsNamingItsLineAndLeavesTheOldDataSet) {
    write({{U"3800801", U"長野県", U"長野市", U"箱清水", {}, 1}});
    const std::string before = readCp932(out.path() / "pref.txt");

    // The last number of each record is its source line, which the message must repeat after the
    // source's name. Full-width digits are digits to a reader but still refused, and the two
    // characters that code page 932 lacks are reported with their code points.
    struct Case {
        PostalRecord record;
        const char* message;
    } cases[] = {
        {{U"380080", U"長野県", U"長野市", U"", {}, 7},
         "source:7: the postal code \"380080\" is not seven digits"},
        {{U"３８００８０１", U"長野県", U"長野市", U"", {}, 7}, "is not seven digits"},
        {{U"3800801", U"火星県", U"市", U"", {}, 8}, "source:8: \"火星県\" is not a prefecture"},
        {{U"3800801", U"長野県", U"長野市", U"俱知安", {}, 9},
         "source:9: \"俱\" (U+4FF1) cannot be written in Shift_JIS (CP932)"},
        {{U"3800801", U"長野県", U"長野市", U"¥", {}, 9}, "\"¥\" (U+00A5)"},
    };
    for (const Case& c : cases) {
        const std::string message = buildError([&] {
            // A good record of 北海道 goes first, so there is something valid to write before the
            // fault; the check for 01hokkaido-g2.txt below shows that it was not put in place.
            write({{U"0600042", U"北海道", U"札幌市中央区", U"大通西", {}, 1}, c.record});
        });
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
    EXPECT_EQ(readCp932(out.path() / "pref.txt"), before);
    EXPECT_FALSE(std::filesystem::exists(out.path() / "01hokkaido-g2.txt"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out.path()),
                            std::filesystem::directory_iterator()),
              4);  // pref.txt, 20nagano-g1.txt, sources.txt and the lock, no work files left
}

// Tests both sides of the limit: 32768 records fail, and after one is removed 32767 are written.
// The records are equal but for their line, so this also shows that repeated addresses are counted
// and not merged.
TEST_F(DataSetWriterTest, MoreThan32767RecordsInAPrefectureFail) {
    std::vector<PostalRecord> records(32768,
                                      PostalRecord{U"0600000", U"北海道", U"札幌市", U"", {}, 0});
    for (std::size_t i = 0; i < records.size(); ++i) {
        records[i].sourceLine = static_cast<std::int64_t>(i + 1);
    }
    EXPECT_NE(buildError([&] {
                  write(records);
              }).find("source:32768: 北海道 has more than 32767 records"),
              std::string::npos);
    records.pop_back();
    EXPECT_EQ(write(records), "01hokkaido=32767 ");
}

// Builds a set from a CSV and searches it with the code the window uses, so a disagreement between
// writer and reader about names, counts or encoding shows up here.
TEST(ZipdataEndToEnd, KenAllBuildIsSearchedByLookupRun) {
    TempDir source;
    source.writeCp932("KEN_ALL.CSV",
                      kenRow("3800801", "長野県", "長野市", "箱清水") +
                          kenRow("0600042", "北海道", "札幌市中央区", "大通西（１～１９丁目）") +
                          kenRow("0640820", "北海道", "札幌市中央区", "大通西（２０～２８丁目）"));
    TempDir data;
    const SourceData sources[] = {readKenAll((source.path() / "KEN_ALL.CSV").string())};
    writeDataSet(sources, data.string());

    RecordingPresenter nagano("長野県", "箱清水");
    EXPECT_EQ(nagano.run(data.string()), LookupOutcome::kFound);
    EXPECT_EQ(nagano.events.back(), "result 〒380-0801 住所 : 長野県長野市箱清水\r\n");

    RecordingPresenter sapporo("北海道", "大通西");
    sapporo.run(data.string());
    // Both towns begin with the keyword, and their lines arrive together in a single event in the
    // order of the CSV. Codes are shown with a hyphen after the third digit.
    EXPECT_EQ(sapporo.events.back(),
              "result 〒060-0042 住所 : 北海道札幌市中央区大通西（１～１９丁目）\r\n"
              "〒064-0820 住所 : 北海道札幌市中央区大通西（２０～２８丁目）\r\n");
}

// A KEN_ALL row of a municipality whose local government code is given.
std::string kenRowOf(const std::string& code, const std::string& zip, const std::string& prefecture,
                     const std::string& city, const std::string& town) {
    // Laid out as in kenRow, but the first column is the caller's, so that a row here can carry
    // the same code as a row of the history.
    return code + ",\"000  \",\"" + zip + "\",\"ｹﾝ\",\"ｼ\",\"ﾁｮｳ\",\"" + prefecture + "\",\"" +
           city + "\",\"" + town + "\",0,0,0,0,0,0\r\n";
}

// e-Stat's record of municipal changes, as the government words it: each
// old name leads to the municipalities of today that hold its area, through
// every change since (a merger into a city that then got wards, a rename,
// a reorganisation of wards that split one), and names still in use are
// none.
TEST(MunicipalityHistory, OldNamesFollowEveryChangeToTodaysMunicipalities) {
    TempDir source;
    const std::string header =
        "\"標準地域コード\",\"都道府県\",\"政令市・郡・支庁・振興局等\","
        "\"政令市・郡・支庁・振興局等"
        "（ふりがな）\",\"市区町村\",\"市区町村（ふりがな）\",\"廃置分合等施行年月日\","
        "\"改正事由\"\n";
    // Fills six of the eight columns and leaves the two readings empty. The description is quoted
    // because it may hold a line break, as the one for 一関市 does; the reader must not take that for
    // the end of the row.
    const auto row = [](const std::string& code, const std::string& prefecture,
                        const std::string& group, const std::string& name, const std::string& date,
                        const std::string& change) {
        return "\"" + code + "\",\"" + prefecture + "\",\"" + group + "\",\"\",\"" + name +
               "\",\"\",\"" + date + "\",\"" + change + "\"\n";
    };
    const std::string ichinoseki =
        "一関市(03209)、東山町(03424)が合併し、一関市を新設\n東磐井郡(03420)の廃止";
    const std::string saitama = "浦和市(11204)、大宮市(11205)が合併し、さいたま市(11244)を新設";
    // The second step of a chain. 浦和市 (11204) and 大宮市 (11205) first become さいたま市 (11244), which
    // then becomes 11100, while the addresses list only its wards. Each of the two old cities is
    // therefore expected to lead to both wards in the CSV, which makes four entries.
    const std::string designated = "さいたま市(11244)のさいたま市(11100)への政令指定都市施行";
    // One sentence with two reorganisations, in full-width brackets. Part of 北区 goes to 中央区 and
    // the remainder to 浜名区, so 北区 must give two entries, while 中区 and 浜北区 give one each.
    const std::string hamamatsu =
        "浜松市（22130）の区の再編　中区（22131）、北区（22135）（三方原地区／初生町）を中央区（221"
        "38）"
        "に再編　北区（22135）（三方原地区以外）、浜北区（22136）を浜名区（22139）に再編";
    const std::string osaka = "北区(27101)と大淀区(27112)が統合し、北区(27127)を新設";
    const std::string imabari = "今治市(38202)、朝倉村(38341)が合併し、今治市を新設";
    source.writeBytes("haichi.csv",
                      header + row("03209", "岩手県", "", "一関市", "2005-09-20", ichinoseki) +
                          row("03424", "岩手県", "東磐井郡", "東山町", "2005-09-20", ichinoseki) +
                          row("28221", "兵庫県", "", "篠山市", "2019-05-01",
                              "篠山市(28221)が丹波篠山市(28221)に名称変更") +
                          row("28221", "兵庫県", "", "丹波篠山市", "2019-05-01",
                              "篠山市(28221)が丹波篠山市(28221)に名称変更") +
                          row("11204", "埼玉県", "", "浦和市", "2001-05-01", saitama) +
                          row("11205", "埼玉県", "", "大宮市", "2001-05-01", saitama) +
                          row("11244", "埼玉県", "", "さいたま市", "2001-05-01", saitama) +
                          row("11100", "埼玉県", "さいたま市", "", "2003-04-01", designated) +
                          row("22131", "静岡県", "浜松市", "中区", "2024-01-01", hamamatsu) +
                          row("22135", "静岡県", "浜松市", "北区", "2024-01-01", hamamatsu) +
                          row("22136", "静岡県", "浜松市", "浜北区", "2024-01-01", hamamatsu) +
                          row("22138", "静岡県", "浜松市", "中央区", "2024-01-01", hamamatsu) +
                          row("22139", "静岡県", "浜松市", "浜名区", "2024-01-01", hamamatsu) +
                          row("27112", "大阪府", "大阪市", "大淀区", "1989-02-13", osaka) +
                          row("27127", "大阪府", "大阪市", "北区", "1989-02-13", osaka) +
                          row("38202", "愛媛県", "", "今治市", "2005-01-16", imabari) +
                          row("38341", "愛媛県", "越智郡", "朝倉村", "2005-01-16", imabari));
    // Today's municipalities, by the codes the history ends in. 丹波篠山市 kept the code 28221 through
    // its renaming, so the code alone cannot tell the old name from the new one.
    source.writeCp932("KEN_ALL.CSV",
                      kenRowOf("03209", "0290302", "岩手県", "一関市", "東山町長坂") +
                          kenRowOf("28221", "6692332", "兵庫県", "丹波篠山市", "北新町") +
                          kenRowOf("11107", "3300061", "埼玉県", "さいたま市浦和区", "常盤") +
                          kenRowOf("11103", "3300846", "埼玉県", "さいたま市大宮区", "大門町") +
                          kenRowOf("22138", "4338112", "静岡県", "浜松市中央区", "初生町") +
                          kenRowOf("22139", "4340031", "静岡県", "浜松市浜名区", "小林") +
                          kenRowOf("27127", "5300001", "大阪府", "大阪市北区", "梅田") +
                          kenRowOf("38202", "7991601", "愛媛県", "今治市", "朝倉上"));
    const SourceData addresses = readKenAll((source.path() / "KEN_ALL.CSV").string());
    // A set, so the order in which the names are returned does not matter.
    std::set<std::string> found;
    for (const OldName& old :
         oldNamesFromHistory((source.path() / "haichi.csv").string(), addresses)) {
        found.insert(toUtf8(old.prefecture + U"|" + old.name + U"|") + old.date +
                     toUtf8(U"|" + old.todayPrefecture + U"|" + old.todayMunicipality));
    }
    // Eleven entries. 一関市 and 今治市 took part in mergers but are still names in use, so they are
    // absent, while 東山町 and 朝倉村 appear with the district they belonged to.
    EXPECT_EQ(found, (std::set<std::string>{
                         "岩手県|東磐井郡東山町|2005-09-20|岩手県|一関市",
                         "兵庫県|篠山市|2019-05-01|兵庫県|丹波篠山市",
                         "埼玉県|浦和市|2001-05-01|埼玉県|さいたま市浦和区",
                         "埼玉県|浦和市|2001-05-01|埼玉県|さいたま市大宮区",
                         "埼玉県|大宮市|2001-05-01|埼玉県|さいたま市浦和区",
                         "埼玉県|大宮市|2001-05-01|埼玉県|さいたま市大宮区",
                         "静岡県|浜松市中区|2024-01-01|静岡県|浜松市中央区",
                         "静岡県|浜松市北区|2024-01-01|静岡県|浜松市中央区",
                         "静岡県|浜松市北区|2024-01-01|静岡県|浜松市浜名区",
                         "静岡県|浜松市浜北区|2024-01-01|静岡県|浜松市浜名区",
                         "愛媛県|越智郡朝倉村|2005-01-16|愛媛県|今治市",
                     }));

    // Built into the data set, beside the index.
    TempDir data;
    const SourceData sources[] = {addresses};
    writeDataSet(sources, data.string(), Coverage::kKeepEvery, {},
                 oldNamesFromHistory((source.path() / "haichi.csv").string(), addresses));
    // Reading the names back from the folder must give as many as were found above, 11, so none is
    // lost or doubled on the way through the file.
    EXPECT_EQ(readOldNames(data.string()).size(), found.size());
}

// The zipdata program as a user runs it, on a Japan Post CSV of two
// prefectures and one of only the first.
class ZipdataProgramTest : public ::testing::Test {
protected:
    // nagano.csv repeats a row of both.csv, so going from one to the other changes nothing but the
    // loss of 北海道.
    void SetUp() override {
        source.writeCp932("both.csv", kenRow("3800801", "長野県", "長野市", "箱清水") +
                                          kenRow("0600042", "北海道", "札幌市中央区", "大通西"));
        source.writeCp932("nagano.csv", kenRow("3800801", "長野県", "長野市", "箱清水"));
    }
    // Runs the built program as a separate process and returns its exit status and both outputs.
    zipsearch::testing::ProgramRun zipdata(const std::vector<std::string>& args) {
        return zipsearch::testing::runProgram(ZIPDATA, args, scratch);
    }
    std::string csv(const char* name) const { return (source.path() / name).string(); }

    TempDir source;
    TempDir data;
    TempDir scratch;
};

// Wrong command lines must end with status 2 and a pointer to the help, before anything is
// written. The folder out does not exist at the start, so its absence after all the cases proves
// that none of them got as far as creating it.
TEST_F(ZipdataProgramTest, OptionsAnywhereHelpFirstAndNoSourceTwice) {
    const std::string out = (data.path() / "out").string();
    // Help is asked for after a source and without a data folder, and must still win over the
    // complaint about the missing folder.
    const auto help = zipdata({"--ken-all", csv("both.csv"), "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("usage: zipdata", 0), 0u);
    EXPECT_EQ(help.err, "");
    // Had the option been taken for the data folder, a folder of that name would have appeared in
    // the working directory.
    EXPECT_FALSE(std::filesystem::exists("--help"));
    // The version is printed although the source named after it does not exist, so sources are not
    // opened first.
    EXPECT_EQ(zipdata({"--version", "--skk", "x"}).out.rfind("zipdata ", 0), 0u);

    struct Case {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--skk", csv("both.csv"), "--ken-all", csv("both.csv"), out}, "give --skk or --ken-all"},
        {{"--ken-all", csv("both.csv"), "--ken-all", csv("nagano.csv"), out},
         "--ken-all given twice"},
        {{"--ken-all", csv("both.csv")}, "give the data folder DIR"},
        {{"--ken-all", csv("both.csv"), out, "extra"}, "too many arguments: extra"},
        {{"--ken-all", csv("both.csv"), ""}, "the data folder needs a name"},
        {{"--frobnicate", out}, "unknown option --frobnicate"},
        {{out}, "give a source"},
        {{"--download", "--ken-all", csv("both.csv"), out}, "give --download or --ken-all"},
        {{"--force", "--ken-all", csv("both.csv"), out}, "--force goes with --download"},
        {{"--history", csv("both.csv"), out}, "--history goes with --ken-all"},
        {{"--from", "file:///tmp", "--ken-all", csv("both.csv"), out},
         "--from goes with --download"},
        {{"--download", "--from=ftp://mirror.example/japanpost", out},
         "--from takes an http://, https:// or file:// address, not ftp://"},
        {{"--download", "--from", "mirror.example", out}, "not mirror.example"},
        {{"--download", out, "--from"}, "--from needs an address"},
    };
    for (const Case& c : cases) {
        const auto r = zipdata(c.args);
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_TRUE(r.err.ends_with("\nTry 'zipdata --help' for more information.\n")) << r.err;
    }
    EXPECT_FALSE(std::filesystem::exists(out));

    // The form with an equals sign is accepted too, and a correct call creates the folder that the
    // refused ones left alone.
    EXPECT_EQ(zipdata({"--ken-all=" + csv("both.csv"), out}).status, 0);
    EXPECT_TRUE(std::filesystem::exists(data.path() / "out" / "pref.txt"));
}

// Sources that cover fewer prefectures than the data in place are refused,
// naming those that would go, unless the whole set is to be replaced.
TEST_F(ZipdataProgramTest, FewerPrefecturesOnlyWhenAskedToReplaceAll) {
    ASSERT_EQ(zipdata({"--ken-all", csv("both.csv"), data.string()}).status, 0);
    const std::string index = zipsearch::testing::readBytes(data.path() / "pref.txt");

    // This failure has status 1, unlike the 2 for a wrong command line: the arguments are fine,
    // but the data would lose a prefecture.
    const auto refused = zipdata({"--ken-all", csv("nagano.csv"), data.string()});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("no records of 1 prefectures that the data in use have "
                               "(北海道); to replace the whole set with fewer, give --replace-all"),
              std::string::npos)
        << refused.err;
    EXPECT_EQ(zipsearch::testing::readBytes(data.path() / "pref.txt"), index);

    EXPECT_EQ(zipdata({"--ken-all", csv("nagano.csv"), "--replace-all", data.string()}).status, 0);
    // The generation is g2, directly after the g1 of the first build, so the refused attempt used
    // up no number. 北海道 is gone from the index.
    EXPECT_EQ(readCp932(data.path() / "pref.txt"), "長野県,20nagano-g2,1\r\n");
}

// The reason for a file the system refuses, in words, with no library
// wording around it.
TEST_F(ZipdataProgramTest, AFolderThatCannotBeMadeIsNamedPlainly) {
    // An ordinary file stands where a parent folder would have to be, so the system refuses to
    // create anything below it. The message is compared whole, which rules out extra text before
    // or after the reason.
    source.writeBytes("file", "x");
    const auto r = zipdata({"--ken-all", csv("both.csv"), csv("file") + "/data"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "zipdata: " + csv("file") + "/data: Not a directory\n");
}

}  // namespace
}  // namespace zipsearch::zipdata
