// The engine beneath every face: each kind of query on a small data set,
// its failures, and which data files a query reads.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/address_list.h"
#include "engine/engine.h"
#include "engine/list_document.h"
#include "engine/list_layout_guess.h"
#include "lookup/lookup_failures.h"
#include "runtime/failure.h"
#include "tests/test_support.h"

namespace zipsearch::engine {
namespace {

using zipsearch::testing::TempDir;
using zipsearch::testing::toCp932;

// What the engine gave: each record as "code [level rest]", and the
// failures' numbers.
class Collected : public AnswerSink, public FailureSink {
public:
    void found(const ZipRecord& record, const AddressDetail* detail) override {
        std::string line = toUtf8(record.zip);
        if (detail != nullptr) {
            line +=
                std::string(" ") + address::levelName(detail->level) + " " + toUtf8(detail->rest);
        }
        records.push_back(line);
    }
    void failed(const Failure& failure) override { failures.push_back(failure.number()); }

    void addressAnswered(const AddressOutcome& outcome) override {
        status = statusName(outcome.status);
        lineCode = toUtf8(outcome.lineCode);
    }

    std::vector<std::string> records;
    std::vector<int> failures;
    std::string status;
    std::string lineCode;
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        data.writeCp932("pref.txt",
                        "東京都,13tokyo,3\r\n長野県,20nagano,6\r\n広島県,34hiroshima,2\r\n");
        data.writeCp932("13tokyo.txt",
                        "1830000,東京都,府中市,\r\n"
                        "1830022,東京都,府中市,宮西町\r\n"
                        "1000005,東京都,千代田区,丸の内\r\n");
        data.writeCp932("20nagano.txt",
                        "3800000,長野県,長野市,\r\n"
                        "3800801,長野県,長野市,箱清水\r\n"
                        "3800802,長野県,長野市,箱清水一丁目\r\n"
                        "3800804,長野県,長野市,髙田\r\n"
                        "3810001,長野県,長野市,上松\r\n"
                        "3810002,長野県,長野市,上松\r\n");
        data.writeCp932("34hiroshima.txt",
                        "7260000,広島県,府中市,\r\n"
                        "7260005,広島県,府中市,元町\r\n");
    }

    Collected run(const Query& query, Engine::Queries queries = Engine::Queries::kOne,
                  KeywordMatch match = KeywordMatch::kExact) {
        Engine engine(data.string(), queries, match);
        Collected collected;
        const std::optional<std::size_t> found = engine.run(query, collected, collected);
        EXPECT_EQ(found.has_value(), collected.failures.empty());
        if (found) {
            EXPECT_EQ(*found, collected.records.size());
        }
        return collected;
    }

    TempDir data;
};

TEST_F(EngineTest, EveryKindOfQuery) {
    const struct {
        const char* name;
        Query query;
        KeywordMatch match;
        std::vector<std::string> records;
    } cases[] = {
        {"keyword",
         KeywordQuery{U"長野県", U"箱清水"},
         KeywordMatch::kExact,
         {"3800801", "3800802"}},
        {"keyword exact", KeywordQuery{U"長野県", U"高田"}, KeywordMatch::kExact, {}},
        {"keyword folded", KeywordQuery{U"長野県", U"高田"}, KeywordMatch::kFolded, {"3800804"}},
        {"code", CodeQuery{u"38008"}, KeywordMatch::kExact, {"3800801", "3800802", "3800804"}},
        {"code of two records", CodeQuery{u"381"}, KeywordMatch::kExact, {"3810001", "3810002"}},
        {"whole country",
         CountryQuery{U"府中"},
         KeywordMatch::kExact,
         {"1830000", "1830022", "7260000", "7260005"}},
        {"address",
         AddressQuery{U"長野県長野市箱清水 1-2-3 "},
         KeywordMatch::kExact,
         {"3800801 town 1-2-3"}},
        {"address without its prefecture",
         AddressQuery{U"府中市宮西町1"},
         KeywordMatch::kExact,
         {"1830022 town 1"}},
        {"address in two prefectures",
         AddressQuery{U"府中市"},
         KeywordMatch::kExact,
         {"1830000 municipality ", "7260000 municipality "}},
        {"address of no place", AddressQuery{U"火星市"}, KeywordMatch::kExact, {}},
        {"address without prefecture or municipality",
         AddressQuery{U"宮西町1"},
         KeywordMatch::kExact,
         {"1830022 town 1"}},
    };
    for (const auto& c : cases) {
        for (const Engine::Queries queries : {Engine::Queries::kOne, Engine::Queries::kMany}) {
            const Collected got = run(c.query, queries, c.match);
            EXPECT_EQ(got.records, c.records) << c.name;
            EXPECT_TRUE(got.failures.empty()) << c.name;
        }
    }
}

// Every address line's answer has a status, the same for each of its
// records; a postal code written before or after the address is read, never
// taken for part of it, and checked; a line end inside a line is a blank.
TEST_F(EngineTest, AnAddressLinesStatus) {
    const struct {
        const char32_t* line;
        const char* status;
        std::vector<std::string> records;
        const char* lineCode;
    } cases[] = {
        {U"長野県長野市箱清水1-2", "decided", {"3800801 town 1-2"}, ""},
        {U"長野市上松1-2", "ambiguous", {"3810001 town 1-2", "3810002 town 1-2"}, ""},
        {U"長野市", "municipality", {"3800000 municipality "}, ""},
        {U"府中市", "municipality", {"1830000 municipality ", "7260000 municipality "}, ""},
        {U"火星県どこか", "not-found", {}, ""},
        {U"〒380-0801 長野県長野市箱清水1-2", "decided", {"3800801 town 1-2"}, "3800801"},
        {U"3800801長野県長野市箱清水1-2", "decided", {"3800801 town 1-2"}, "3800801"},
        {U"長野県長野市箱清水1-2 〒３８０－０８０１", "decided", {"3800801 town 1-2"}, "3800801"},
        {U"長野県長野市箱清水1-2　380ー0801", "decided", {"3800801 town 1-2"}, "3800801"},
        // The line's own code chooses among the candidates it agrees with.
        {U"長野市上松1-2 〒381-0002", "decided", {"3810002 town 1-2"}, "3810002"},
        {U"〒726-0000 府中市", "municipality", {"7260000 municipality "}, "7260000"},
        {U"〒100-0001 長野県長野市箱清水1-2", "code-differs", {"3800801 town 1-2"}, "1000001"},
        {U"長野県長野市箱清水380-0801", "decided", {"3800801 town 380-0801"}, ""},
        {U"長野県長野市\r\n箱清水1-2", "decided", {"3800801 town 1-2"}, ""},
        // A slip in the town area's name: the code is offered, for a check;
        // and so is the code after a prefecture that is not the
        // municipality's, known or not (the one engine reads every line
        // with the index of the prefecture the line names).
        {U"長野県長野市箱清1-2", "corrected", {"3800801 town 1-2"}, ""},
        {U"長野県千代田区丸の内1-1", "corrected", {"1000005 town 1-1"}, ""},
        {U"東那県千代田区丸の内1-1", "corrected", {"1000005 town 1-1"}, ""},
    };
    for (const auto& c : cases) {
        Engine engine(data.string());
        Collected collected;
        engine.run(AddressQuery{c.line}, collected, collected);
        const std::string line = toUtf8(c.line);
        EXPECT_EQ(collected.status, c.status) << line;
        EXPECT_EQ(collected.records, c.records) << line;
        EXPECT_EQ(collected.lineCode, c.lineCode) << line;
    }
}

// A failed query gives its failure once and no count; the engine answers
// the next query as if nothing had happened.
TEST_F(EngineTest, FailuresGoToTheSink) {
    EXPECT_EQ(run(KeywordQuery{U"火星", U"x"}).failures,
              std::vector<int>{failures::kPrefectureNotFound});

    Engine engine(data.string(), Engine::Queries::kMany);
    Collected collected;
    EXPECT_FALSE(engine.run(KeywordQuery{U"火星", U"x"}, collected, collected));
    EXPECT_EQ(engine.run(AddressQuery{U"長野県長野市箱清水"}, collected, collected), 1u);
    EXPECT_EQ(collected.failures.size(), 1u);

    TempDir empty;
    Engine nothing(empty.string());
    Collected none;
    EXPECT_FALSE(nothing.open(none));
    EXPECT_EQ(none.failures, std::vector<int>{failures::kFileNotFound});
}

// A line that names its prefecture reads that prefecture's data file only:
// another that is missing does not stop it. A line that names none reads
// the municipality names of every file, and fails on the missing one.
TEST_F(EngineTest, AnAddressReadsOnlyWhatItsLineCanName) {
    std::filesystem::remove(data.path() / "34hiroshima.txt");
    EXPECT_EQ(run(AddressQuery{U"長野県長野市箱清水"}).records,
              std::vector<std::string>{"3800801 town "});
    EXPECT_EQ(run(AddressQuery{U"長野市箱清水"}).failures,
              std::vector<int>{failures::kFileNotFound});
}

// A list's records each come back as what they are, in order and in
// batches, with the codes of their addresses; the records that are
// addresses are counted.
TEST_F(EngineTest, AddressLists) {
    const std::string list =
        "名前,住所\r\n"
        "山田,長野県長野市箱清水1-2\r\n"
        "\r\n"
        "短い\r\n"
        "\"府中, 太郎\",府中市\r\n"
        "鈴木,\xFF\r\n"
        "佐藤,火星県";
    const ListRecords records(list);
    Engine engine(data.string(), Engine::Queries::kManyAddressLines);
    Collected failures;
    std::vector<std::string> listed;
    std::vector<std::size_t> batches;
    StatusCounts counts;
    const auto take = [&](MatchedBatch batch) {
        batches.push_back(batch.first);
        for (std::size_t i = 0; i < batch.matches.size(); ++i) {
            const CsvRecord& record = records.records()[batch.first + i];
            const RecordMatch& match = batch.matches[i];
            listed.push_back(std::to_string(record.line) + " " +
                             std::to_string(static_cast<int>(match.kind)) + " " +
                             std::string(record.text) + " " +
                             addedFields(match, std::nullopt, Encoding::kUtf8));
            if (match.counts()) {
                counts.count(match.status);
            }
        }
    };
    ASSERT_TRUE(matchList(engine, records, {{2}, true, Encoding::kUtf8}, {}, 3, take, failures));
    EXPECT_EQ(batches, (std::vector<std::size_t>{0, 3, 6}));
    EXPECT_EQ(listed, (std::vector<std::string>{
                          "1 0 名前,住所 ,郵便番号,候補数,状態",
                          "2 4 山田,長野県長野市箱清水1-2 ,380-0801,1,決定",
                          "3 1  ",
                          "4 2 短い ,,0,該当なし",
                          "5 4 \"府中, 太郎\",府中市 ,183-0000,2,市区町村のみ",
                          "6 3 鈴木,\xFF ,,0,該当なし",
                          "7 4 佐藤,火星県 ,,0,該当なし",
                      }));
    EXPECT_EQ(counts.records, 5u);
    EXPECT_EQ(counts.decided, 1u);
    EXPECT_EQ(counts.ambiguous, 0u);
    EXPECT_EQ(counts.municipality, 1u);
    EXPECT_EQ(counts.notFound, 3u);
    EXPECT_EQ(counts.codeDiffers, 0u);

    EXPECT_EQ(encodingOf("\xEF\xBB\xBF"
                         "a,b",
                         Encoding::kDetect),
              Encoding::kUtf8);
    EXPECT_EQ(encodingOf("a,\x92\xB7", Encoding::kDetect), Encoding::kCp932);
    EXPECT_EQ(encodingOf("a,b", Encoding::kCp932), Encoding::kCp932);
    EXPECT_TRUE(failures.failures.empty());
}

// A list open in a window: every record matched as the layout reads it,
// written back as the command line writes the same list.
}  // namespace

void PrintTo(const ListLayout& layout, std::ostream* out) {
    *out << "columns";
    for (const std::size_t column : layout.columns) {
        *out << ' ' << column;
    }
    *out << (layout.header ? ", header" : "") << ", code column " << layout.codeColumn
         << ", name column " << layout.nameColumn;
}

namespace {

class ListDocumentTest : public EngineTest {
protected:
    ListDocument open(const std::string& bytes, const ListLayout& layout) {
        ListDocument document(std::make_shared<const ListRecords>(bytes), layout);
        matchAll(document);
        return document;
    }
    void matchAll(ListDocument& document) {
        for (std::size_t record = 0; record < document.size(); ++record) {
            rematch(document, record);
        }
    }
    void rematch(ListDocument& document, std::size_t record) {
        Collected failures;
        std::optional<RecordMatch> matched = matchRecord(
            engine, document.records()->records()[record], document.isHeader(record),
            document.layout(), document.encoding(), document.changedFields(record), failures);
        ASSERT_TRUE(matched);
        document.setMatch(record, std::move(*matched));
    }

    Engine engine{data.string(), Engine::Queries::kManyAddressLines};
};

// Unchanged, a list comes back byte for byte as the command line gives it.
TEST_F(ListDocumentTest, WrittenAsTheCommandLineWritesIt) {
    const std::string list =
        "\xEF\xBB\xBF名前,住所\r\n山田,長野県長野市箱清水1-2\n\r\n短い\r\"府中, 太郎\",府中市";
    const ListLayout layout{{2}, true, Encoding::kDetect};
    const ListRecords records(list);
    std::string expected(byteOrderMarkOf(list));
    Collected failures;
    ASSERT_TRUE(matchList(
        engine, records, layout, {}, 1,
        [&](MatchedBatch batch) {
            const CsvRecord& record = batch.records.front();
            writeRecord(expected, record, batch.matches.front(), std::nullopt, layout,
                        Encoding::kUtf8,
                        listShape(records.records().front(), true, Encoding::kUtf8));
            expected.append(record.lineEnd);
        },
        failures));
    const ListDocument document = open(list, layout);
    EXPECT_EQ(document.written(), expected);
    EXPECT_TRUE(document.matchedWhole());
}

// An address over several columns is read in the list's order; a code
// column is checked against it: an empty cell takes a decided code only, a
// code that differs (written with any dash an input method gives: −) is
// kept and flagged with the code found beside it, and a cell that is no
// code at all is flagged, never decided.
TEST_F(ListDocumentTest, SeveralColumnsAndACodeColumn) {
    const ListDocument document = open(
        "名前,都道府県,市区町村,町域,郵便番号\r\n"
        "山田,長野県,長野市,箱清水,\r\n"
        "鈴木,長野県,長野市,箱清水,100-0005\r\n"
        "佐藤,長野県,長野市,上松,\"\"\r\n"
        "高橋,長野県,長野市\r\n"
        "伊藤,長野県,長野市,箱清水,〒100−0005\r\n"
        "加藤,長野県,長野市,,\r\n",
        {{2, 3, 4}, true, Encoding::kUtf8, 5});
    EXPECT_EQ(document.written(),
              "名前,都道府県,市区町村,町域,郵便番号,見つかった郵便番号,候補数,状態\r\n"
              "山田,長野県,長野市,箱清水,380-0801,,1,決定\r\n"
              "鈴木,長野県,長野市,箱清水,100-0005,380-0801,1,郵便番号相違\r\n"
              "佐藤,長野県,長野市,上松,\"\",,2,複数候補\r\n"
              "高橋,長野県,長野市,,,,0,該当なし\r\n"
              "伊藤,長野県,長野市,箱清水,〒100−0005,380-0801,1,郵便番号相違\r\n"
              "加藤,長野県,長野市,,,,1,市区町村のみ\r\n");
    const RecordMatch& ambiguous = *document.match(3);
    ASSERT_EQ(ambiguous.candidates.size(), 2u);
    EXPECT_EQ(ambiguous.candidates[1].code, "381-0002");
    EXPECT_EQ(ambiguous.candidates[1].address, "長野県長野市上松");
    EXPECT_TRUE(document.match(1)->candidates.empty());
    const ListCounts counts = document.counts();
    EXPECT_EQ(counts.records, 6u);
    EXPECT_EQ(counts.decided, 1u);
    EXPECT_EQ(counts.codeDiffers, 2u);
    EXPECT_EQ(counts.ambiguous, 1u);
    EXPECT_EQ(counts.municipality, 1u);
    EXPECT_EQ(counts.notFound, 1u);
}

// A code column's cell that is no whole postal code is flagged, whatever
// the address gives.
TEST_F(ListDocumentTest, ACodeColumnsCellThatIsNoCodeIsFlagged) {
    for (const char* cell : {"未定", "100-005", "1000-0005", "100-00051", "380-0801x"}) {
        const ListDocument document =
            open(std::string("住所,郵便番号\n長野県長野市箱清水,") + cell + "\n",
                 {{1}, true, Encoding::kUtf8, 2});
        const RecordMatch& match = *document.match(1);
        EXPECT_TRUE(match.notACode) << cell;
        EXPECT_EQ(match.status, AddressStatus::kCodeDiffers) << cell;
        EXPECT_EQ(document.written(),
                  std::string("住所,郵便番号,見つかった郵便番号,候補数,状態\n長野県長野市箱清水,") +
                      cell + ",380-0801,1,郵便番号相違\n")
            << cell;
    }
}

// A code a user chose and an address a user wrote are written in their
// places, in the list's encoding, quoted where they must be; taken back,
// the record is written as it was read.
TEST_F(ListDocumentTest, AUsersChoicesAreWrittenBack) {
    const std::string list = toCp932("名前,住所\r\n佐藤,長野県長野市上松\r\n山田,\"長野市\"\r\n");
    ListDocument document = open(list, {{2}, true, Encoding::kDetect});
    EXPECT_EQ(document.encoding(), Encoding::kCp932);
    document.choose(1, "381-0002");
    document.setField(2, 2, "長野市箱清水, 1-2");
    rematch(document, 2);
    EXPECT_EQ(document.field(2, 2), "長野市箱清水, 1-2");
    EXPECT_TRUE(document.changedByHand(1));
    EXPECT_EQ(document.counts().changedByHand, 2u);
    EXPECT_EQ(document.written(), toCp932("名前,住所,郵便番号,候補数,状態\r\n"
                                          "佐藤,長野県長野市上松,381-0002,2,手動選択\r\n"
                                          "山田,\"長野市箱清水, 1-2\",380-0801,1,決定\r\n"));
    EXPECT_FALSE(encodable("長野市🙂", Encoding::kCp932));
    EXPECT_TRUE(encodable("長野市🙂", Encoding::kUtf8));

    document.choose(1, std::nullopt);
    document.setField(2, 2, std::nullopt);
    rematch(document, 2);
    EXPECT_FALSE(document.changedByHand(1));
    EXPECT_EQ(document.written(), toCp932("名前,住所,郵便番号,候補数,状態\r\n"
                                          "佐藤,長野県長野市上松,381-0001,2,複数候補\r\n"
                                          "山田,\"長野市\",380-0000,1,市区町村のみ\r\n"));
}

// A short record is filled to the list's width when it is written, and
// an address a user gives it in a field it lacks is matched and written.
TEST_F(ListDocumentTest, AShortRecordTakesTheFieldsItLacks) {
    ListDocument document = open("名前,住所,電話\r\n短い\r\n", {{2}, true, Encoding::kUtf8});
    EXPECT_EQ(document.written(), "名前,住所,電話,郵便番号,候補数,状態\r\n短い,,,,0,該当なし\r\n");
    document.setField(1, 2, "長野県長野市箱清水");
    rematch(document, 1);
    EXPECT_EQ(
        document.written(),
        "名前,住所,電話,郵便番号,候補数,状態\r\n短い,長野県長野市箱清水,,380-0801,1,決定\r\n");
}

// The layout a list is opened with: a header by the names lists use where
// the first record holds no data, the address's columns by their names,
// else by how their values read.
TEST_F(ListDocumentTest, LayoutsAreGuessedAsAUserWouldReadThem) {
    struct Case {
        std::string list;
        ListLayout expected;
    };
    const std::vector<Case> cases = {
        {"氏名,住所,電話\n山田,長野県長野市箱清水,0\n", {{2}, true}},
        {"No,都道府県,市区町村,番地,建物\n1,長野県,長野市,箱清水1-2,ビル\n", {{2, 3, 4, 5}, true}},
        {"郵便番号,送付先\n,長野県長野市箱清水\n", {{2}, true, Encoding::kDetect, 1}},
        {"氏名,〒,住所\n山田,,長野県長野市箱清水\n", {{3}, true, Encoding::kDetect, 2}},
        {"会社名,会社名カナ,住所\n東京商事,トウキョウショウジ,東京都千代田区丸の内1-1\n",
         {{3}, true, Encoding::kDetect, 0, 1}},
        {"山田,03-1234-5678,長野県長野市箱清水1-2\n鈴木,0,東京都千代田区丸の内\n", {{3}, false}},
        {"山田,長野県,長野市,箱清水1-2,x\n鈴木,東京都,千代田区,丸の内,y\n", {{2, 3, 4}, false}},
        // A first record that holds an address, a phone number or a code is
        // data, whatever words it holds.
        {"1001,山田,090-1234-5678,東京都千代田区丸の内1-9-1\n"
         "1002,鈴木,03-1234-5678,長野県長野市箱清水1-2\n",
         {{4}, false}},
        {"備考,長野県長野市箱清水1-2\n会社,東京都千代田区丸の内1-1\n", {{2}, false}},
        {"番号,氏名,〒,住所\n1,山田,380-0801,長野県長野市箱清水1-2\n",
         {{4}, true, Encoding::kDetect, 3}},
    };
    for (const Case& c : cases) {
        const ListRecords records(c.list);
        EXPECT_EQ(guessListLayout(engine, records), c.expected) << c.list;
    }
}

}  // namespace
}  // namespace zipsearch::engine
