// Reading whole address lines into their postal codes: a rule a case, on
// small data sets as the build writes them (the default data) and as a
// refresh from Japan Post's KEN_ALL.CSV writes them (with its notes); then
// the whole country, where the national data were built.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <thread>

#include "address/address_index.h"
#include "address/address_match.h"
#include "address/folding.h"
#include "address/look_alike_kanji.h"
#include "address/prefecture_names.h"
#include "address/town_note.h"
#include "lookup/data_set.h"
#include "lookup/lookup_failures.h"
#include "lookup/old_names.h"
#include "runtime/characters.h"
#include "runtime/failure.h"
#include "tests/national_data.h"
#include "tests/test_support.h"
#include "tools/zipdata/data_set_writer.h"
#include "tools/zipdata/ken_all_source.h"

namespace zipsearch::address {
namespace {

using zipsearch::testing::NationalData;
using zipsearch::testing::TempDir;
using zipsearch::testing::TownAreaCodes;
using zipsearch::testing::townAreaCodes;

struct Case {
    const char* line;
    std::vector<std::string> codes;  // the candidates' codes, in order
    const char* level;
    const char* rest;
};

std::string codeOf(const AddressIndex& index, RecordId record) {
    AddressIndex::ZipText zip;
    return toUtf8(index.record(record, zip).zip);
}

// The candidates' codes, their level and the rest, as text to compare.
std::string describe(const AddressIndex& index, const std::string& line) {
    const Text text = fromUtf8(line);
    const AddressMatch match = matchAddress(index, text);
    std::string out;
    for (const Candidate& candidate : match.candidates) {
        out += codeOf(index, candidate.record) + " ";
    }
    out += match.candidates.empty() ? "-" : levelName(match.candidates.front().level);
    return out + " [" + toUtf8(TextView(text).substr(match.rest)) + "]";
}

std::string expected(const Case& c) {
    std::string out;
    for (const std::string& code : c.codes) {
        out += code + " ";
    }
    return out + c.level + " [" + c.rest + "]";
}

void expectCases(const AddressIndex& index, std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        EXPECT_EQ(describe(index, c.line), expected(c)) << c.line;
    }
}

// The default data: town areas without notes, floors written into names.
class DefaultDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        data.writeCp932("pref.txt",
                        "北海道,01hokkaido,8\r\n東京都,13tokyo,11\r\n長野県,20nagano,10\r\n"
                        "京都府,26kyoto,3\r\n広島県,34hiroshima,2\r\n");
        data.writeCp932("01hokkaido.txt",
                        "0600000,北海道,札幌市中央区,\r\n"
                        "0600001,北海道,札幌市中央区,北一条西\r\n"
                        "0600063,北海道,札幌市中央区,南三条西\r\n"
                        "0600042,北海道,札幌市中央区,大通西\r\n"
                        "0711501,北海道,上川郡東神楽町,北一線\r\n"
                        "0028043,北海道,札幌市北区,東茨戸\r\n"
                        "0028041,北海道,札幌市北区,東茨戸一条\r\n");
        data.writeCp932("13tokyo.txt",
                        "1000000,東京都,千代田区,\r\n"
                        "1000013,東京都,千代田区,霞が関\r\n"
                        "1006001,東京都,千代田区,霞が関霞が関ビル１階\r\n"
                        "1006027,東京都,千代田区,霞が関霞が関ビル２７階\r\n"
                        "1006090,東京都,千代田区,霞が関霞が関ビル\r\n"
                        "1006090,東京都,千代田区,霞が関霞が関ビル地階\r\n"
                        "1000005,東京都,千代田区,丸の内\r\n"
                        "1008799,東京都,千代田区,丸の内１【丸の内商事　株式会社】\r\n"
                        "1830000,東京都,府中市,\r\n"
                        "1830022,東京都,府中市,宮西町\r\n"
                        "1040028,東京都,中央区,八重洲\r\n");
        data.writeCp932("20nagano.txt",
                        "3800000,長野県,長野市,\r\n"
                        "3800801,長野県,長野市,箱清水\r\n"
                        "3800802,長野県,長野市,旭ケ丘\r\n"
                        "3800803,長野県,長野市,大字安茂里\r\n"
                        "3800804,長野県,長野市,髙田\r\n"
                        "3800805,長野県,長野市,三輪\r\n"
                        "3800806,長野県,長野市,三輪田町\r\n"
                        "3994601,長野県,上伊那郡箕輪町,中箕輪\r\n"
                        "3994602,長野県,上伊那郡箕輪町,三輪\r\n"
                        "6390000,長野県,大和郡山町,北\r\n");
        data.writeCp932("26kyoto.txt",
                        "6040000,京都府,京都市中京区,\r\n"
                        "6048153,京都府,京都市中京区,笋町\r\n"
                        "6048154,京都府,京都市中京区,笋町\r\n");
        data.writeCp932("34hiroshima.txt",
                        "7260000,広島県,府中市,\r\n"
                        "7260005,広島県,府中市,元町\r\n");
        DataSet set(data.string());
        index = std::make_unique<AddressIndex>(set);
    }

    TempDir data;
    std::unique_ptr<AddressIndex> index;
};

TEST_F(DefaultDataTest, WidthNumbersAndSpacesAsPeopleTypeThem) {
    expectCases(*index, {
                            {"長野県長野市箱清水1-2-3", {"3800801"}, "town", "1-2-3"},
                            {"長野県 長野市 箱清水１丁目２番３号 ハイツ１０１",
                             {"3800801"},
                             "town",
                             "１丁目２番３号 ハイツ１０１"},
                            {"長野県長野市箱清水一丁目2-3", {"3800801"}, "town", "一丁目2-3"},
                            {"長野県長野市箱清水2番地の3", {"3800801"}, "town", "2番地の3"},
                            {"長野県長野市箱清水１２３番地", {"3800801"}, "town", "１２３番地"},
                            {"ﾅｶﾞﾉｼ", {}, "-", "ﾅｶﾞﾉｼ"},
                            {"長野県長野市三輪3-1", {"3800805"}, "town", "3-1"},
                            {"東京都中央区八重洲1-1", {"1040028"}, "town", "1-1"},
                        });
}

TEST_F(DefaultDataTest, PlaceNameVariants) {
    expectCases(*index, {
                            {"長野県長野市旭ヶ丘5", {"3800802"}, "town", "5"},
                            {"長野県長野市旭が丘5", {"3800802"}, "town", "5"},
                            {"長野県長野市旭ガ丘5", {"3800802"}, "town", "5"},
                            {"長野県長野市高田1", {"3800804"}, "town", "1"},
                            {"東京都千代田区霞ヶ関1-1", {"1000013"}, "town", "1-1"},
                        });
}

TEST_F(DefaultDataTest, PartsLeftOutOrAdded) {
    expectCases(*index, {
                            {"長野市箱清水1-2-3", {"3800801"}, "town", "1-2-3"},
                            {"長野県上伊那郡箕輪町中箕輪1", {"3994601"}, "town", "1"},
                            {"長野県箕輪町中箕輪1", {"3994601"}, "town", "1"},
                            {"長野県長野市安茂里1", {"3800803"}, "town", "1"},
                            {"長野県長野市大字安茂里1", {"3800803"}, "town", "1"},
                            {"長野県長野市字安茂里1", {"3800803"}, "town", "1"},
                            // A municipality known in two prefectures: the town decides.
                            {"府中市宮西町1-1", {"1830022"}, "town", "1-1"},
                            {"府中市元町1", {"7260005"}, "town", "1"},
                            {"府中市", {"1830000", "7260000"}, "municipality", ""},
                            {"広島県府中市", {"7260000"}, "municipality", ""},
                            // 郡山 is no 郡.
                            {"長野県大和郡山町北1", {"6390000"}, "town", "1"},
                            // The municipality left out: the prefecture's town
                            // areas of that name, decided where there is one.
                            {"長野県箱清水1-2-3", {"3800801"}, "town", "1-2-3"},
                            {"長野県中箕輪", {"3994601"}, "town", ""},
                            {"長野県三輪3-1", {"3800805", "3994602"}, "town", "3-1"},
                            // A municipality's name with a slip (長野し): its
                            // town area, for a check (below).
                            {"長野県長野し箱清水1-2-3", {"3800801"}, "town", "1-2-3"},
                            {"東京都丸の内1-1", {"1000005"}, "town", "1-1"},
                            // And the prefecture too: the country's.
                            {"箱清水1-2-3", {"3800801"}, "town", "1-2-3"},
                            {"大字安茂里1", {"3800803"}, "town", "1"},
                            {"元町1", {"7260005"}, "town", "1"},
                            {"三輪3-1", {"3800805", "3994602"}, "town", "3-1"},
                            {"東茨戸1-2-314-15", {"0028041"}, "town", "2-314-15"},
                            {"箱清水ハイツ1", {}, "-", "箱清水ハイツ1"},
                            {"茨木県箱清水1-2-3", {}, "-", "茨木県箱清水1-2-3"},
                        });
    EXPECT_TRUE(matchAddress(*index, U"長野県長野し箱清水1-2-3").corrected);
}

// An old code of three or five digits before the address (from before
// 1998's seven) is passed over; the address decides.
TEST_F(DefaultDataTest, AnOldCodeInFrontIsPassedOver) {
    expectCases(*index, {
                            {"〒380 長野市箱清水1-2-3", {"3800801"}, "town", "1-2-3"},
                            {"〒380-08 長野県長野市箱清水1-2-3", {"3800801"}, "town", "1-2-3"},
                            {"〒38008長野市箱清水1-2-3", {"3800801"}, "town", "1-2-3"},
                            {"380　長野市箱清水1-2-3", {"3800801"}, "town", "1-2-3"},
                        });
}

// A town area's name written with one slip (a character wrong, missing,
// extra, or two swapped) before a house number is read as the town area's,
// marked for a person to check; two slips are no town area.
TEST_F(DefaultDataTest, ASlipInATownAreasNameIsMarkedForACheck) {
    struct Slip {
        const char* line;
        const char* code;
        bool corrected;
    };
    for (const Slip& slip : {
             Slip{"東京都千代田区丸の打1-1", "1000005", true},
             Slip{"長野県長野市箱清1-2-3", "3800801", true},
             Slip{"長野県長野市箱x清水1-2-3", "3800801", true},
             Slip{"長野県長野市清箱水1-2-3", "3800801", true},
             Slip{"長野県長野市箱清水1-2-3", "3800801", false},
             Slip{"長野県長野市箱根山1", "3800000", false},
             // A name of two characters: a look-alike kanji only.
             Slip{"長野県長野市三輸3-1", "3800805", true},
             Slip{"長野県長野市王輪3-1", "3800000", false},
             Slip{"長野県長野市三x3-1", "3800000", false},
         }) {
        const AddressMatch match = matchAddress(*index, fromUtf8(slip.line));
        ASSERT_EQ(match.candidates.size(), 1U) << slip.line;
        EXPECT_EQ(codeOf(*index, match.candidates.front().record), slip.code) << slip.line;
        EXPECT_EQ(match.corrected, slip.corrected) << slip.line;
    }
    // A slip that leaves another town area's name in front (三輪田町 as
    // 三輪円町 begins with 三輪): both, for a person to choose.
    const AddressMatch both = matchAddress(*index, U"長野県長野市三輪円町1");
    EXPECT_TRUE(both.corrected);
    EXPECT_EQ(describe(*index, "長野県長野市三輪円町1"), "3800805 3800806 town [円町1]");
}

// A town area decides only where the line goes on from its name as an
// address goes on; 大字 and 字 are words of their own, never the start of a
// town area's name (大 of 大字, 大和 of 大字和田).
TEST(WholeLine, ATownAreaDecidesOnlyWhereTheLineIsAllRead) {
    TempDir data;
    data.writeCp932("pref.txt", "茨城県,08ibaraki,5\r\n");
    data.writeCp932("08ibaraki.txt",
                    "3050000,茨城県,つくば市,\r\n"
                    "3050016,茨城県,つくば市,大\r\n"
                    "3050017,茨城県,つくば市,大和\r\n"
                    "3050018,茨城県,つくば市,稲\r\n"
                    "3050019,茨城県,つくば市,青野町\r\n");
    DataSet set(data.string());
    const AddressIndex index(set);
    struct WholeLineCase {
        const char* line;
        const char* code;  // the first candidate's; "-" where none
        bool decided;
    };
    for (const WholeLineCase& c : {
             WholeLineCase{"つくば市大字大123", "3050016", true},
             WholeLineCase{"つくば市大字稲123", "3050018", true},
             WholeLineCase{"つくば市字稲123", "3050018", true},
             WholeLineCase{"つくば市大字和田123", "3050000", false},
             WholeLineCase{"つくば市大和田123", "3050017", false},
             WholeLineCase{"つくば市稲原123", "3050018", false},
             WholeLineCase{"つくば市稲原", "3050018", false},
             WholeLineCase{"つくば市稲 原123", "3050018", true},
             WholeLineCase{"つくば市稲字原123", "3050018", true},
             WholeLineCase{"つくば市稲甲12", "3050018", true},
             WholeLineCase{"つくば市稲地内", "3050018", true},
             WholeLineCase{"つくば市稲三百", "3050018", true},
             WholeLineCase{"つくば市稲（1-2）", "3050018", true},
             WholeLineCase{"つくば市稲1 サンプルハイツ", "3050018", true},
             WholeLineCase{"つくば市青野町綾部6-7", "3050019", true},
             WholeLineCase{"つくば市青野町綾6-7", "3050019", false},
         }) {
        const AddressMatch match = matchAddress(index, fromUtf8(c.line));
        EXPECT_EQ(match.candidates.empty() ? "-" : codeOf(index, match.candidates.front().record),
                  c.code)
            << c.line;
        EXPECT_EQ(!match.candidates.empty() && !match.corrected &&
                      match.candidates.front().level != MatchLevel::kMunicipality,
                  c.decided)
            << c.line;
    }
}

// A municipality's old name, with its 郡, with any 郡 or none, or after
// its prefecture, is read as today's municipality; in another prefecture
// it is none, and today's name is no old name.
TEST(OldNames, AnOldNameIsReadAsTodaysMunicipality) {
    TempDir data;
    data.writeCp932("pref.txt", "北海道,01hokkaido,1\r\n長野県,20nagano,3\r\n");
    data.writeCp932("01hokkaido.txt", "0600000,北海道,札幌市中央区,\r\n");
    data.writeCp932("20nagano.txt",
                    "3800000,長野県,長野市,\r\n"
                    "3802201,長野県,長野市,豊野町豊野\r\n"
                    "3800801,長野県,長野市,箱清水\r\n");
    data.writeBytes("old-names.txt", "長野県\t上水内郡豊野町\t2005-01-01\t長野県\t長野市\n");
    DataSet set(data.string());
    const AddressIndex index(set);
    struct OldLine {
        const char* line;
        const char* code;  // "-" where nothing is found
        bool oldName;
        const char* rest;
    };
    for (const OldLine& c : {
             OldLine{"長野県上水内郡豊野町豊野1", "3802201", true, "1"},
             OldLine{"豊野町豊野 1-2", "3802201", true, "1-2"},
             OldLine{"長野県下高井郡豊野町豊野1", "3802201", true, "1"},
             OldLine{"長野県豊野町箱清水1", "3800801", true, "1"},
             OldLine{"長野県豊野町", "3800000", true, ""},
             OldLine{"長野県長野市豊野町豊野1", "3802201", false, "1"},
             OldLine{"北海道豊野町豊野1", "-", false, "豊野町豊野1"},
         }) {
        const AddressMatch match = matchAddress(index, fromUtf8(c.line));
        EXPECT_EQ(match.candidates.empty() ? "-" : codeOf(index, match.candidates.front().record),
                  c.code)
            << c.line;
        EXPECT_EQ(match.oldName, c.oldName) << c.line;
        EXPECT_EQ(toUtf8(TextView(fromUtf8(c.line)).substr(match.rest)), c.rest) << c.line;
    }
}

// An office with a code of its own, named after its address the ways
// people write a company's name.
TEST_F(DefaultDataTest, OfficesByName) {
    expectCases(*index,
                {
                    {"東京都千代田区丸の内1-1-1 丸の内商事株式会社",
                     {"1008799"},
                     "office",
                     "1-1-1 丸の内商事株式会社"},
                    {"千代田区丸の内1 株式会社丸の内商事 総務部",
                     {"1008799"},
                     "office",
                     "1 株式会社丸の内商事 総務部"},
                    {"千代田区丸の内1 (株)丸の内商事", {"1008799"}, "office", "1 (株)丸の内商事"},
                    {"千代田区丸の内1 ㈱丸の内商事", {"1008799"}, "office", "1 ㈱丸の内商事"},
                    {"千代田区丸の内1 ﾏﾙﾉｳﾁ商事", {"1000005"}, "town", "1 ﾏﾙﾉｳﾁ商事"},
                    {"千代田区丸の内1-1", {"1000005"}, "town", "1-1"},
                });
}

TEST_F(DefaultDataTest, HokkaidoGridAndKyotoStreets) {
    expectCases(
        *index,
        {
            {"北海道札幌市中央区北1条西2丁目", {"0600001"}, "town", "2丁目"},
            {"札幌市中央区北一条西二丁目3", {"0600001"}, "town", "二丁目3"},
            {"札幌市中央区南3西4", {"0600063"}, "town", "4"},
            {"北海道上川郡東神楽町北1線", {"0711501"}, "town", ""},
            // Four numbers are 条, 丁目, 番 and 号; three may be the plain
            // town area's.
            {"札幌市北区東茨戸１-２-３１４－１５", {"0028041"}, "town", "２-３１４－１５"},
            {"札幌市北区東茨戸1-2-3", {"0028043"}, "town", "1-2-3"},
            {"京都府京都市中京区烏丸通四条上る笋町", {"6048153", "6048154"}, "town", ""},
            {"京都市中京区河原町通三条下ル東入笋町12", {"6048153", "6048154"}, "town", "12"},
            // The street turned into, counted, and the 丁目 of the street.
            {"京都市中京区河原町通三条下る二丁目東入二筋目笋町12",
             {"6048153", "6048154"},
             "town",
             "12"},
        });
}

TEST_F(DefaultDataTest, HighRiseFloorsAndWhatNamesNoPlace) {
    expectCases(
        *index,
        {
            {"東京都千代田区霞が関3-2-5 霞が関ビル27階",
             {"1006027"},
             "floor",
             "3-2-5 霞が関ビル27階"},
            {"東京都千代田区霞が関3-2-5 霞が関ビル２７Ｆ",
             {"1006027"},
             "floor",
             "3-2-5 霞が関ビル２７Ｆ"},
            {"東京都千代田区霞ヶ関3-2-5 霞が関ビル", {"1006090"}, "floor", "3-2-5 霞が関ビル"},
            {"東京都千代田区霞が関霞が関ビル1階", {"1006001"}, "floor", "1階"},
            {"東京都千代田区霞が関3-2-5", {"1000013"}, "town", "3-2-5"},
            // As people write it: after a place's name, with words before
            // the floor; a basement or no floor is the code for those.
            {"東京都千代田区霞が関3-2-5 東京霞が関ビル 27階",
             {"1006027"},
             "floor",
             "3-2-5 東京霞が関ビル 27階"},
            {"東京都千代田区霞が関3-2-5 霞が関ビルディング 受付 27F",
             {"1006027"},
             "floor",
             "3-2-5 霞が関ビルディング 受付 27F"},
            {"東京都千代田区霞が関3-2-5 霞が関ビル 地下1階",
             {"1006090"},
             "floor",
             "3-2-5 霞が関ビル 地下1階"},
            {"東京都千代田区霞が関3-2-5 霞が関ビル B1F",
             {"1006090"},
             "floor",
             "3-2-5 霞が関ビル B1F"},
            // Another building of the name is none of its floors, and never
            // the town area's code for every building but it.
            {"東京都千代田区霞が関3-2-5 霞が関ビル別館 27階",
             {"1000013", "1006090"},
             "town",
             "3-2-5 霞が関ビル別館 27階"},
            {"東京都千代田区霞が関3-2-5 霞が関ビル 東館 27階",
             {"1000013", "1006090"},
             "town",
             "3-2-5 霞が関ビル 東館 27階"},
            {"東京都千代田区霞が関3-2-5 新霞が関ビル 27階",
             {"1000013", "1006090"},
             "town",
             "3-2-5 新霞が関ビル 27階"},
            // A building's number is no floor without 階 or F.
            {"東京都千代田区霞が関3-2-5 霞が関ビル2701",
             {"1006090"},
             "floor",
             "3-2-5 霞が関ビル2701"},
            {"東京都千代田区", {"1000000"}, "municipality", ""},
            {"火星県どこか1-1", {}, "-", "火星県どこか1-1"},
            {"", {}, "-", ""},
        });
}

// The data of a refresh from KEN_ALL.CSV, through zipdata: town areas with
// Japan Post's notes.
class KenAllNotesTest : public ::testing::Test {
protected:
    static std::string row(const std::string& zip, const std::string& prefecture,
                           const std::string& city, const std::string& town) {
        return "20201,\"380  \",\"" + zip + "\",\"ｶﾅ\",\"ｶﾅ\",\"ｶﾅ\",\"" + prefecture + "\",\"" +
               city + "\",\"" + town + "\",0,0,0,0,0,0\r\n";
    }

    void SetUp() override {
        source.writeCp932(
            "KEN_ALL.CSV",
            row("0600000", "北海道", "札幌市中央区", "以下に掲載がない場合") +
                row("0600042", "北海道", "札幌市中央区", "大通西（１～１９丁目）") +
                row("0640820", "北海道", "札幌市中央区", "大通西（２０～２８丁目）") +
                row("0287900", "岩手県", "九戸郡洋野町", "以下に掲載がない場合") +
                row("0287901", "岩手県", "九戸郡洋野町", "種市（第１地割～第５地割）") +
                row("0287902", "岩手県", "九戸郡洋野町", "種市（第６地割～第９地割）") +
                row("1000000", "東京都", "千代田区", "以下に掲載がない場合") +
                row("1000013", "東京都", "千代田区", "霞が関（次のビルを除く）") +
                row("1006001", "東京都", "千代田区", "霞が関霞が関ビル（１階）") +
                row("1006027", "東京都", "千代田区", "霞が関霞が関ビル（２７階）") +
                row("1006090", "東京都", "千代田区", "霞が関霞が関ビル（地階・階層不明）") +
                row("3900000", "長野県", "松本市", "以下に掲載がない場合") +
                row("3900001", "長野県", "松本市", "本町（１２、３４～３６、７８番地）") +
                row("3900002", "長野県", "松本市", "本町（３８１番地以上）") +
                row("3900003", "長野県", "松本市", "本町（その他）") +
                row("3900004", "長野県", "松本市", "旭町（「２１１番地」を除く）") +
                row("3900005", "長野県", "松本市", "旭町（２１１番地）") +
                row("3900011", "長野県", "松本市",
                    "城東（１～１９番地「５番地」を除く、２１番地）") +
                row("3900012", "長野県", "松本市", "城東（５番地）") +
                row("3900021", "長野県", "松本市", "元町（丁目）") +
                row("3900022", "長野県", "松本市", "大手（番地）") +
                row("3900023", "長野県", "松本市", "島内（無番地）") +
                row("3900031", "長野県", "松本市", "中山（１～５番地）") +
                row("3900032", "長野県", "松本市", "中山（内田、寿）") +
                row("8080008", "福岡県", "北九州市若松区", "小竹（１～１９５３、相川、椿）") +
                row("8080009", "福岡県", "北九州市若松区", "小竹（その他）") +
                row("0030022", "北海道", "札幌市白石区", "南郷通（南）") +
                row("0030023", "北海道", "札幌市白石区", "南郷通（北）") +
                row("0295523", "岩手県", "和賀郡西和賀町", "越中畑６４地割～越中畑６６地割") +
                row("0295503", "岩手県", "和賀郡西和賀町", "穴明２２地割、穴明２３地割") +
                row("0287915", "岩手県", "九戸郡洋野町",
                    "種市第１５地割～第２１地割（鹿糠、小路合）") +
                row("1340013", "東京都", "江戸川区", "江戸川（１～３丁目、４丁目１～１４番）") +
                row("1340011", "東京都", "江戸川区", "江戸川（その他）") +
                row("1340014", "東京都", "江戸川区",
                    "西瑞江（４丁目１～２番・１０～２７番、５丁目）") +
                row("1340015", "東京都", "江戸川区", "西瑞江（その他）") +
                row("0440001", "北海道", "虻田郡倶知安町",
                    "協和（８８－２、５３６３－７～８、９０番地）") +
                row("0440002", "北海道", "虻田郡倶知安町", "協和（その他）") +
                row("3940000", "長野県", "岡谷市", "以下に掲載がない場合") +
                row("3940091", "長野県", "岡谷市", "岡谷市の次に番地がくる場合") +
                row("3940002", "長野県", "岡谷市", "赤羽") +
                row("8513500", "長崎県", "西海市", "以下に掲載がない場合") +
                row("8572427", "長崎県", "西海市", "大島町の次に番地がくる場合") +
                row("8572424", "長崎県", "西海市", "大島町塩田"));
        const zipdata::SourceData sources[] = {
            zipdata::readKenAll((source.path() / "KEN_ALL.CSV").string())};
        zipdata::writeDataSet(sources, data.string());
        DataSet set(data.string());
        index = std::make_unique<AddressIndex>(set);
    }

    TempDir source;
    TempDir data;
    std::unique_ptr<AddressIndex> index;
};

// Japan Post's 岡谷市の次に番地がくる場合: a house number right after the
// municipality's name (or, in 西海市, after 大島町) has a code of its own,
// read from beside the data, which show the record as the municipality.
TEST_F(KenAllNotesTest, AHouseNumberRightAfterTheNameHasItsOwnCode) {
    DataSet set(data.string());
    for (std::size_t slot = 0; slot < set.prefectures().size(); ++slot) {
        const FoundRecords records = set.records(slot).decodeAll();
        for (std::size_t i = 0; i < records.size(); ++i) {
            EXPECT_EQ(records[i].addr3.find(u"次に番地"), FileTextView::npos)
                << toUtf8(records[i].addr3);
        }
    }
    expectCases(*index, {
                            {"長野県岡谷市1234", {"3940091"}, "town", "1234"},
                            {"岡谷市１２３４番地", {"3940091"}, "town", "１２３４番地"},
                            {"長野県岡谷市", {"3940000"}, "municipality", ""},
                            {"長野県岡谷市赤羽1", {"3940002"}, "town", "1"},
                            {"長野県岡谷市青葉1", {"3940000"}, "municipality", "青葉1"},
                            {"長崎県西海市大島町1234", {"8572427"}, "town", "1234"},
                            {"長崎県西海市大島町塩田1", {"8572424"}, "town", "1"},
                            {"長崎県西海市1234", {"8513500"}, "municipality", "1234"},
                        });
}

TEST_F(KenAllNotesTest, TheHouseNumberDecidesWhereANoteDoes) {
    expectCases(
        *index,
        {
            {"札幌市中央区大通西5丁目", {"0600042"}, "block", "5丁目"},
            {"札幌市中央区大通西22-1", {"0640820"}, "block", "22-1"},
            {"札幌市中央区大通西", {"0600042", "0640820"}, "town", ""},
            {"札幌市中央区大通西99", {"0600042", "0640820"}, "town", "99"},
            {"長野県松本市本町35-1", {"3900001"}, "block", "35-1"},
            {"長野県松本市本町381", {"3900002"}, "block", "381"},
            {"長野県松本市本町100", {"3900003"}, "block", "100"},
            {"長野県松本市本町", {"3900001", "3900002", "3900003"}, "town", ""},
            {"長野県松本市旭町211", {"3900005"}, "block", "211"},
            {"長野県松本市旭町210", {"3900004"}, "block", "210"},
            {"岩手県洋野町種市第3地割10", {"0287901"}, "block", "第3地割10"},
            {"岩手県洋野町種市7-10", {"0287902"}, "block", "7-10"},
            {"東京都千代田区霞が関3-2-5霞が関ビル1階", {"1006001"}, "floor", "3-2-5霞が関ビル1階"},
            {"東京都千代田区霞が関3-2-5霞が関ビル", {"1006090"}, "floor", "3-2-5霞が関ビル"},
            {"東京都千代田区霞が関1-1", {"1000013"}, "town", "1-1"},
            {"長野県松本市", {"3900000"}, "municipality", ""},
            {"長野県松本市城山1", {"3900000"}, "municipality", "城山1"},
            {"長野県松本市元町2丁目1", {"3900021"}, "town", "2丁目1"},
            {"長野県松本市大手4-1", {"3900022"}, "town", "4-1"},
            {"長野県松本市島内", {"3900023"}, "town", ""},
        });
}

// Notes of the forms Japan Post also writes: a list that goes on after its
// exclusion, a note that only says how the town area numbers its addresses,
// a note the reader does not understand (it stays a candidate: the answer
// is not decided), 地割 written into a town area's name, 番 within one 丁目,
// and sub-numbers (88-2, 5363-7～8).
TEST_F(KenAllNotesTest, NotesOfEveryForm) {
    expectCases(*index, {
                            {"長野県松本市城東21", {"3900011"}, "block", "21"},
                            {"長野県松本市城東4", {"3900011"}, "block", "4"},
                            {"長野県松本市城東5", {"3900012"}, "block", "5"},
                            {"長野県松本市元町3-1", {"3900021"}, "town", "3-1"},
                            {"長野県松本市中山3", {"3900031", "3900032"}, "block", "3"},
                            {"岩手県和賀郡西和賀町越中畑65地割1", {"0295523"}, "block", "65地割1"},
                            {"岩手県和賀郡西和賀町穴明23地割", {"0295503"}, "block", "23地割"},
                            {"岩手県洋野町種市第16地割1", {"0287915"}, "block", "第16地割1"},
                            {"岩手県洋野町種市第3地割10", {"0287901"}, "block", "第3地割10"},
                            // A number a note lists is its code; one it does
                            // not may lie in a place it names.
                            {"北九州市若松区小竹5", {"8080008"}, "block", "5"},
                            {"北九州市若松区小竹2000", {"8080009", "8080008"}, "block", "2000"},
                            // A part named after the 丁目, as Sapporo writes
                            // 南郷通's sides.
                            {"札幌市白石区南郷通1丁目南1-1", {"0030022"}, "block", "1丁目南1-1"},
                            {"札幌市白石区南郷通20丁目北 5", {"0030023"}, "block", "20丁目北 5"},
                            {"札幌市白石区南郷通1丁目", {"0030022", "0030023"}, "town", "1丁目"},
                        });
}

// A count in the index is checked against the format's limit before the
// index takes room for the records: a count of two hundred million fails at
// once as the search does, instead of taking gigabytes first. (The data
// file is missing: reading any file before the check would fail otherwise.)
TEST(BrokenIndex, CountsAreCheckedBeforeRoomIsTakenForThem) {
    for (const char* count : {"200000000", "2147483648", "99999999999999999999"}) {
        TempDir data;
        data.writeCp932("pref.txt", std::string("長野県,20nagano,") + count + "\r\n");
        DataSet set(data.string());
        try {
            const AddressIndex index(set);
            ADD_FAILURE() << count << ": the index was built";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.number(), failures::kCountOutOfRange) << count;
        }
    }
}

// An index whose first prefecture has no name (a damaged pref.txt) is read
// like any other: its records are found by their municipality.
TEST(BrokenIndex, APrefectureWithoutAName) {
    TempDir data;
    data.writeCp932("pref.txt", ",a,1\r\n");
    data.writeCp932("a.txt", "3800801,長野県,長野市,箱清水\r\n");
    DataSet set(data.string());
    const AddressIndex index(set);
    const AddressMatch match = matchAddress(index, U"長野市箱清水1");
    ASSERT_EQ(match.candidates.size(), 1u);
    EXPECT_EQ(codeOf(index, match.candidates.front().record), "3800801");
}

// Every note of the national data that holds a house number: the town area
// written with the note's first number (第４０地割 as 第40地割, １～５丁目 as
// 1丁目, a bare number as N番地) never gets another code decided, whether
// the reader understands the note or not.
TEST_F(NationalData, ANumberInsideANoteNeverGetsAnotherCodeDecided) {
    const AddressIndex index(data);
    std::size_t lines = 0;
    std::vector<std::string> wrong;
    for (std::size_t slot = 0; slot < data.prefectures().size(); ++slot) {
        const FoundRecords table = data.records(slot).decodeAll();
        for (const ZipRecord record : table) {
            const std::u16string town(record.addr3);
            const std::size_t open = town.find(u'（');
            // Offices and high-rises' floors have codes of their own.
            if (open == std::u16string::npos || town.find(u'【') != std::u16string::npos ||
                town.find(u'階') != std::u16string::npos) {
                continue;
            }
            const std::u16string note = town.substr(open + 1);
            const std::size_t first = note.find_first_of(u"０１２３４５６７８９");
            if (first == std::u16string::npos) {
                continue;
            }
            std::string number;
            std::size_t end = first;
            for (; end < note.size() && note[end] >= u'０' && note[end] <= u'９'; ++end) {
                number += static_cast<char>('0' + (note[end] - u'０'));
            }
            std::string unit = "番地";
            for (const std::u16string_view written : {u"丁目", u"番地", u"地割", u"番", u"号"}) {
                if (std::u16string_view(note).substr(end).starts_with(written)) {
                    unit = toUtf8(written);
                    break;
                }
            }
            const std::string before = first > 0 && note[first - 1] == u'第' ? "第" : "";
            const std::string line = toUtf8(record.addr1) + toUtf8(record.addr2) +
                                     toUtf8(std::u16string_view(town).substr(0, open)) + before +
                                     number + unit;
            const AddressMatch match = matchAddress(index, fromUtf8(line));
            ++lines;
            std::set<std::string> codes;
            for (const Candidate& candidate : match.candidates) {
                codes.insert(codeOf(index, candidate.record));
            }
            // Another town area whose name the line holds whole (稲荷町三丁目
            // for 稲荷町（３丁目本通り）) is the line's.
            const auto sameTown = [&](const Candidate& candidate) {
                AddressIndex::ZipText zip;
                const std::u16string_view other(index.record(candidate.record, zip).addr3);
                return other.substr(0, other.find(u'（')) ==
                       std::u16string_view(town).substr(0, open);
            };
            if (codes.size() == 1 && *codes.begin() != toUtf8(record.zip) &&
                sameTown(match.candidates.front())) {
                wrong.push_back(line + " → " + *codes.begin() + " (" + toUtf8(record.zip) + " " +
                                toUtf8(record.addr3) + ")");
            }
        }
    }
    std::printf("numbered notes: %zu lines, %zu with another code decided\n", lines, wrong.size());
    EXPECT_GT(lines, 400U);
    for (std::size_t shown = 0; shown < std::min<std::size_t>(wrong.size(), 60); ++shown) {
        ADD_FAILURE() << wrong[shown];
    }
}

// Every town area of the national data that has exactly one code, written
// as people write addresses (its name without Japan Post's note in
// brackets; the prefecture whole, without its 都, 府 or 県, or left out; a
// designated city's ward without its city, or the city without its ward; a
// postal code before it), gets
// that code first; no line gets one single wrong code.
TEST_F(NationalData, EveryTownAreaGetsItsCode) {
    const AddressIndex index(data);
    const TownAreaCodes towns = townAreaCodes(data);
    const auto forms = [](const std::string& p, const std::string& m, const std::string& t,
                          const std::string& code) {
        std::vector<std::string> lines{
            p + " " + m + " " + t + " 1-2-3", p + m + t + "１丁目２番３号",
            m + t + "1-2-3 サンプルビル201",
            "〒" + code.substr(0, 3) + "-" + code.substr(3) + " " + p + m + t + "4-5"};
        // Each suffix is one character of three bytes in UTF-8.
        for (const char* suffix : {"都", "府", "県"}) {
            if (p.ends_with(suffix)) {
                lines.push_back(p.substr(0, p.size() - 3) + m + t + "2-3");
            }
        }
        if (const std::size_t city = m.rfind("市");
            city != std::string::npos && m.ends_with("区")) {
            lines.push_back(m.substr(city + 3) + t + "6-7");
            // The ward left out: 大阪市梅田.
            lines.push_back(p + m.substr(0, city + 3) + t + "8-9");
        }
        return lines;
    };
    std::size_t lines = 0;
    std::size_t first = 0;
    std::size_t singleWrong = 0;
    std::vector<std::string> misses;
    for (const auto& [key, codes] : towns) {
        if (codes.size() != 1) {
            continue;
        }
        const auto& [prefecture, municipality, town] = key;
        for (const std::string& line : forms(prefecture, municipality, town, *codes.begin())) {
            // A house number right after the municipality's name: 下田市１丁目
            // is the town area 一丁目 of 下田市, not its number.
            if (town.empty() && line.find("丁目") != std::string::npos) {
                continue;
            }
            const AddressMatch match = matchAddress(index, fromUtf8(line));
            ++lines;
            const std::string got = match.candidates.empty()
                                        ? std::string("-")
                                        : codeOf(index, match.candidates.front().record);
            if (got == *codes.begin()) {
                ++first;
                continue;
            }
            const bool single = match.candidates.size() == 1;
            singleWrong += single;
            if (misses.size() < 40 || single) {
                misses.push_back((single ? "single wrong: " : "") + line + " → " + got + " (" +
                                 *codes.begin() + ")");
            }
        }
    }
    const double share = static_cast<double>(first) / static_cast<double>(lines);
    std::printf(
        "national data: %zu of %zu lines (%.3f %%) got their code first; %zu got one "
        "single wrong code\n",
        first, lines, 100.0 * share, singleWrong);
    for (const std::string& miss : misses) {
        std::printf("  %s\n", miss.c_str());
    }
    EXPECT_GE(share, 0.995);
    EXPECT_EQ(singleWrong, 0u);
}

// Every one-code town area written without its municipality, after its
// prefecture or alone: decided with its code where no other municipality
// there has a town area of that name, its code among the candidates where
// others have; never another code decided (a municipality's own code, where
// the line begins with a municipality's name or an old one, is no decision).
TEST_F(NationalData, EveryTownAreaWithItsMunicipalityLeftOut) {
    const AddressIndex index(data);
    const TownAreaCodes towns = townAreaCodes(data);
    // Folded town name → the municipalities that have it, in the country and
    // by prefecture.
    std::map<Text, std::set<std::string>> inCountry;
    std::map<std::pair<std::string, Text>, std::set<std::string>> inPrefecture;
    for (const auto& [key, codes] : towns) {
        const auto& [prefecture, municipality, town] = key;
        const Text folded = fold(fromUtf8(town)).text;
        inCountry[folded].insert(prefecture + municipality);
        inPrefecture[{prefecture, folded}].insert(municipality);
    }
    struct Tally {
        const char* scope;
        std::size_t unique = 0;
        std::size_t decided = 0;
        std::size_t shared = 0;
        std::size_t among = 0;
        std::size_t wrong = 0;
    };
    Tally tallies[] = {{"prefecture"}, {"country"}};
    std::vector<std::string> misses;
    for (const auto& [key, codes] : towns) {
        const auto& [prefecture, municipality, town] = key;
        if (codes.size() != 1 || town.empty()) {
            continue;
        }
        const std::string& code = *codes.begin();
        const Text folded = fold(fromUtf8(town)).text;
        for (Tally& tally : tallies) {
            const bool country = tally.scope == std::string("country");
            const std::string line = (country ? "" : prefecture) + town + "1-2-3";
            const bool unique = (country ? inCountry[folded].size()
                                         : inPrefecture[{prefecture, folded}].size()) == 1;
            const AddressMatch match = matchAddress(index, fromUtf8(line));
            std::set<std::string> got;
            for (const Candidate& candidate : match.candidates) {
                got.insert(codeOf(index, candidate.record));
            }
            const bool decided =
                got.size() == 1 && match.candidates.front().level != MatchLevel::kMunicipality;
            const bool right = got.contains(code);
            (unique ? tally.unique : tally.shared) += 1;
            tally.decided += unique && decided && right;
            tally.among += !unique && right;
            if (decided && !right) {
                ++tally.wrong;
            }
            if ((decided && !right) || (unique && !(decided && right) && misses.size() < 40)) {
                misses.push_back(std::string(decided && !right ? "decided wrong: " : "") + line +
                                 " → " + (got.empty() ? "-" : *got.begin()) + " (" + code + " " +
                                 municipality + ")");
            }
        }
    }
    for (const Tally& tally : tallies) {
        std::printf(
            "left out, %s: %zu of %zu unique names decided with their code; %zu of %zu shared "
            "names have theirs among the candidates; %zu decided wrong\n",
            tally.scope, tally.decided, tally.unique, tally.among, tally.shared, tally.wrong);
        EXPECT_GE(static_cast<double>(tally.decided) / static_cast<double>(tally.unique), 0.995);
        EXPECT_GE(static_cast<double>(tally.among) / static_cast<double>(tally.shared), 0.999);
        EXPECT_EQ(tally.wrong, 0u) << tally.scope;
    }
    for (const std::string& miss : misses) {
        std::printf("  %s\n", miss.c_str());
    }
}

// The name with its first kanji that has a look-alike written as the
// look-alike (船橋 as 船僑); nothing where none has.
std::optional<Text> withLookAlike(Text name) {
    for (char32_t& c : name) {
        for (const auto& [one, other] : kLookAlikeKanji) {
            if (c == one || c == other) {
                c = c == one ? other : one;
                return name;
            }
        }
    }
    return std::nullopt;
}

// Every one-code town area written with one slip in its name (a character
// wrong, missing, extra, two swapped; in a name of two characters a
// look-alike kanji) after its prefecture and municipality: offered
// corrected, its code among the candidates; never another code decided.
TEST_F(NationalData, EveryTownAreaWithASlipInItsName) {
    const AddressIndex index(data);
    const TownAreaCodes towns = townAreaCodes(data);
    constexpr char32_t kStray = U'鬱';  // in no town area's name
    using Slip = std::optional<Text> (*)(Text);
    const std::pair<const char*, Slip> slips[] = {
        {"wrong",
         [](Text name) -> std::optional<Text> {
             if (name.size() < 3) {
                 return std::nullopt;
             }
             name[name.size() / 2] = kStray;
             return name;
         }},
        {"missing",
         [](Text name) -> std::optional<Text> {
             if (name.size() < 3) {
                 return std::nullopt;
             }
             name.erase(1, 1);
             return name;
         }},
        {"extra",
         [](Text name) -> std::optional<Text> {
             if (name.size() < 3) {
                 return std::nullopt;
             }
             name.insert(1, 1, kStray);
             return name;
         }},
        {"swapped",
         [](Text name) -> std::optional<Text> {
             if (name.size() < 3 || name[0] == name[1]) {
                 return std::nullopt;
             }
             std::swap(name[0], name[1]);
             return name;
         }},
        {"look-alike",
         [](Text name) -> std::optional<Text> {
             return name.size() == 2 ? withLookAlike(std::move(name)) : std::nullopt;
         }},
    };
    // A slip that writes another town area's name is no slip, nor one that
    // writes a 条's short form (旭神町 without 神: 旭町1-2-3 is 旭町1条).
    std::set<std::tuple<std::string, std::string, Text>> names;
    for (const auto& [key, codes] : towns) {
        const auto& [prefecture, municipality, town] = key;
        names.emplace(prefecture, municipality, fold(fromUtf8(town)).text);
    }
    for (const auto& [kind, slip] : slips) {
        std::size_t lines = 0;
        std::size_t offered = 0;
        std::size_t wrong = 0;
        std::vector<std::string> misses;
        for (const auto& [key, codes] : towns) {
            const auto& [prefecture, municipality, town] = key;
            if (codes.size() != 1 || town.empty()) {
                continue;
            }
            const std::optional<Text> slipped = slip(fold(fromUtf8(town)).text);
            if (!slipped || names.contains({prefecture, municipality, *slipped}) ||
                names.contains({prefecture, municipality, *slipped + U"1条"})) {
                continue;
            }
            const std::string line = prefecture + municipality + toUtf8(*slipped) + "1-2-3";
            const AddressMatch match = matchAddress(index, fromUtf8(line));
            std::set<std::string> got;
            for (const Candidate& candidate : match.candidates) {
                got.insert(codeOf(index, candidate.record));
            }
            ++lines;
            const bool right = got.contains(*codes.begin());
            const bool decidedOther = !match.corrected && got.size() == 1 && !right &&
                                      match.candidates.front().level != MatchLevel::kMunicipality;
            offered += match.corrected && right;
            wrong += decidedOther;
            if (decidedOther || (!(match.corrected && right) && misses.size() < 20)) {
                misses.push_back(std::string(decidedOther ? "decided wrong: " : "") + line + " → " +
                                 (got.empty() ? "-" : *got.begin()) + " (" + *codes.begin() + ")");
            }
        }
        std::printf(
            "slip %s: %zu of %zu lines (%.3f %%) offered corrected with their code; %zu "
            "decided with another\n",
            kind, offered, lines, 100.0 * static_cast<double>(offered) / static_cast<double>(lines),
            wrong);
        for (const std::string& miss : misses) {
            std::printf("  %s\n", miss.c_str());
        }
        EXPECT_GE(static_cast<double>(offered) / static_cast<double>(lines), 0.995) << kind;
        EXPECT_EQ(wrong, 0u) << kind;
    }
}

// The codes a match gives, and whether it decides one: a single code,
// finer than the municipality, read without a slip.
struct Answer {
    std::set<std::string> codes;
    bool decided = false;
};

Answer answerOf(const AddressIndex& index, const AddressMatch& match) {
    Answer answer;
    for (const Candidate& candidate : match.candidates) {
        answer.codes.insert(codeOf(index, candidate.record));
    }
    answer.decided = answer.codes.size() == 1 && !match.corrected &&
                     match.candidates.front().level != MatchLevel::kMunicipality;
    return answer;
}

// Every municipality of three characters or more, its name written with a
// character wrong (a stray kanji in its middle; a look-alike, 船僑市 for
// 船橋市), before a one-code town area of it: that code offered for a
// person to check, never another decided.
TEST_F(NationalData, EveryMunicipalityWithASlipInItsName) {
    const AddressIndex index(data);
    const TownAreaCodes towns = townAreaCodes(data);
    std::set<std::pair<std::string, std::string>> municipalities;
    for (const auto& [key, codes] : towns) {
        municipalities.emplace(std::get<0>(key), std::get<1>(key));
    }
    std::size_t lines = 0;
    std::size_t offered = 0;
    std::size_t wrong = 0;
    std::vector<std::string> misses;
    std::set<std::pair<std::string, std::string>> done;
    for (const auto& [key, codes] : towns) {
        const auto& [prefecture, municipality, town] = key;
        const Text name = fold(fromUtf8(municipality)).text;
        if (codes.size() != 1 || town.empty() || name.size() < 3 ||
            !done.emplace(prefecture, municipality).second) {
            continue;
        }
        Text stray = name;
        stray[name.size() / 2] = U'鬱';
        for (const std::optional<Text>& slipped : {std::optional(stray), withLookAlike(name)}) {
            if (!slipped || municipalities.contains({prefecture, toUtf8(*slipped)})) {
                continue;
            }
            const std::string line = prefecture + toUtf8(*slipped) + town + "1-2-3";
            const AddressMatch match = matchAddress(index, fromUtf8(line));
            const Answer answer = answerOf(index, match);
            ++lines;
            const bool right = answer.codes.contains(*codes.begin());
            offered += match.corrected && right;
            const bool decidedOther = answer.decided && !right;
            wrong += decidedOther;
            if (decidedOther || (!(match.corrected && right) && misses.size() < 20)) {
                misses.push_back(std::string(decidedOther ? "decided wrong: " : "") + line + " (" +
                                 *codes.begin() + ")");
            }
        }
    }
    std::printf(
        "municipality slips: %zu of %zu lines offered corrected with their code; %zu decided "
        "with another\n",
        offered, lines, wrong);
    for (const std::string& miss : misses) {
        std::printf("  %s\n", miss.c_str());
    }
    EXPECT_GT(lines, 1000u);
    EXPECT_GE(static_cast<double>(offered), 0.99 * static_cast<double>(lines));
    EXPECT_EQ(wrong, 0u);
}

// Every one-code town area written as rural addresses are, with 大字 or 字
// before it (the words written whole, never the start of a name: 大字北条
// is not the town area 大 of つくば市, 大字和田 not 大和 and 田), gets its
// code first; and every town area whose name runs on into a word the data
// lack (稲原 for 稲) is never decided: the line is not all read.
TEST_F(NationalData, EveryTownAreaAfterAzaAndNoneThatRunsOn) {
    const AddressIndex index(data);
    const TownAreaCodes towns = townAreaCodes(data);
    constexpr const char* kStray = "鬱";  // in no town area's name
    struct Form {
        const char* name;
        std::string (*line)(const std::string& p, const std::string& m, const std::string& t);
        bool decides;
    };
    const Form forms[] = {
        {"大字", [](auto& p, auto& m, auto& t) { return p + m + "大字" + t + "123"; }, true},
        {"字", [](auto& p, auto& m, auto& t) { return p + m + "字" + t + "45番地"; }, true},
        {"大字 after a blank", [](auto&, auto& m, auto& t) { return m + " 大字" + t + " 6-7"; },
         true},
        {"running on", [](auto& p, auto& m, auto& t) { return p + m + t + kStray + "123"; }, false},
    };
    for (const Form& form : forms) {
        std::size_t lines = 0;
        std::size_t first = 0;
        std::size_t wrong = 0;
        std::vector<std::string> misses;
        for (const auto& [key, codes] : towns) {
            const auto& [prefecture, municipality, town] = key;
            // Japan Post's names for a whole village (…村一円: any line there
            // has its code) and for lists of areas are no names to run on.
            if (codes.size() != 1 || town.empty() ||
                (!form.decides && (town.ends_with("一円") || town.find("、") != std::string::npos ||
                                   town.find("～") != std::string::npos))) {
                continue;
            }
            const std::string line = form.line(prefecture, municipality, town);
            const AddressMatch match = matchAddress(index, fromUtf8(line));
            const Answer answer = answerOf(index, match);
            const std::string& code = *codes.begin();
            const std::string got = match.candidates.empty()
                                        ? std::string("-")
                                        : codeOf(index, match.candidates.front().record);
            ++lines;
            first += got == code;
            const bool bad = answer.decided && (!form.decides || got != code);
            wrong += bad;
            if (bad || (form.decides && got != code && misses.size() < 20)) {
                misses.push_back(std::string(bad ? "decided wrong: " : "") + line + " → " + got +
                                 " (" + code + ")");
            }
        }
        std::printf("%s: %zu of %zu lines (%.3f %%) got their code first; %zu decided wrong\n",
                    form.name, first, lines,
                    100.0 * static_cast<double>(first) / static_cast<double>(lines), wrong);
        for (const std::string& miss : misses) {
            std::printf("  %s\n", miss.c_str());
        }
        if (form.decides) {
            EXPECT_GE(static_cast<double>(first) / static_cast<double>(lines), 0.999) << form.name;
        }
        EXPECT_EQ(wrong, 0u) << form.name;
    }
}

// Every old name of a municipality (old-names.txt) whose area lies in one
// municipality today, before each of that municipality's one-code town
// areas, as the old town's own addresses are written: where the town area's
// name carries the old name (東山町長坂 in 一関市: 東磐井郡東山町長坂), its
// stem (大宇陀迫間 in 宇陀市: 宇陀郡大宇陀町迫間), its stem with another
// suffix (黒保根町水沼 in 桐生市: 勢多郡黒保根村大字水沼; 頸城区飯田 in 上越市:
// 中頸城郡頸城村大字飯田) or its suffix moved after the town area (五個荘金堂町
// in 東近江市: 神崎郡五個荘町大字金堂), with and without 大字; where no town
// area of today's municipality carries it, after the whole old name with and
// without 大字 (篠山市北新町). Each gets its code first, read as an old
// name. Where today's town areas carry the old name, one that does not is a
// namesake elsewhere in the city (上越市飯田 for 頸城村大字飯田): never
// decided. No line is decided with a code it was not given.
TEST_F(NationalData, EveryOldNameIsReadAsTodaysMunicipality) {
    const AddressIndex index(data);
    std::map<std::pair<std::string, std::string>, std::map<std::string, std::set<std::string>>>
        towns;  // (prefecture, municipality) → town area → codes
    for (std::size_t slot = 0; slot < data.prefectures().size(); ++slot) {
        const FoundRecords table = data.records(slot).decodeAll();
        for (const ZipRecord record : table) {
            if (record.addr3.empty() || record.addr3.find(u'【') != FileTextView::npos) {
                continue;
            }
            towns[{toUtf8(record.addr1), toUtf8(record.addr2)}]
                 [toUtf8(record.addr3.substr(0, record.addr3.find(u'（')))]
                     .insert(toUtf8(record.zip));
        }
    }
    std::map<std::pair<std::string, std::string>, std::set<std::pair<std::string, std::string>>>
        today;  // (prefecture, old name) → today's municipalities
    for (const OldName& old : readOldNames(ZIPSEARCH_NATIONAL_DATA)) {
        today[{toUtf8(old.prefecture), toUtf8(old.name)}].emplace(toUtf8(old.todayPrefecture),
                                                                  toUtf8(old.todayMunicipality));
    }
    struct Tally {
        std::size_t lines = 0;
        std::size_t first = 0;
    };
    std::map<std::string, Tally> tallies;  // by the form written
    std::size_t namesakes = 0;
    std::size_t wrong = 0;
    std::vector<std::string> misses;
    for (const auto& [old, municipalities] : today) {
        const auto& [prefecture, name] = old;
        if (municipalities.size() != 1 || municipalities.begin()->first != prefecture) {
            continue;
        }
        // 東磐井郡東山町: 東山町, its stem 東山 and its suffix 町 (each kanji
        // three bytes in UTF-8).
        const std::size_t district = name.find("郡");
        const std::string bare = district == std::string::npos ? name : name.substr(district + 3);
        const std::string stem = bare.substr(0, bare.size() - 3);
        const std::string suffix = bare.substr(bare.size() - 3);
        const std::map<std::string, std::set<std::string>>& inToday =
            towns[*municipalities.begin()];
        // Town areas by their folded names (鳩ケ谷 and 鳩ヶ谷 alike).
        const auto folded = [](const std::string& name) { return fold(fromUtf8(name)).text; };
        std::map<Text, const std::set<std::string>*> byFolded;
        for (const auto& [town, codes] : inToday) {
            byFolded.emplace(folded(town), &codes);
        }
        // What a town area of the old town's area begins with today.
        std::vector<std::string> carriers{bare};
        for (const char* other : {"町", "区", "村"}) {
            if (other != suffix && !stem.empty()) {
                carriers.push_back(stem + other);
            }
        }
        const auto carrierOf = [&](const std::string& town) -> std::optional<std::string> {
            for (const std::string& carrier : carriers) {
                if (town.starts_with(carrier) && town.size() > carrier.size()) {
                    return carrier;
                }
            }
            // The stem alone only where it is long enough to say so.
            if (stem.size() >= 9 && town.starts_with(stem) && town.size() > stem.size()) {
                return stem;
            }
            return std::nullopt;
        };
        const bool carried = inToday.contains(bare) ||
                             std::any_of(inToday.begin(), inToday.end(),
                                         [&](const auto& town) { return carrierOf(town.first); });
        for (const auto& [town, ownCodes] : inToday) {
            if (ownCodes.size() != 1) {
                continue;
            }
            // 嬉野町平生町 is 嬉野平生町 where there is one: the old town's,
            // written from its own name.
            if (std::any_of(carriers.begin(), carriers.end(),
                            [&](const std::string& carrier) {
                                return byFolded.contains(folded(carrier + town));
                            }) ||
                (stem.size() >= 6 && byFolded.contains(folded(stem + town))) ||
                (!stem.empty() && byFolded.contains(folded(stem + town + suffix)))) {
                continue;
            }
            const std::string& code = *ownCodes.begin();
            std::vector<std::pair<std::string, std::string>> forms;  // form, the town as written
            if (const std::optional<std::string> carrier = carrierOf(town)) {
                const std::string rest = town.substr(carrier->size());
                forms.emplace_back(*carrier == bare   ? "the old name's"
                                   : *carrier == stem ? "its stem's"
                                                      : "another suffix's",
                                   rest);
                forms.emplace_back("with 大字", "大字" + rest);
                if (*carrier == stem && town.ends_with(suffix) &&
                    town.size() > stem.size() + suffix.size()) {
                    forms.emplace_back(
                        "its suffix moved",
                        "大字" + town.substr(stem.size(), town.size() - stem.size() - 3));
                }
            } else if (!carried) {
                forms.emplace_back("after the old name", town);
                forms.emplace_back("with 大字", "大字" + town);
            } else {
                forms.emplace_back("a namesake", "大字" + town);
            }
            for (const auto& [form, written] : forms) {
                const std::string line = prefecture + name + written + "1-2-3";
                const AddressMatch match = matchAddress(index, fromUtf8(line));
                const Answer answer = answerOf(index, match);
                const std::string got = match.candidates.empty()
                                            ? std::string("-")
                                            : codeOf(index, match.candidates.front().record);
                const bool namesake = form == std::string("a namesake");
                const bool bad = answer.decided && (namesake || got != code);
                wrong += bad;
                if (namesake) {
                    ++namesakes;
                } else {
                    Tally& tally = tallies[form];
                    ++tally.lines;
                    tally.first += got == code && match.oldName;
                }
                if (bad || (!namesake && got != code && misses.size() < 40)) {
                    misses.push_back(std::string(bad ? "decided wrong: " : "") + line + " → " +
                                     got + " (" + code + " " + municipalities.begin()->second +
                                     town + ")");
                }
            }
        }
    }
    std::size_t lines = 0;
    std::size_t first = 0;
    for (const auto& [form, tally] : tallies) {
        std::printf("old names, %s: %zu of %zu lines (%.3f %%) read as today's, code first\n",
                    form.c_str(), tally.first, tally.lines,
                    100.0 * static_cast<double>(tally.first) / static_cast<double>(tally.lines));
        lines += tally.lines;
        first += tally.first;
    }
    std::printf("old names: %zu namesakes elsewhere in the city; %zu lines decided wrong\n",
                namesakes, wrong);
    for (const std::string& miss : misses) {
        std::printf("  %s\n", miss.c_str());
    }
    EXPECT_GT(lines, 10000U);
    EXPECT_GE(static_cast<double>(first) / static_cast<double>(lines), 0.95);
    EXPECT_EQ(wrong, 0U);
}

// A hand-made index whose prefecture's name begins another's written
// without its 県 (長 and 長野県, as a fuzzer found it): a line that may be
// either is read from the whole set's index, one that names a prefecture
// whole and no more from that prefecture's alone, alike.
TEST(OnePrefecturesIndex, ANameThatBeginsAnothersShortFormLeavesTheLineToTheWholeSet) {
    TempDir data;
    data.writeCp932("pref.txt", "長,a,2\r長野県,b,1");
    data.writeCp932("a.txt", "1000001,長,市,町\r\n1000002,長,野市,\r\n");
    data.writeCp932("b.txt", "3800001,長野県,野市,\r\n");
    DataSet set(data.string());
    const AddressIndex whole(set);
    const struct {
        const char32_t* line;
        std::optional<std::size_t> slot;
    } cases[] = {
        {U"長野", std::nullopt}, {U"長野市1", std::nullopt}, {U"長野県野市1", 1}, {U"長市町1", 0}};
    for (const auto& c : cases) {
        const std::optional<std::size_t> slot = PrefectureNames(set).slotOf(c.line);
        EXPECT_EQ(slot, c.slot) << toUtf8(c.line);
        if (slot) {
            const AddressIndex alone(set, *slot);
            EXPECT_EQ(describe(alone, toUtf8(c.line)), describe(whole, toUtf8(c.line)))
                << toUtf8(c.line);
        }
    }
}

// A line that names its prefecture reads the same candidates from an index
// of that prefecture alone as from the whole country's.
TEST_F(NationalData, OnePrefecturesIndexAnswersAsTheCountrysDoes) {
    const AddressIndex country(data);
    const auto codes = [](const AddressIndex& index, const AddressMatch& match) {
        std::vector<std::string> out;
        for (const Candidate& candidate : match.candidates) {
            out.push_back(codeOf(index, candidate.record) + " " + levelName(candidate.level));
        }
        out.push_back("rest " + std::to_string(match.rest));
        return out;
    };
    std::size_t lines = 0;
    for (std::size_t slot = 0; slot < data.prefectures().size(); ++slot) {
        const Text prefecture(data.prefectures()[slot].name);
        const AddressIndex alone(data, slot);
        const FoundRecords table = data.records(slot).decodeAll();
        // Every seventh record's address, with a house number and as typed
        // with spaces, and the prefecture alone.
        std::vector<Text> sample{prefecture, prefecture + U"どこでもない町"};
        for (std::size_t i = 0; i < table.size(); i += 7) {
            const ZipRecord record = table[i];
            const Text address = widen(record.addr1) + widen(record.addr2) + widen(record.addr3);
            sample.push_back(address + U"1-2-3");
            sample.push_back(widen(record.addr1) + U" " + widen(record.addr2) + U" " +
                             widen(record.addr3) + U"１丁目");
        }
        for (const Text& line : sample) {
            ASSERT_EQ(PrefectureNames(data).slotOf(line), slot) << toUtf8(line);
            EXPECT_EQ(codes(alone, matchAddress(alone, line)),
                      codes(country, matchAddress(country, line)))
                << toUtf8(line);
            ++lines;
        }
    }
    EXPECT_EQ(PrefectureNames(data).slotOf(U"長野市箱清水"), std::nullopt);
    std::printf("%zu lines read alike by one prefecture's index and the country's\n", lines);

    // A line without its prefecture reads alike from the index of the
    // prefectures that hold its municipality (府中市 is in two).
    std::vector<Text> withoutPrefecture{U"府中市宮西町1-2", U"どこでもない市1", U"",
                                        U"上伊那郡箕輪町中箕輪", U"箕輪町中箕輪"};
    for (std::size_t slot = 0; slot < data.prefectures().size(); ++slot) {
        const FoundRecords table = data.records(slot).decodeAll();
        for (std::size_t i = slot; i < table.size(); i += 601) {
            withoutPrefecture.push_back(widen(table[i].addr2) + widen(table[i].addr3) + U"1-2");
        }
    }
    for (const Text& line : withoutPrefecture) {
        const std::vector<std::size_t> slots = AddressIndex::slotsOfMunicipalityAt(data, line);
        const AddressIndex some(data, slots);
        EXPECT_EQ(codes(some, matchAddress(some, line)),
                  codes(country, matchAddress(country, line)))
            << toUtf8(line);
    }
    EXPECT_EQ(AddressIndex::slotsOfMunicipalityAt(data, U"府中市宮西町").size(), 2u);
}

// Ways people write real addresses that the data write otherwise: a
// designated city's ward without its city, a prefecture without its 都, 府
// or 県 (not where 市 follows, nor where the name begins a municipality's),
// a municipality whose every address has one code (Japan Post's 一円), and
// 字 or 大字 inside a town area's name, in the line or in an office's address
// (never taken out of a name that holds it: 万字, 十文字), and Sapporo's
// N-M after a town area the data hold only as N条 town areas; a town area
// the data do not have leaves the municipality alone. Where several
// municipalities answer, the longer town area name wins, and a town area a
// note decides is no better than one without a note.
TEST_F(NationalData, WaysPeopleWriteAddresses) {
    const AddressIndex index(data);
    expectCases(
        index,
        {
            {"港区港明1-1", {"4550018"}, "town", "1-1"},
            {"北区紫野大徳寺町88番地", {"6038231"}, "town", "88番地"},
            {"港区", {"1050000", "4550000", "5520000"}, "municipality", ""},
            {"東京千代田区丸の内1-1", {"1000005"}, "town", "1-1"},
            {"大阪大阪市北区梅田1-1", {"5300001"}, "town", "1-1"},
            {"神奈川横浜市中区山下町1", {"2310023"}, "town", "1"},
            {"大阪狭山市狭山1", {"5890005"}, "town", "1"},
            {"京都市中京区笋町", {"6048153"}, "town", ""},
            {"山形村1", {"3901301"}, "town", "1"},
            {"東京都利島村248", {"1000301"}, "town", "248"},
            {"福島県伊達市保原町字舟橋180", {"9600663"}, "town", "180"},
            {"長野市篠ノ井大字布施高田826", {"3888007"}, "town", "826"},
            {"伊達市保原町字舟橋180番地 伊達市役所", {"9600692"}, "office", "180番地 伊達市役所"},
            {"岩見沢市栗沢町万字曙町1", {"0683154"}, "town", "1"},
            {"横手市十文字町曙町1", {"0190525"}, "town", "1"},
            {"札幌市豊平区月寒東3-18-1", {"0620053"}, "town", "18-1"},
            {"東京都千代田区丸の打1-1", {"1000005"}, "town", "1-1"},
            // Offices whose address begins with 字, names no town area of the
            // data, or holds another office's name.
            {"外ヶ浜町字蟹田高銅屋44-2 外ヶ浜町役場",
             {"0301393"},
             "office",
             "高銅屋44-2 外ヶ浜町役場"},
            {"長野県下諏訪町5773 山王閣", {"3938502"}, "office", "5773 山王閣"},
            {"名古屋市昭和区鶴舞町65 名古屋大学 医学部 附属病院",
             {"4668560"},
             "office",
             "65 名古屋大学 医学部 附属病院"},
        });
}

// Kyoto: a town area reached by its street in any usual wording (通 left
// out, 下る or 下ル), which decides between the codes whose notes list their
// streets, or by its name alone (every one of that name); a street named as
// a town area is never taken for it when a town area follows; an office at
// such an address is found by name.
TEST_F(NationalData, KyotoStreets) {
    const AddressIndex index(data);
    expectCases(index, {
                           {"京都市中京区河原町通御池下る下丸屋町", {"6048006"}, "block", ""},
                           {"京都市中京区河原町御池下ル下丸屋町", {"6048006"}, "block", ""},
                           {"京都市中京区小川通夷川下る下丸屋町", {"6040084"}, "block", ""},
                           {"京都市中京区下丸屋町", {"6040084", "6048006"}, "town", ""},
                           {"京都市中京区丸太町通西洞院下る桑原町648", {"6040976"}, "town", "648"},
                           {"京都市中京区寺町通御池上る上本能寺前町488 京都市役所",
                            {"6048571"},
                            "office",
                            "488 京都市役所"},
                       });
}

// Names are matched whole, where the line writes them: a building's name
// right after the house number (ビル and ビルディング alike), never inside a
// longer one; an office's whole name, where its own house number agrees; a
// floor the building lacks gets its code for floors not listed.
TEST_F(NationalData, NamesAreMatchedWhole) {
    const AddressIndex index(data);
    expectCases(
        index,
        {
            {"東京都千代田区丸の内1-5-1 新丸の内ビルディング 13F",
             {"1006513"},
             "floor",
             "1-5-1 新丸の内ビルディング 13F"},
            {"東京都千代田区丸の内2-4-1 丸の内ビルディング 13F",
             {"1006313"},
             "floor",
             "2-4-1 丸の内ビルディング 13F"},
            {"東京都千代田区霞が関3-2-5 霞が関ビルディング 27階",
             {"1006027"},
             "floor",
             "3-2-5 霞が関ビルディング 27階"},
            {"東京都千代田区霞が関3-2-5 霞が関ビル 99階",
             {"1006090"},
             "floor",
             "3-2-5 霞が関ビル 99階"},
            {"東京都中央区日本橋2-5-1 日本橋高島屋三井ビルディング 25F",
             {"1036125"},
             "floor",
             "2-5-1 日本橋高島屋三井ビルディング 25F"},
            {"愛知県豊田市トヨタ町1 トヨタ自動車株式会社 総務部",
             {"4718571"},
             "office",
             "1 トヨタ自動車株式会社 総務部"},
            {"愛知県豊田市トヨタ町1 (株)トヨタ自動車", {"4718571"}, "office", "1 (株)トヨタ自動車"},
            {"愛知県豊田市トヨタ町2 トヨタ自動車株式会社",
             {"4710826"},
             "town",
             "2 トヨタ自動車株式会社"},
            // A part of its own joined to the name, 株式会社 before it.
            {"愛知県豊田市トヨタ町1 株式会社トヨタ自動車本社",
             {"4718571"},
             "office",
             "1 株式会社トヨタ自動車本社"},
            // A building by the end of its name, with a floor.
            {"東京都港区六本木六丁目10番1号 森タワー8階",
             {"1066108"},
             "floor",
             "六丁目10番1号 森タワー8階"},
            // A department joined to the office's name, where the line gives
            // the office's whole house number.
            {"東京都千代田区永田町１丁目７番１号衆議院事務局",
             {"1008960"},
             "office",
             "１丁目７番１号衆議院事務局"},
            {"東京都千代田区永田町１丁目７番　衆議院事務局",
             {"1000014"},
             "town",
             "１丁目７番　衆議院事務局"},
        });
}

// Every note of Japan Post's that a number leads (（３０００番地以降）, （１区）,
// （８３２の２・４、８５２の３）, （５丁目１番地）), its town area written with
// the note's first item as an address writes it (神埼町鶴3000番地,
// 瀬棚区本町1区, 岡之原町832-2, 八幡5丁目1番地): decided with the note's code,
// never with another.
TEST_F(NationalData, EveryNumberLedNoteDecidesItsFirstItem) {
    const AddressIndex index(data);
    std::size_t notes = 0;
    std::size_t right = 0;
    std::vector<std::string> wrong;
    std::vector<std::string> undecided;
    for (std::size_t slot = 0; slot < data.prefectures().size(); ++slot) {
        for (const ZipRecord record : data.records(slot).decodeAll()) {
            const Text town = widen(record.addr3);
            const std::size_t open = town.find(U'（');
            if (open == Text::npos || !town.ends_with(U'）') || town.find(U'階') != Text::npos ||
                town.find(U'【') != Text::npos) {
                continue;
            }
            const TextView note = TextView(town).substr(open + 1, town.size() - open - 2);
            const std::size_t lead = note.starts_with(U'第') ? 1 : 0;
            // (A note that only leaves numbers out is for the numbers it
            // does not name.)
            if (lead >= note.size() || !isDigit(note[lead]) ||
                note.substr(0, note.find_first_of(U"、「")).ends_with(U"を除く")) {
                continue;
            }
            Text item(note.substr(0, note.find_first_of(U"、～〜「及・")));
            for (const std::u32string_view word : {U"以上", U"以降", U"以内", U"以下", U"未満"}) {
                if (item.ends_with(word)) {
                    item.resize(item.size() - word.size());
                }
            }
            for (char32_t& c : item) {
                c = isDigit(c) ? U'0' + static_cast<char32_t>(digitValue(c))
                    : (c == U'の' || c == U'－' || c == U'−') ? U'-'
                                                              : c;
            }
            // The word the note counts in, written after a bare number.
            std::u32string_view unit = U"番地";
            for (std::size_t i = 1; i < note.size() && unit == U"番地"; ++i) {
                for (const std::u32string_view word :
                     {U"丁目", U"地割", U"番地", U"番", U"号", U"区", U"線", U"条"}) {
                    if (isDigit(note[i - 1]) && note.substr(i).starts_with(word)) {
                        unit = word;
                        break;
                    }
                }
            }
            if (item.find_first_not_of(U"第0123456789-") == Text::npos) {
                if (unit != U"番地" && unit != U"番") {
                    item += unit;
                } else if (item.find(U'-') == Text::npos) {
                    item += U"番地";
                }
            }
            const Text line =
                widen(record.addr1) + widen(record.addr2) + town.substr(0, open) + item;
            const Answer answer = answerOf(index, matchAddress(index, line));
            const std::string code = toUtf8(record.zip);
            ++notes;
            const std::string shown = toUtf8(line) + " (" + code + " " + toUtf8(record.addr3) + ")";
            if (answer.decided && answer.codes.contains(code)) {
                ++right;
            } else if (answer.decided) {
                wrong.push_back(shown);
            } else {
                undecided.push_back(shown);
            }
        }
    }
    std::printf("%zu of %zu number-led notes decided by their first item; left undecided:\n", right,
                notes);
    for (const std::string& line : undecided) {
        std::printf("  %s\n", line.c_str());
    }
    EXPECT_GT(notes, 400u);
    EXPECT_GE(static_cast<double>(right), 0.95 * static_cast<double>(notes));
    for (const std::string& line : wrong) {
        ADD_FAILURE() << "decided with another code: " << line;
    }
}

// Every note of Japan Post's that lists 丁目, 番地 or 地割 decides by the
// number: a line with a number inside the note's first range gets its code
// (among the codes decided by notes); a line with a number outside every
// range it lists does not.
TEST_F(NationalData, EveryNoteDecidesByItsNumbers) {
    const AddressIndex index(data);
    std::size_t checked = 0;
    std::size_t inside = 0;
    std::size_t outside = 0;
    std::vector<std::string> misses;
    std::u16string name;
    for (std::size_t slot = 0; slot < data.prefectures().size(); ++slot) {
        const FoundRecords table = data.records(slot).decodeAll();
        for (std::size_t i = 0; i < table.size(); ++i) {
            const ZipRecord record = table[i];
            const TownNote note = readTownArea(record.addr3, name);
            const char* counter = note.kind == TownNote::Kind::kChome     ? "丁目"
                                  : note.kind == TownNote::Kind::kBanchi  ? "番地"
                                  : note.kind == TownNote::Kind::kChiwari ? "地割"
                                                                          : nullptr;
            if (counter == nullptr || note.ranges.empty() || !note.excluded.empty() ||
                note.counter != 0) {
                continue;
            }
            ++checked;
            const std::string place =
                toUtf8(record.addr1) + toUtf8(record.addr2) + toUtf8(std::u16string_view(name));
            const std::string code = toUtf8(record.zip);
            const auto codes = [&](unsigned long number, unsigned long sub = 0) {
                const std::string line =
                    place + std::to_string(number) + counter + (sub > 0 ? std::to_string(sub) : "");
                const AddressMatch match = matchAddress(index, fromUtf8(line));
                std::set<std::string> found;
                for (const Candidate& candidate : match.candidates) {
                    if (candidate.level == MatchLevel::kBlock) {
                        found.insert(codeOf(index, candidate.record));
                    }
                }
                return std::pair{line, found};
            };
            // A range that starts at a sub-number (376-10) holds its number
            // only in part: the line writes the sub-number.
            const unsigned long first = std::max(1ul, note.ranges.front().first);
            const unsigned long sub =
                first == note.ranges.front().first ? note.ranges.front().firstSub : 0;
            if (const auto [line, found] = codes(first, sub); !found.contains(code)) {
                ++inside;
                if (misses.size() < 20) {
                    misses.push_back("inside: " + line + " (" + code + ")");
                }
            }
            unsigned long beyond = 0;
            for (const TownNote::Range& range : note.ranges) {
                beyond = std::max(beyond, range.last);
            }
            // A 丁目 the note takes in part (４丁目１～１４番) is not outside it.
            for (const TownNote::ChomeBanchi& part : note.chomeBanchi) {
                beyond = std::max(beyond, part.chome);
            }
            if (beyond < 9000) {
                if (const auto [line, found] = codes(beyond + 1); found.contains(code)) {
                    ++outside;
                    if (misses.size() < 20) {
                        misses.push_back("outside: " + line + " (" + code + ")");
                    }
                }
            }
        }
    }
    std::printf("%zu notes of numbers checked\n", checked);
    for (const std::string& miss : misses) {
        std::printf("  %s\n", miss.c_str());
    }
    EXPECT_GT(checked, 300u);
    EXPECT_EQ(inside, 0u);
    EXPECT_EQ(outside, 0u);
}

// Every high-rise floor of the country, written as its building's name and
// the floor, gets that floor's code; a floor the building lacks never gets
// another floor's code. Every office, written as its address and its name
// after a blank, gets its own code; its name inside a longer one (a
// building named after it) never does.
TEST_F(NationalData, EveryHighRiseFloorAndOffice) {
    const AddressIndex index(data);
    std::size_t floors = 0;
    std::size_t floorsFound = 0;
    std::size_t wrongFloor = 0;
    std::size_t offices = 0;
    std::size_t officesFound = 0;
    std::size_t inside = 0;
    std::size_t peopleWrite = 0;
    std::size_t peopleWriteFound = 0;
    std::size_t peopleWriteWrong = 0;
    std::vector<std::string> misses;
    // An office's name as people may write it, to tell which offices a
    // line so written may mean: without bracketed parts, blanks and 株式会社
    // (トヨタ自動車 株式会社 is the office so named, not its （本社技術部門）).
    const auto plain = [](std::string name) {
        for (std::size_t open; (open = name.find("（")) != std::string::npos;) {
            const std::size_t close = name.find("）", open);
            name.erase(open, close == std::string::npos ? std::string::npos : close + 3 - open);
        }
        for (const std::string_view drop : {"株式会社", "　", " "}) {
            for (std::size_t at; (at = name.find(drop)) != std::string::npos;) {
                name.erase(at, drop.size());
            }
        }
        return name;
    };
    std::map<std::string, std::set<std::string>> officesNamed;  // place and plain name → codes
    for (std::size_t slot = 0; slot < data.prefectures().size(); ++slot) {
        for (const ZipRecord record : data.records(slot).decodeAll()) {
            const std::string town = toUtf8(record.addr3);
            if (const std::size_t open = town.rfind("【"); open != std::string::npos) {
                officesNamed[toUtf8(record.addr1) + toUtf8(record.addr2) + "|" +
                             plain(town.substr(open))]
                    .insert(toUtf8(record.zip));
            }
        }
    }
    const auto first = [&](const std::string& line) {
        const AddressMatch match = matchAddress(index, fromUtf8(line));
        return match.candidates.empty()
                   ? std::pair<std::string, MatchLevel>("-", MatchLevel::kMunicipality)
                   : std::pair(codeOf(index, match.candidates.front().record),
                               match.candidates.front().level);
    };
    for (std::size_t slot = 0; slot < data.prefectures().size(); ++slot) {
        const FoundRecords table = data.records(slot).decodeAll();
        for (std::size_t i = 0; i < table.size(); ++i) {
            const ZipRecord record = table[i];
            const std::string place = toUtf8(record.addr1) + toUtf8(record.addr2);
            const std::string town = toUtf8(record.addr3);
            const std::string code = toUtf8(record.zip);
            if (const std::size_t floor = town.find("階）");
                floor != std::string::npos && town.find("地階") == std::string::npos &&
                town.find("【") == std::string::npos) {
                // 丸の内新丸の内ビルディング（１３階） as 丸の内新丸の内ビルディング 13階.
                const std::size_t open = town.rfind("（");
                const std::string building = town.substr(0, open);
                const std::string number = town.substr(open + 3, floor - open - 3);
                ++floors;
                const auto [got, level] = first(place + building + " " + number + "階");
                floorsFound += got == code;
                if (got != code && misses.size() < 30) {
                    misses.push_back("floor: " + place + building + " " + number + "階 → " + got +
                                     " (" + code + ")");
                }
                const auto [lacked, lackedLevel] = first(place + building + " 999階");
                wrongFloor += lacked == code;
            }
            if (const std::size_t open = town.rfind("【");
                open != std::string::npos && town.ends_with("】")) {
                const std::string address = town.substr(0, open);
                const std::string name = town.substr(open + 3, town.size() - open - 6);
                ++offices;
                const auto [got, level] = first(place + address + " " + name);
                officesFound += got == code && level == MatchLevel::kOffice;
                if ((got != code || level != MatchLevel::kOffice) && misses.size() < 10) {
                    misses.push_back("office: " + place + address + " " + name + " → " + got + " " +
                                     levelName(level) + " (" + code + ")");
                }
                // As people write the name: without Japan Post's bracketed
                // part (北海道放送 株式会社 for 北海道放送 株式会社 （ＨＢＣ）),
                // and with 株式会社 before it: its own code, never another
                // decided.
                std::vector<std::pair<std::string, std::string>> written;  // as written, meant
                if (name.find("（") != std::string::npos) {
                    std::string bare = name;
                    for (std::size_t open; (open = bare.find("（")) != std::string::npos;) {
                        const std::size_t close = bare.find("）", open);
                        bare.erase(open, close == std::string::npos ? std::string::npos
                                                                    : close + 3 - open);
                    }
                    written.emplace_back(bare, bare);
                }
                if (const std::size_t form = name.find("株式会社");
                    form != std::string::npos && form > 0) {
                    const std::string moved =
                        "株式会社 " + name.substr(0, form) +
                        name.substr(form + std::string_view("株式会社").size());
                    written.emplace_back(moved, moved);
                }
                // A part of its own joined to the name (…本館, …第一庁舎).
                if (name.find("（") == std::string::npos) {
                    written.emplace_back(name + "本館", name);
                }
                // (A name of one character is never looked for: it would be
                // found in too many lines.)
                for (const auto& [asWritten, meantName] : written) {
                    // (Where Japan Post's own name is not found, neither are
                    // these: the first tally counts it.)
                    if (plain(meantName).size() <= 3 || got != code ||
                        level != MatchLevel::kOffice) {
                        continue;
                    }
                    const std::string line = place + address + " " + asWritten;
                    const AddressMatch match = matchAddress(index, fromUtf8(line));
                    const Answer answer = answerOf(index, match);
                    // Any office of the municipality so named is one the line
                    // may mean (味の素 株式会社 has a post-office box's code
                    // at the same house number).
                    const std::set<std::string>& meant =
                        officesNamed[place + "|" + plain("【" + meantName + "】")];
                    ++peopleWrite;
                    peopleWriteFound += answer.codes.contains(code);
                    const bool wrong = answer.decided && !meant.contains(*answer.codes.begin());
                    peopleWriteWrong += wrong;
                    if (wrong || (!answer.codes.contains(code) && misses.size() < 50)) {
                        misses.push_back(std::string(wrong ? "decided wrong: " : "as written: ") +
                                         line + " (" + code + ")");
                    }
                }
                // The name inside a building's, as one word (an address that
                // names the office itself is left out).
                std::string word;
                for (std::size_t c = 0; c < name.size(); c += name.compare(c, 3, "　") ? 1 : 3) {
                    if (name.compare(c, 3, "　") != 0 && name[c] != ' ') {
                        word += name[c];
                    }
                }
                if (address.find(word) == std::string::npos) {
                    const auto [within, withinLevel] =
                        first(place + address + " 新" + word + "ビル 3F");
                    inside += within == code;
                    if (within == code && misses.size() < 40) {
                        misses.push_back("inside: " + place + address + " 新" + word + "ビル 3F");
                    }
                }
            }
        }
    }
    std::printf(
        "%zu of %zu floors found by building and floor; %zu of %zu offices by address "
        "and name\n",
        floorsFound, floors, officesFound, offices);
    std::printf(
        "%zu of %zu offices written as people write them (no bracketed part, 株式会社 before, a "
        "part of its own joined) "
        "have their code among the candidates; %zu decided with another\n",
        peopleWriteFound, peopleWrite, peopleWriteWrong);
    for (const std::string& miss : misses) {
        std::printf("  %s\n", miss.c_str());
    }
    EXPECT_GE(static_cast<double>(floorsFound), 0.99 * static_cast<double>(floors));
    EXPECT_EQ(wrongFloor, 0u);
    EXPECT_GE(static_cast<double>(officesFound), 0.99 * static_cast<double>(offices));
    EXPECT_EQ(inside, 0u);
    EXPECT_GE(static_cast<double>(peopleWriteFound), 0.95 * static_cast<double>(peopleWrite));
    EXPECT_EQ(peopleWriteWrong, 0u);
}

// Every floor of every high-rise of the country, written as people write
// the building's name: after its prefecture's or city's name (大阪梅田スカイビル),
// with ビル, タワー or 棟 of the line's own after it, without its middle
// dots, with words between it and the floor, with the floor as 5F: the
// floor's code first; never another code decided. Without the floor, or
// with the name only in part, never a code that is not the building's (the
// town area's code is Japan Post's for every building but these).
TEST_F(NationalData, EveryHighRiseAsPeopleWriteIt) {
    const AddressIndex index(data);
    std::map<std::string, std::set<std::string>> townsOf;  // place → town areas
    std::map<std::string, std::set<std::string>> codesOf;  // place and building → codes
    for (std::size_t slot = 0; slot < data.prefectures().size(); ++slot) {
        for (const ZipRecord record : data.records(slot).decodeAll()) {
            const std::string town = toUtf8(record.addr3);
            if (const std::size_t open = town.rfind("（");
                open == std::string::npos || town.find("階", open) == std::string::npos) {
                townsOf[toUtf8(record.addr1) + toUtf8(record.addr2)].insert(
                    town.substr(0, town.find("（")));
            } else {
                codesOf[toUtf8(record.addr1) + toUtf8(record.addr2) +
                        town.substr(0, town.rfind("（"))]
                    .insert(toUtf8(record.zip));
            }
        }
    }
    std::size_t lines = 0;
    std::size_t right = 0;
    std::size_t wrong = 0;
    std::size_t unnamed = 0;
    std::vector<std::string> misses;
    const auto read = [&](const std::string& line) {
        const AddressMatch match = matchAddress(index, fromUtf8(line));
        Answer answer = answerOf(index, match);
        const std::string first =
            match.candidates.empty() ? "-" : codeOf(index, match.candidates.front().record);
        return std::pair(std::move(answer), first);
    };
    for (std::size_t slot = 0; slot < data.prefectures().size(); ++slot) {
        for (const ZipRecord record : data.records(slot).decodeAll()) {
            const std::string prefecture = toUtf8(record.addr1);
            const std::string municipality = toUtf8(record.addr2);
            const std::string place = prefecture + municipality;
            const std::string full = toUtf8(record.addr3);
            const std::size_t open = full.rfind("（");
            const std::size_t floorEnd = full.rfind("階）");
            if (floorEnd == std::string::npos || full.find("地階") != std::string::npos ||
                full.find("【") != std::string::npos) {
                continue;
            }
            const std::string code = toUtf8(record.zip);
            const std::string number = full.substr(open + 3, floorEnd - open - 3) + "階";
            // The town area the building stands in: the longest one its
            // full name begins with.
            std::string town;
            for (const std::string& name : townsOf[place]) {
                if (name.size() > town.size() && name.size() < open &&
                    full.compare(0, name.size(), name) == 0) {
                    town = name;
                }
            }
            const std::string building = full.substr(town.size(), open - town.size());
            const std::set<std::string>& own = codesOf[place + full.substr(0, open)];
            std::string stem =
                prefecture == "北海道" ? prefecture : prefecture.substr(0, prefecture.size() - 3);
            std::string city =
                municipality.substr(0, std::min(municipality.find("市"), municipality.find("区")));
            std::string dotless = building;
            for (std::size_t dot; (dot = dotless.find("・")) != std::string::npos;) {
                dotless.erase(dot, 3);
            }
            std::vector<std::string> written{
                stem + building + " " + number,
                dotless + " " + number,
                building + " 山田商事 " + number,
                building + " " + number.substr(0, number.size() - 3) + "F",
            };
            if (fromUtf8(city).size() >= 2) {
                written.push_back(city + building + " " + number);
            }
            for (const std::string_view word : {"ビル", "タワー", "棟"}) {
                if (!building.ends_with(word) && !building.ends_with("ング") &&
                    !building.ends_with("）")) {
                    written.push_back(building + std::string(word) + " " + number);
                }
            }
            for (const std::string& form : written) {
                const std::string line = place + town + "1-2-3 " + form;
                const auto [answer, first] = read(line);
                ++lines;
                right += first == code && answer.decided;
                const bool decidedWrong = answer.decided && first != code;
                wrong += decidedWrong;
                if ((decidedWrong || first != code) && misses.size() < 40 &&
                    (misses.empty() || misses.back().find(building) == std::string::npos)) {
                    misses.push_back((decidedWrong ? "decided wrong: " : "missed: ") + line +
                                     " → " + first + " (" + code + ")");
                }
            }
            // Without the floor, or its name in part (without its part in
            // brackets, or its last building word): the building's codes,
            // or no decision.
            std::vector<std::string> named{building};
            std::string part = building.substr(0, building.find("（"));
            for (const std::string_view word : {"ビルディング", "ビル", "タワー", "棟"}) {
                if (part == building && part.ends_with(word)) {
                    part.erase(part.size() - word.size());
                }
            }
            if (fromUtf8(part).size() >= 3 && part != town) {
                named.push_back(part + " " + number);
            }
            for (const std::string& form : named) {
                const std::string line = place + town + "1-2-3 " + form;
                const auto [answer, first] = read(line);
                if (answer.decided && !own.contains(first)) {
                    ++unnamed;
                    if (misses.size() < 60) {
                        misses.push_back("not the building's: " + line + " → " + first);
                    }
                }
            }
        }
    }
    std::printf("%zu of %zu high-rise lines as people write them decided with the floor's code\n",
                right, lines);
    for (const std::string& miss : misses) {
        std::printf("  %s\n", miss.c_str());
    }
    EXPECT_GT(lines, 10000u);
    EXPECT_GE(static_cast<double>(right), 0.95 * static_cast<double>(lines));
    EXPECT_EQ(wrong, 0u);
    EXPECT_EQ(unnamed, 0u);
}

// Indexes built on several threads at once from one folder are alike, and
// one index read from several threads at once (each placing the offices of
// the municipalities its lines reach first) answers every line as it does
// on one thread.
TEST_F(NationalData, BuiltAndReadOnSeveralThreadsAtOnce) {
    constexpr std::size_t kThreads = 4;
    std::vector<Text> lines;
    for (std::size_t slot = 0; slot < data.prefectures().size(); ++slot) {
        const FoundRecords table = data.records(slot).decodeAll();
        for (std::size_t i = slot; i < table.size(); i += 13) {
            const ZipRecord record = table[i];
            lines.push_back(widen(record.addr1) + widen(record.addr2) + widen(record.addr3) +
                            U"1-2-3");
        }
    }
    const auto answers = [&lines](const AddressIndex& index, std::size_t start) {
        std::vector<std::string> out(lines.size());
        // Each thread starts at another line, so that they reach the same
        // municipalities at the same time from different sides.
        for (std::size_t n = 0; n < lines.size(); ++n) {
            const std::size_t i = (start + n) % lines.size();
            for (const Candidate& candidate : matchAddress(index, lines[i]).candidates) {
                out[i] += codeOf(index, candidate.record) + levelName(candidate.level) + " ";
            }
        }
        return out;
    };

    std::vector<std::unique_ptr<AddressIndex>> built(kThreads);
    {
        std::vector<std::jthread> threads;
        for (std::size_t t = 0; t < kThreads; ++t) {
            threads.emplace_back([&built, t] {
                DataSet own(ZIPSEARCH_NATIONAL_DATA);
                built[t] = std::make_unique<AddressIndex>(own);
            });
        }
    }
    const std::vector<std::string> alone = answers(*built[0], 0);
    for (std::size_t t = 1; t < kThreads; ++t) {
        EXPECT_EQ(answers(*built[t], 0), alone) << "index built on thread " << t;
    }

    const AddressIndex shared(data);
    std::vector<std::vector<std::string>> read(kThreads);
    {
        std::vector<std::jthread> threads;
        for (std::size_t t = 0; t < kThreads; ++t) {
            threads.emplace_back(
                [&, t] { read[t] = answers(shared, t * lines.size() / kThreads); });
        }
    }
    for (std::size_t t = 0; t < kThreads; ++t) {
        EXPECT_EQ(read[t], alone) << "read on thread " << t;
    }
    std::printf("%zu lines read on %zu threads at once\n", lines.size(), kThreads);
}

}  // namespace
}  // namespace zipsearch::address
