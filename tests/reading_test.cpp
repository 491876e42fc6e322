// Addresses written as they are read: kana of every form and romaji, turned
// into the data's names by each place's own reading; a rule a case on a
// small KEN_ALL, then every town area of the whole country.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <tuple>

#include "address/address_index.h"
#include "address/address_match.h"
#include "address/fold_character.h"
#include "address/kana.h"
#include "address/line_code.h"
#include "address/reading_index.h"
#include "lookup/data_set.h"
#include "lookup/readings.h"
#include "tests/national_data.h"
#include "tests/test_support.h"
#include "tools/zipdata/data_set_writer.h"
#include "tools/zipdata/ken_all_source.h"

namespace zipsearch::address {
namespace {

using zipsearch::testing::NationalData;
using zipsearch::testing::TempDir;

// The caller's buffer goes to the index along with the record number. The zip is turned into a
// string of its own before this function returns, so the result does not depend on the local
// buffer.
std::string codeOf(const AddressIndex& index, RecordId record) {
    AddressIndex::ZipText zip;
    return toUtf8(index.record(record, zip).zip);
}

// The candidates' codes, their level and the spelling's rest, as text.
std::string describe(const AddressIndex& index, const ReadingIndex& readings,
                     const std::string& line) {
    // One written line can give several spellings. matchSpellings reports which one it settled on,
    // and the match's rest is an offset into that spelling, not into the line as written. This is
    // why the expected texts show a folded rest: "ﾅｶﾞﾉｼ ﾎﾝﾏﾁ 1" ends in [ホンマチ1].
    const Text text = fromUtf8(line);
    const std::vector<Text> spellings = readings.spell(ReadableLine(text).text());
    const SpelledMatch spelled = matchSpellings(index, spellings);
    const std::vector<Candidate>& candidates = spelled.match.candidates;
    // This must come before the rest is built: front() below needs at least one candidate. A line
    // that matches nothing is therefore the single text "-", without level or rest.
    if (candidates.empty()) {
        return "-";
    }
    // The set sorts the codes and drops repeats, so an expected text such as "3800821 3800822 town
    // [1]" does not depend on the order in which the candidates come, nor on two candidates having
    // one code.
    std::set<std::string> codes;
    for (const Candidate& candidate : candidates) {
        codes.insert(codeOf(index, candidate.record));
    }
    std::string out;
    for (const std::string& code : codes) {
        out += code + " ";
    }
    // Only the first candidate's level is printed, even where several codes are listed. An
    // expected text with two codes thus says nothing about the level of the other one.
    return out + levelName(candidates.front().level) + " [" +
           toUtf8(TextView(spellings[spelled.spelling]).substr(spelled.match.rest)) + "]";
}

TEST(Kana, EveryFormOfKanaAndRomajiMeetsInOne) {
    struct KanaCase {
        const char* text;
        const char* key;
    };
    // The key is coarser than a change of width: small kana become large (ｮ to ヨ), the long vowel
    // mark, the middle dot and blanks go, ヅ becomes ズ, and full-width digits and the dash become
    // ASCII. A change to any of these rules changes what counts as the same reading.
    for (const KanaCase& c : std::initializer_list<KanaCase>{
             {"ﾅｶﾞﾉｹﾝ", "ナガノケン"},
             {"ながのけん", "ナガノケン"},
             {"ﾄｳｷｮｳ ﾄ", "トウキヨウト"},  // small kana as old systems write them
             {"トウキヨウト", "トウキヨウト"},
             {"ｾﾝﾀｰ･ﾋﾞﾙ", "センタビル"},
             {"ﾁﾂﾞｶ", "チズカ"},
             {"ぱぴぷぺぽ", "パピプペポ"},
             {"１－２", "1-2"},
         }) {
        EXPECT_EQ(toUtf8(kanaKey(fromUtf8(c.text))), c.key) << c.text;
    }
    struct RomajiCase {
        const char* reading;
        const char* written;  // as people write it
    };
    for (const RomajiCase& c : std::initializer_list<RomajiCase>{
             {"トウキョウト", "Tōkyō-to"},
             {"トウキョウト", "Tokyo-to"},
             {"トウキョウト", "Toukyou-to"},
             {"ホッカイドウ", "Hokkaido"},
             {"オオサカフ", "Osaka-fu"},
             {"オオサカフ", "Ôsaka-fu"},
             {"シンバシ", "Shimbashi"},
             {"オオノ", "Ohno"},
             {"ハッチョウボリ", "Hatchobori"},
             {"ジンボウチョウ", "Jimbocho"},
             {"キョウト", "Kyoto"},
             {"チュウオウク", "Chuo-ku"},
             {"チュウオウク", "Chūō-ku"},
             {"シンエイ", "Shin'ei"},
             {"フィールド", "Fīrudo"},
         }) {
        // Both sides pass through latinKey, so this checks that they meet in one key, not what the
        // key looks like. Tōkyō-to, Tokyo-to and Toukyou-to must all give the key of トウキョウト. The
        // message adds hepburn's own spelling, which shows on which side a mismatch arose.
        EXPECT_EQ(latinKey(hepburn(fromUtf8(c.reading))), latinKey(fromUtf8(c.written)))
            << c.reading << " " << c.written << " " << toUtf8(hepburn(fromUtf8(c.reading)));
    }
    // Here the spelling itself is fixed, without the key's folding: contracted sounds become kya,
    // sha, cha and ja, and a small ッ before チ becomes t, giving tchi and not cchi.
    EXPECT_EQ(toUtf8(hepburn(U"キャシャチャジャッチ")), "kyashachajatchi");
    // Digits and signs neither make a line one written as read nor prevent it: beside kana or
    // Latin letters they pass, alone they do not. Kanji do prevent it, even with kana after them,
    // as in 長野市ハコシミズ.
    EXPECT_TRUE(isWrittenAsRead(U"ﾅｶﾞﾉｼ 1-2"));
    EXPECT_TRUE(isWrittenAsRead(U"1-2-3 Hakoshimizu, Nagano"));
    EXPECT_FALSE(isWrittenAsRead(U"長野市ハコシミズ"));
    EXPECT_FALSE(isWrittenAsRead(U"1-2-3"));
}

// A KEN_ALL with its readings, through zipdata.
class ReadingTest : public ::testing::Test {
protected:
    // Builds one CSV line. The first two columns and the six closing flags are the same for every
    // place, so no case can rest on them.
    static std::string row(const std::string& zip, const std::string& prefecture,
                           const std::string& city, const std::string& town,
                           const std::string& readings) {
        // The three readings come in one argument and are cut at its first two blanks, so exactly
        // two are needed. "ﾅｶﾞﾉｹﾝ ﾅｶﾞﾉｼ ﾊｺｼﾐｽﾞ" gives the prefecture, city and town columns; a
        // third blank would stay inside the town's reading.
        const std::size_t first = readings.find(' ');
        const std::size_t second = readings.find(' ', first + 1);
        return "20201,\"380  \",\"" + zip + "\",\"" + readings.substr(0, first) + "\",\"" +
               readings.substr(first + 1, second - first - 1) + "\",\"" +
               readings.substr(second + 1) + "\",\"" + prefecture + "\",\"" + city + "\",\"" +
               town + "\",0,0,0,0,0,0\r\n";
    }

    void SetUp() override {
        // Many rows exist for what they share with another. 北一条西 has two codes split by 丁目, 豊島区
        // and 利島村 are both トシマ before their kind, 府中市 lies in two prefectures, 本町 has two
        // readings, and 上町 and 神町 have one. Adding a row with an existing reading can turn a
        // decided case into one with two codes.
        source.writeCp932(
            "KEN_ALL.CSV",
            row("0600000", "北海道", "札幌市中央区", "以下に掲載がない場合",
                "ﾎｯｶｲﾄﾞｳ ｻｯﾎﾟﾛｼﾁｭｳｵｳｸ ｲｶﾆｹｲｻｲｶﾞﾅｲﾊﾞｱｲ") +
                row("0600001", "北海道", "札幌市中央区", "北一条西（１～１９丁目）",
                    "ﾎｯｶｲﾄﾞｳ ｻｯﾎﾟﾛｼﾁｭｳｵｳｸ ｷﾀ1ｼﾞｮｳﾆｼ(1-19ﾁｮｳﾒ)") +
                row("0640820", "北海道", "札幌市中央区", "北一条西（２０～２８丁目）",
                    "ﾎｯｶｲﾄﾞｳ ｻｯﾎﾟﾛｼﾁｭｳｵｳｸ ｷﾀ1ｼﾞｮｳﾆｼ(20-28ﾁｮｳﾒ)") +
                row("0010010", "北海道", "札幌市北区", "北十条西（１～４丁目）",
                    "ﾎｯｶｲﾄﾞｳ ｻｯﾎﾟﾛｼｷﾀｸ ｷﾀ10ｼﾞｮｳﾆｼ(1-4ﾁｮｳﾒ)") +
                row("0630001", "北海道", "札幌市西区", "山の手一条",
                    "ﾎｯｶｲﾄﾞｳ ｻｯﾎﾟﾛｼﾆｼｸ ﾔﾏﾉﾃ1ｼﾞｮｳ") +
                row("1000005", "東京都", "千代田区", "丸の内（次のビルを除く）",
                    "ﾄｳｷｮｳﾄ ﾁﾖﾀﾞｸ ﾏﾙﾉｳﾁ(ﾂｷﾞﾉﾋﾞﾙｦﾉｿﾞｸ)") +
                row("1050004", "東京都", "港区", "新橋", "ﾄｳｷｮｳﾄ ﾐﾅﾄｸ ｼﾝﾊﾞｼ") +
                row("1700000", "東京都", "豊島区", "以下に掲載がない場合",
                    "ﾄｳｷｮｳﾄ ﾄｼﾏｸ ｲｶﾆｹｲｻｲｶﾞﾅｲﾊﾞｱｲ") +
                row("1700013", "東京都", "豊島区", "東池袋", "ﾄｳｷｮｳﾄ ﾄｼﾏｸ ﾋｶﾞｼｲｹﾌﾞｸﾛ") +
                row("1000301", "東京都", "利島村", "利島村一円", "ﾄｳｷｮｳﾄ ﾄｼﾏﾑﾗ ﾄｼﾏﾑﾗｲﾁｴﾝ") +
                row("1830000", "東京都", "府中市", "以下に掲載がない場合",
                    "ﾄｳｷｮｳﾄ ﾌﾁｭｳｼ ｲｶﾆｹｲｻｲｶﾞﾅｲﾊﾞｱｲ") +
                row("1830023", "東京都", "府中市", "宮町", "ﾄｳｷｮｳﾄ ﾌﾁｭｳｼ ﾐﾔﾁｮｳ") +
                row("3800000", "長野県", "長野市", "以下に掲載がない場合",
                    "ﾅｶﾞﾉｹﾝ ﾅｶﾞﾉｼ ｲｶﾆｹｲｻｲｶﾞﾅｲﾊﾞｱｲ") +
                row("3800801", "長野県", "長野市", "箱清水", "ﾅｶﾞﾉｹﾝ ﾅｶﾞﾉｼ ﾊｺｼﾐｽﾞ") +
                row("3800802", "長野県", "長野市", "上松", "ﾅｶﾞﾉｹﾝ ﾅｶﾞﾉｼ ｳｴﾏﾂ") +
                row("3800811", "長野県", "長野市", "本町", "ﾅｶﾞﾉｹﾝ ﾅｶﾞﾉｼ ﾓﾄﾏﾁ") +
                row("3800821", "長野県", "長野市", "上町", "ﾅｶﾞﾉｹﾝ ﾅｶﾞﾉｼ ｶﾐﾏﾁ") +
                row("3800822", "長野県", "長野市", "神町", "ﾅｶﾞﾉｹﾝ ﾅｶﾞﾉｼ ｶﾐﾏﾁ") +
                row("3900811", "長野県", "松本市", "本町", "ﾅｶﾞﾉｹﾝ ﾏﾂﾓﾄｼ ﾎﾝﾏﾁ") +
                row("3842304", "長野県", "北佐久郡立科町", "茂田井", "ﾅｶﾞﾉｹﾝ ｷﾀｻｸｸﾞﾝﾀﾃｼﾅﾏﾁ ﾓﾀｲ") +
                row("7260000", "広島県", "府中市", "以下に掲載がない場合",
                    "ﾋﾛｼﾏｹﾝ ﾌﾁｭｳｼ ｲｶﾆｹｲｻｲｶﾞﾅｲﾊﾞｱｲ") +
                row("7260005", "広島県", "府中市", "府川町", "ﾋﾛｼﾏｹﾝ ﾌﾁｭｳｼ ﾌｶﾜﾁｮｳ"));
        const zipdata::SourceData sources[] = {
            zipdata::readKenAll((source.path() / "KEN_ALL.CSV").string())};
        // The order matters: the data set has to be written before DataSet and ReadingIndex open
        // its directory. The cases therefore also cover what the writer puts into the reading
        // data, not just how it is searched.
        zipdata::writeDataSet(sources, data.string());
        DataSet set(data.string());
        // The DataSet is local and ends with SetUp, while the index is used by the tests
        // afterwards. The fixture thus relies on the index needing nothing from the set once it is
        // built.
        index = std::make_unique<AddressIndex>(set);
        readings = std::make_unique<ReadingIndex>(data.string());
    }

    void expectCases(std::initializer_list<std::pair<const char*, const char*>> cases) const {
        for (const auto& [line, expected] : cases) {
            // Codes, level and rest are compared as one text, so a case fails if any of the three
            // changes. EXPECT lets the cases after a failing one still run, and the line names the
            // one that failed.
            EXPECT_EQ(describe(*index, *readings, line), expected) << line;
        }
    }

    // The CSV and the data set made from it lie in separate directories. Both are declared before
    // the index and the readings, so they are destroyed after them; the two pointers stay empty
    // until SetUp has written the data.
    TempDir source;
    TempDir data;
    std::unique_ptr<AddressIndex> index;
    std::unique_ptr<ReadingIndex> readings;
};

TEST_F(ReadingTest, ZipdataWritesEachPlacesReadingOnce) {
    const std::vector<PrefectureReadings> read = readReadings(data.string());
    // The sizes are asserted, not merely expected, because the lines below index into these
    // vectors; a shorter one would be read past its end.
    ASSERT_EQ(read.size(), 4U);  // 広島県 after 東京都 and 長野県
    EXPECT_EQ(toUtf8(read[0].prefecture.reading), "ホッカイドウ");
    // The five rows of 北海道 name three wards: 中央区 has three of the rows, 北区 and 西区 one each.
    ASSERT_EQ(read[0].municipalities.size(), 3U);
    const MunicipalityReadings& chuo = read[0].municipalities[0];
    EXPECT_EQ(toUtf8(chuo.municipality.reading), "サッポロシチュウオウク");
    // 以下に掲載がない場合 reads as no place; 北一条西's two codes, one name.
    ASSERT_EQ(chuo.towns.size(), 1U);
    EXPECT_EQ(toUtf8(chuo.towns[0].name), "北一条西");
    // The town's reading loses its bracketed part just as the name does: ｷﾀ1ｼﾞｮｳﾆｼ(1-19ﾁｮｳﾒ) is
    // kept up to the bracket, made full-width with its small kana, and its digit stays a digit.
    EXPECT_EQ(toUtf8(chuo.towns[0].reading), "キタ1ジョウニシ");
}

TEST_F(ReadingTest, KanaOfEveryFormWithOrWithoutBlanks) {
    // Counters in kana come back as kanji in the rest: 1チョウメ2バン3ゴウ becomes 1丁目2番3号. In 北一条西 the
    // 2ﾁｮｳﾒ also chooses the code: 2 lies in １～１９, so 0600001 is found at block level and 0640820,
    // for ２０～２８, is not.
    expectCases({
        {"ﾅｶﾞﾉｹﾝﾅｶﾞﾉｼﾊｺｼﾐｽﾞ1-2-3", "3800801 town [1-2-3]"},
        {"ﾅｶﾞﾉｹﾝ ﾅｶﾞﾉｼ ﾊｺｼﾐｽﾞ 1-2-3", "3800801 town [1-2-3]"},
        {"ながのけん　ながのし　はこしみず１－２－３", "3800801 town [1-2-3]"},
        {"ナガノシハコシミズ1チョウメ2バン3ゴウ", "3800801 town [1丁目2番3号]"},
        {"ﾅｶﾞﾉｼ ｳｴﾏﾂ 5", "3800802 town [5]"},
        // The 郡 read or left out; a designated city's ward.
        {"ﾅｶﾞﾉｹﾝ ｷﾀｻｸｸﾞﾝ ﾀﾃｼﾅﾏﾁ ﾓﾀｲ 1", "3842304 town [1]"},
        {"ﾀﾃｼﾅﾏﾁﾓﾀｲ1", "3842304 town [1]"},
        {"ﾎｯｶｲﾄﾞｳ ｻｯﾎﾟﾛｼ ﾁｭｳｵｳｸ ｷﾀ1ｼﾞｮｳﾆｼ 2ﾁｮｳﾒ", "0600001 block [2丁目]"},
        {"ﾄｳｷｮｳﾄ ﾁﾖﾀﾞｸ ﾏﾙﾉｳﾁ 1-1", "1000005 town [1-1]"},
    });
}

TEST_F(ReadingTest, EachPlaceIsComparedByItsOwnReading) {
    // When the town's word fits no reading in that city, the answer falls back to the city's own
    // code, 3800000, and the word stays at the head of the rest. Level and rest together thus tell
    // such a line from one that really names only the city.
    expectCases({
        // 本町 is モトマチ in 長野市 and ホンマチ in 松本市.
        {"ﾅｶﾞﾉｼ ﾓﾄﾏﾁ 1", "3800811 town [1]"},
        {"ﾏﾂﾓﾄｼ ﾎﾝﾏﾁ 1", "3900811 town [1]"},
        {"ﾅｶﾞﾉｼ ﾎﾝﾏﾁ 1", "3800000 municipality [ホンマチ1]"},
        // Two places read alike: both, for a person to choose.
        {"ﾅｶﾞﾉｼ ｶﾐﾏﾁ 1", "3800821 3800822 town [1]"},
        // 府中市 of two prefectures: the town area tells them apart.
        {"ﾌﾁｭｳｼ ﾐﾔﾁｮｳ 1", "1830023 town [1]"},
        {"ﾌﾁｭｳｼ ﾌｶﾜﾁｮｳ 1", "7260005 town [1]"},
        {"ﾌﾁｭｳｼ", "1830000 7260000 municipality []"},
        // A town area's reading is a whole word: ﾊｺ is no 箱清水.
        {"ﾅｶﾞﾉｼ ﾊｺ 1", "3800000 municipality [ハコ1]"},
        {"ｱｲｳｴｵ 1-2", "-"},
    });
}

TEST_F(ReadingTest, RomajiInEitherOrder) {
    // Whatever the order, the house number ends up as the rest, and the postcode and the country
    // leave no trace in it. In "Kita 1-jo Nishi 2-chome 3" the 1 belongs to the town's name, while
    // 2-chome chooses the block and becomes the 2 of [2-3].
    expectCases({
        {"Nagano-ken Nagano-shi Hakoshimizu 1-2-3", "3800801 town [1-2-3]"},
        {"1-2-3 Hakoshimizu, Nagano-shi, Nagano 380-0801", "3800801 town [1-2-3]"},
        {"1-2-3 Hakoshimizu, Nagano City, Nagano Prefecture, Japan", "3800801 town [1-2-3]"},
        {"1-2-3 Hakoshimizu, Nagano-shi, Nagano 380-0801, Japan", "3800801 town [1-2-3]"},
        {"Hakoshimizu 1-2-3 Nagano Nagano", "3800801 town [1-2-3]"},
        {"1-1 Marunouchi, Chiyoda-ku, Tōkyō", "1000005 town [1-1]"},
        {"1-1 Marunouchi, Chiyoda Ward, Tokyo", "1000005 town [1-1]"},
        {"2-3-4 Shimbashi, Minato-ku, Tokyo", "1050004 town [2-3-4]"},
        {"Kita 1-jo Nishi 2-chome 3, Chuo-ku, Sapporo-shi, Hokkaido", "0600001 block [2-3]"},
        {"1 Motai, Tateshina-machi, Kitasaku-gun, Nagano", "3842304 town [1]"},
        {"Motomachi 1, Nagano-shi", "3800811 town [1]"},
        {"Honmachi 1, Matsumoto", "3900811 town [1]"},
        // 長野市's 本町 is read モトマチ: the word no place read stays in the
        // rest, which is never taken as all read.
        {"Honmachi 1, Nagano-shi", "3800000 municipality [honmachi1]"},
    });
}

// What a word after a name says it is holds: Toshima-ku is 豊島区, never the
// village 利島村 (whose one code a municipality's name alone would decide).
// A room's number (Apt 201, Room 201, #201) and a floor's (5F) are no part
// of the house number, wherever they stand: they follow it.
TEST_F(ReadingTest, RomajiKindsRoomsAndFloors) {
    // 利島村一円 covers the whole village, so naming the village alone already gives town level.
    // Without a kind, Toshima fits both places and both codes are returned. Rooms and floors come
    // after a # in the rest, and "5F" and "5th Floor" give the same #5F.
    expectCases({
        {"Toshima-ku, Tokyo", "1700000 municipality []"},
        {"Toshima-mura, Tokyo", "1000301 town []"},
        {"Toshima, Tokyo", "1000301 1700000 town []"},
        {"1-2-3 Higashi-Ikebukuro, Toshima-ku, Tokyo", "1700013 town [1-2-3]"},
        {"Apt 201, 1-2-3 Higashi-Ikebukuro, Toshima-ku, Tokyo", "1700013 town [1-2-3#201]"},
        {"1-2-3 Higashi-Ikebukuro, Room 201, Toshima-ku, Tokyo", "1700013 town [1-2-3#201]"},
        {"#201 2-3-4 Shimbashi, Minato-ku, Tokyo", "1050004 town [2-3-4#201]"},
        {"5F, 2-3-4 Shimbashi, Minato-ku, Tokyo", "1050004 town [2-3-4#5F]"},
        {"2-3-4 Shimbashi 5th Floor, Minato-ku, Tokyo", "1050004 town [2-3-4#5F]"},
    });
}

// Every one-code town area of the country that has a reading, written in
// kana (full-width without blanks, half-width with them, hiragana with
// full-width ones) and in
// romaji (Japanese order with long vowels written; Western order, commas,
// long vowels left out, written with a macron or with h): its code is among
// the candidates, and never is one other code decided.
TEST_F(NationalData, EveryTownAreaWrittenAsItIsRead) {
    // Here data is the national DataSet of the fixture, not a directory as in ReadingTest, so the
    // readings are opened by their path.
    const AddressIndex index(data);
    const ReadingIndex readings(ZIPSEARCH_NATIONAL_DATA);
    // Names lead to codes here because the readings carry no code. Cutting at （ brings the parts
    // of a divided town under one key: both rows of 北一条西 would give a set of two codes, which the
    // loop below passes over. A name without （ is kept whole, since find then returns npos.
    std::map<std::tuple<std::string, std::string, std::string>, std::set<std::string>> codes;
    for (std::size_t slot = 0; slot < data.prefectures().size(); ++slot) {
        for (const ZipRecord record : data.records(slot).decodeAll()) {
            if (record.addr3.find(u'【') == FileTextView::npos) {
                codes[{toUtf8(record.addr1), toUtf8(record.addr2),
                       toUtf8(record.addr3.substr(0, record.addr3.find(u'（')))}]
                    .insert(toUtf8(record.zip));
            }
        }
    }
    // Katakana as half-width (a voiced kana and its mark) and as hiragana,
    // as lists keep them.
    std::map<char32_t, Text> halfForms;
    // Position i of the table is the full-width form of U+FF61 + i. Each kana is also tried with
    // both marks; withVoicingMark gives 0 where no such kana exists. So カ maps to ｶ, and ガ to the
    // two characters ｶ and ﾞ.
    for (std::size_t i = 0; i < kHalfWidthKana.size(); ++i) {
        const char32_t half = U'\uFF61' + static_cast<char32_t>(i);
        const char32_t full = kHalfWidthKana[i];
        halfForms.emplace(full, Text(1, half));
        for (const char32_t mark : {kHalfVoiced, kHalfSemiVoiced}) {
            if (const char32_t voiced = withVoicingMark(full, mark); voiced != 0) {
                halfForms.emplace(voiced, Text{half, mark});
            }
        }
    }
    const auto halfWidth = [&](const std::string& text) {
        Text out;
        for (const char32_t c : fromUtf8(text)) {
            // Characters outside the table, such as the blanks and the 1-2-3 of the line, pass
            // through unchanged.
            const auto half = halfForms.find(c);
            out += half == halfForms.end() ? Text(1, c) : half->second;
        }
        return toUtf8(out);
    };
    const auto hiragana = [](const std::string& text) {
        Text out = fromUtf8(text);
        for (char32_t& c : out) {
            // The two kana blocks run in parallel, 0x60 apart, so one subtraction turns カ into か.
            // The long vowel mark ー lies outside the range and stays as it is, as do digits and
            // full-width blanks.
            if (c >= U'ァ' && c <= U'ヶ') {
                c -= U'ァ' - U'ぁ';
            }
        }
        return toUtf8(out);
    };
    // Romaji with its kind of place as a word (Nagano-shi, Tateshina-machi).
    const auto romaji = [](const PlaceReading& place, bool longVowels) {
        struct Kind {
            const char* kanji;
            const char* reading;
            const char* word;
        };
        static constexpr Kind kKinds[] = {
            {"都", "ト", "to"},      {"府", "フ", "fu"},     {"県", "ケン", "ken"},
            {"市", "シ", "shi"},     {"区", "ク", "ku"},     {"町", "マチ", "machi"},
            {"町", "チョウ", "cho"}, {"村", "ムラ", "mura"}, {"村", "ソン", "son"}};
        std::string name = toUtf8(place.name);
        std::string reading = toUtf8(place.reading);
        std::string kind;
        for (const Kind& k : kKinds) {
            // Name and reading must agree on the kind, which is why 町 and 村 are listed once for
            // each reading. The size check keeps a place whose whole reading is the kind's word
            // from losing everything. The lengths are bytes, which is sound because the matched
            // ending consists of whole characters.
            if (name.ends_with(k.kanji) && reading.ends_with(k.reading) &&
                reading.size() > std::string_view(k.reading).size()) {
                reading.resize(reading.size() - std::string_view(k.reading).size());
                kind = std::string("-") + k.word;
            }
        }
        std::string out = toUtf8(hepburn(fromUtf8(reading)));
        // Only a u after an o is left out: toukyou becomes tokyo, but chuuou becomes chuuo, and a
        // double o stays. The kind is added afterwards and so is never shortened.
        if (!longVowels) {
            std::string shortened;
            for (const char c : out) {
                if (!(c == 'u' && !shortened.empty() && shortened.back() == 'o')) {
                    shortened += c;
                }
            }
            out = shortened;
        }
        if (!out.empty()) {
            out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
        }
        return out + kind;
    };
    // Long vowels as people write them: with a macron (Tōkyō, Kōraku), or
    // with h before a consonant or at a word's end (Tohkyoh, Ohta).
    const auto longVowels = [](const std::string& text, bool macron) {
        std::string out;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            const char next = i + 1 < text.size() ? text[i + 1] : '\0';
            // The pair ou or oo is written as one long vowel: Toukyou-to becomes Tōkyō-to or
            // Tohkyoh-to. Before a vowel or y the h is left out, since it would be read with what
            // follows: Kouya gives Koya, not Kohya. The second letter is then skipped.
            if ((c == 'o' || c == 'O') && (next == 'u' || next == 'o')) {
                const char after = i + 2 < text.size() ? text[i + 2] : '\0';
                const bool beforeVowel =
                    std::string_view("aeiouyAEIOUY").find(after) != std::string_view::npos &&
                    after != '\0';
                out += macron        ? (c == 'o' ? "ō" : "Ō")
                       : beforeVowel ? std::string(1, c)
                                     : std::string(1, c) + "h";
                ++i;
            } else if (macron && c == 'u' && next == 'u') {
                out += "ū";
                ++i;
            } else {
                out += c;
            }
        }
        return out;
    };
    // A town area whose name begins with a word of place (東池袋, 北青山,
    // 下牛潟町), as people write it in romaji: the word apart, after a hyphen
    // or a blank (Higashi-Ikebukuro, Kita Aoyama). Not where what is left
    // is a word of kind of its own (東町２条 as Higashi-Machi2jo, 中当町 as
    // Naka-Tou-cho): no one writes them so, and a line that did would say
    // 東 is a town (Higashi-machi).
    const auto prefixed = [&](const PlaceReading& town) -> std::vector<std::string> {
        static constexpr std::pair<const char*, const char*> kWords[] = {
            {"東", "ヒガシ"}, {"西", "ニシ"}, {"南", "ミナミ"}, {"北", "キタ"},
            {"上", "カミ"},   {"下", "シモ"}, {"中", "ナカ"},   {"新", "シン"}};
        const std::string name = toUtf8(town.name);
        const std::string reading = toUtf8(town.reading);
        for (const auto& [kanji, kana] : kWords) {
            const std::string_view word(kanji);
            const std::string_view read(kana);
            // substr throws when its start lies past the end, so the start is held to the
            // reading's length for readings shorter than the word.
            const std::string restReading = reading.substr(std::min(read.size(), reading.size()));
            const bool kindWord =
                std::string_view(name).substr(word.size()).starts_with("町") ||
                std::string_view(name).substr(word.size()).starts_with("村") ||
                restReading.starts_with("トウチョウ") || restReading.starts_with("トチョウ") ||
                restReading.starts_with("ケンチョウ") || restReading.starts_with("シチョウ");
            // Sizes are UTF-8 bytes, three for a kanji or kana, so more than one character must
            // remain after the word. 東池袋 has 9 bytes, more than 3 + 3, and is split; a name of two
            // kanji has 6 and is not.
            if (name.starts_with(word) && reading.starts_with(read) && !kindWord &&
                name.size() > word.size() + 3 && reading.size() > read.size() + 3) {
                const PlaceReading rest{fromUtf8(name.substr(word.size())),
                                        fromUtf8(reading.substr(read.size()))};
                std::string first = toUtf8(hepburn(fromUtf8(std::string(read))));
                first[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(first[0])));
                // What is left keeps its own kind of place, so romaji still splits that off. The
                // hyphenated form has its long vowels written, the one with a blank has them left
                // out.
                return {first + "-" + romaji(rest, true), first + " " + romaji(rest, false)};
            }
        }
        return {};
    };
    std::size_t lines = 0;
    std::size_t among = 0;
    std::size_t decidedWrong = 0;
    std::size_t prefixedLines = 0;
    std::size_t prefixedAmong = 0;
    std::vector<std::string> misses;
    for (const PrefectureReadings& prefecture : readReadings(ZIPSEARCH_NATIONAL_DATA)) {
        for (const MunicipalityReadings& municipality : prefecture.municipalities) {
            for (const PlaceReading& town : municipality.towns) {
                const auto found =
                    codes.find({toUtf8(prefecture.prefecture.name),
                                toUtf8(municipality.municipality.name), toUtf8(town.name)});
                // A town with several codes has no single right answer to look for, and one
                // without an entry has none at all.
                if (found == codes.end() || found->second.size() != 1) {
                    continue;
                }
                const std::string& code = *found->second.begin();
                const std::string p = toUtf8(prefecture.prefecture.reading);
                const std::string m = toUtf8(municipality.municipality.reading);
                const std::string t = toUtf8(town.reading);
                std::vector<std::string> forms{p + m + t + "1-2-3",
                                               halfWidth(p + " " + m + " " + t + " 1-2-3"),
                                               hiragana(p + "　" + m + "　" + t + "　１－２－３")};
                // A town area named with its house number (西井出８２４０－１)
                // has no romaji a line would write.
                if (toUtf8(town.name).find("－") == std::string::npos) {
                    forms.push_back(romaji(prefecture.prefecture, true) + " " +
                                    romaji(municipality.municipality, true) + " " +
                                    romaji(town, true) + " 1-2-3");
                    forms.push_back("1-2-3 " + romaji(town, false) + ", " +
                                    romaji(municipality.municipality, false) + ", " +
                                    romaji(prefecture.prefecture, false));
                    // The long forms are passed in on purpose: longVowels finds its places by the
                    // ou and oo that the shortened romaji may already have lost.
                    for (const bool macron : {true, false}) {
                        forms.push_back(
                            "1-2-3 " + longVowels(romaji(town, true), macron) + ", " +
                            longVowels(romaji(municipality.municipality, true), macron) + ", " +
                            longVowels(romaji(prefecture.prefecture, true), macron));
                    }
                }
                // The forms after these write a word of place apart.
                const std::size_t plain = forms.size();
                if (toUtf8(town.name).find("－") == std::string::npos) {
                    for (const std::string& written : prefixed(town)) {
                        forms.push_back("1-2-3 " + written + ", " +
                                        romaji(municipality.municipality, false) + ", " +
                                        romaji(prefecture.prefecture, false));
                    }
                }
                for (std::size_t f = 0; f < forms.size(); ++f) {
                    const std::string& line = forms[f];
                    const bool apart = f >= plain;
                    // Each form goes straight to spell here, without the ReadableLine step that
                    // describe takes first.
                    const std::vector<Text> spellings = readings.spell(fromUtf8(line));
                    const SpelledMatch spelled = matchSpellings(index, spellings);
                    std::set<std::string> got;
                    for (const Candidate& candidate : spelled.match.candidates) {
                        got.insert(codeOf(index, candidate.record));
                    }
                    ++lines;
                    prefixedLines += apart;
                    if (got.contains(code)) {
                        ++among;
                        prefixedAmong += apart;
                        continue;
                    }
                    // A miss counts as decided wrong only if exactly one code came back, at a
                    // level other than municipality. Several codes leave the choice open, and a
                    // fall back to the municipality claims no town. The size is tested first, so
                    // front() always has a candidate.
                    const bool wrong = got.size() == 1 && spelled.match.candidates.front().level !=
                                                              MatchLevel::kMunicipality;
                    decidedWrong += wrong ? 1 : 0;
                    // Wrong decisions are listed however many there are; other misses only while
                    // the list is shorter than 40.
                    if (wrong || misses.size() < 40) {
                        misses.push_back((wrong ? "decided wrong: " : "") + line + " → " +
                                         (got.empty() ? "-" : *got.begin()) + " (" + code + ")");
                    }
                }
            }
        }
    }
    const double share = static_cast<double>(among) / static_cast<double>(lines);
    std::printf("written as read: %zu of %zu lines (%.3f %%) with their code, %zu decided wrong\n",
                among, lines, 100.0 * share, decidedWrong);
    const double apartShare =
        static_cast<double>(prefixedAmong) / static_cast<double>(prefixedLines);
    std::printf("  of them with a word of place apart: %zu of %zu (%.3f %%)\n", prefixedAmong,
                prefixedLines, 100.0 * apartShare);
    for (const std::string& miss : misses) {
        std::printf("  %s\n", miss.c_str());
    }
    // The line counts are checked as well as the shares, since a high share of few lines would
    // prove little. Up to one line in a hundred may miss its code, but a single wrong decision
    // fails the test.
    EXPECT_GT(lines, 500000U);
    EXPECT_GE(share, 0.99);
    EXPECT_GT(prefixedLines, 10000U);
    EXPECT_GE(apartShare, 0.99);
    EXPECT_EQ(decidedWrong, 0U);
}

}  // namespace
}  // namespace zipsearch::address
