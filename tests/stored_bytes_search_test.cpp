// The search looks for the keyword in the data file's bytes as stored and
// decodes only what it finds: it must find exactly what a search of the
// decoded text finds, in plain and in quoted files, and the reader's checks
// must still name the line they fail on, however deep in the file.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lookup/data_set.h"
#include "lookup/lookup_failures.h"
#include "lookup/matching.h"
#include "runtime/failure.h"
#include "tests/test_support.h"

namespace zipsearch {
namespace {

using testing::TempDir;
using testing::toCp932;

// One record of 長野県 as stored, its fields given in code page 932 bytes.
std::string record(const std::string& zip, const std::string& addr2, const std::string& addr3,
                   bool quoted) {
    const std::string q = quoted ? "\"" : "";
    return q + zip + q + "," + q + toCp932("長野県") + q + "," + q + addr2 + q + "," + q + addr3 +
           q + "\r\n";
}

// The codes of the records found, in order.
std::vector<std::string> codesOf(const FoundRecords& found) {
    std::vector<std::string> codes;
    for (const ZipRecord& r : found) {
        codes.push_back(toUtf8(r.zip));
    }
    return codes;
}

struct StoredCase {
    const char* name;
    std::string addr2;  // bytes
    std::string addr3;  // bytes
    const char* keyword;
    bool found;
    friend void PrintTo(const StoredCase& c, std::ostream* os) { *os << c.name; }
};

class StoredBytesTest : public ::testing::TestWithParam<std::tuple<StoredCase, bool>> {};

// Each case is one record among others that never match, in a plain file
// and in one with every field quoted.
TEST_P(StoredBytesTest, FindsWhatTheDecodedTextHolds) {
    const auto& [c, quoted] = GetParam();
    TempDir dir;
    dir.writeCp932("pref.txt", "長野県,20nagano,3\r\n");
    dir.writeBytes("20nagano.txt", record("3800001", toCp932("松本市"), "", quoted) +
                                       record("3800002", c.addr2, c.addr3, quoted) +
                                       record("3800003", toCp932("上田市"), "", quoted));
    DataSet data(dir.string());
    const FoundRecords found = findMatches(data.records(0), fromUtf8(c.keyword));
    EXPECT_EQ(codesOf(found),
              c.found ? std::vector<std::string>{"3800002"} : std::vector<std::string>{});
    if (c.found) {
        EXPECT_EQ(toUtf8(found[0].addr1), "長野県");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoredBytesTest,
    ::testing::Combine(
        ::testing::Values(
            // 髙 is stored as EE E0 (NEC-selected) or FB FC (IBM): both are it.
            StoredCase{"necFormOfADoublyEncodedCharacter", "\xEE\xE0" + toCp932("田町"), "", "髙田",
                       true},
            StoredCase{"ibmFormOfADoublyEncodedCharacter", "\xFB\xFC" + toCp932("田町"), "", "髙田",
                       true},
            StoredCase{"bothFormsInOneKeyword", "\xEE\xE0\xFB\xFC", "", "髙髙", true},
            // ∵ has three forms: 81 E6, 87 9A, FA 5B.
            StoredCase{"thirdFormOfATriplyEncodedCharacter",
                       "A\xFA\x5B"
                       "B",
                       "", "∵B", true},
            StoredCase{"doublyEncodedAcrossTheSeam", toCp932("上") + "\xFB\xFC", toCp932("田"),
                       "髙田", true},
            StoredCase{"doublyEncodedNotThere", toCp932("高田"), "", "髙田", false},
            // 上長 is 8F E3 92 B7: its middle two bytes are 纈 (E3 92).
            StoredCase{"pairAcrossACharacterBoundary", toCp932("上長"), "", "纈", false},
            StoredCase{"pairAcrossTheSeam", toCp932("上"), toCp932("長"), "纈", false},
            // ア is 83 41 and ソ 83 5C: their second bytes are "A" and "\".
            StoredCase{"asciiLetterAsASecondByte", toCp932("アイ"), "", "A", false},
            StoredCase{"backslashAsASecondByte", toCp932("ソ"), "", "\\", false},
            StoredCase{"asciiLetterWhereItStands", toCp932("アA"), "", "A", true},
            StoredCase{"keywordAfterAPairThatLooksLikeIt", toCp932("ア") + "A", toCp932("町"),
                       "A町", true},
            StoredCase{"acrossTheSeam", toCp932("長野"), toCp932("市"), "野市", true},
            StoredCase{"onlyInAddr3", toCp932("長野市"), toCp932("箱清水"), "清水", true},
            StoredCase{"commaInsideAQuotedField", toCp932("長野市"), "", ",", false},
            StoredCase{"notInTheCodePage", toCp932("長野市"), "", "é", false},
            StoredCase{"beyondTheBasicPlane", toCp932("長野市"), "", "𠮷", false}),
        ::testing::Bool()),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) ? "Quoted" : "Plain");
    });

// Records laid out every way the syntax allows (and one field longer than
// most), each found by its code and by a keyword, with its fields as the
// syntax reads them.
TEST(StoredBytes, EveryLayoutReadsTheSame) {
    const std::string longName(70000, 'x');
    const std::string lines =
        "3800001,長野県,長野市,箱清水\r\n"
        "\"3800002\",\"長野県\",\"長野市\",\"上松\"\r\n"
        "3800003,\"長野県\",長野市,\"東町\"\n"
        "\"3800004\",\"長野県\",\"長野市\",\"\"\"中\"\"町\"\r\n"
        "  3800005 , 長野県 ,長野市,  西町  \r"
        "3800006,長野県,長野市,\"南,町\"\r\n"
        "3800007,長野県,長野市,\"北\r\n町\"\r\n"
        "3800008,長野県,長野市,\"元\"町\r\n"
        "3800009," +
        longName + ",長野市,長い町\r\n";
    TempDir dir;
    dir.writeCp932("pref.txt", "長野県,20nagano,9\r\n");
    dir.writeCp932("20nagano.txt", lines);
    DataSet data(dir.string());
    const ZipTable& table = data.records(0);
    const FoundRecords decoded = table.decodeAll();
    const std::vector<std::string> addr3s = {"箱清水", "上松",     "東町", "\"中\"町", "西町",
                                             "南,町",  "北\r\n町", "元町", "長い町"};
    for (std::size_t i = 0; i < addr3s.size(); ++i) {
        const std::string code = "380000" + std::to_string(i + 1);
        const FoundRecords byCode = findByCode(table, std::u16string(code.begin(), code.end()));
        ASSERT_EQ(byCode.size(), 1u) << code;
        EXPECT_EQ(toUtf8(byCode[0].addr1), i + 1 == addr3s.size() ? longName : "長野県") << code;
        EXPECT_EQ(toUtf8(byCode[0].addr2), "長野市") << code;
        EXPECT_EQ(toUtf8(byCode[0].addr3), addr3s[i]) << code;
        const FoundRecords byKeyword = findMatches(table, U"長野市" + fromUtf8(addr3s[i]));
        EXPECT_EQ(codesOf(byKeyword), std::vector<std::string>{code});
        // The table decoded whole reads the same.
        EXPECT_EQ(toUtf8(decoded[i].addr3), addr3s[i]) << code;
    }
    EXPECT_EQ(findByCode(table, u"38000").size(), addr3s.size());
}

// Deep in a long file, plain or quoted, the first broken line is named.
TEST(StoredBytes, FailuresNameTheirLineDeepInTheFile) {
    struct Case {
        const char* name;
        std::string line;  // bytes, after 3,000 good records
        int number;
        std::string named;
    } cases[] = {
        {"undecodable", "3803001,\x85\x40,x,y\r\n", failures::kUndecodableBytes, "3001行目"},
        {"fieldTooMany", "3803001,a,b,c,d\r\n", failures::kWrongFieldCount, "3001行目の項目が5個"},
        {"fieldTooFew", "3803001,a,b\r\n", failures::kWrongFieldCount, "3001行目の項目が3個"},
        {"zipWithALetter", "380300A,a,b,c\r\n", failures::kInvalidZip, "3001行目"},
        {"oneRecordTooMany", "3803001,a,b,c\r\n3803002,a,b,c\r\n", failures::kTooManyRecords,
         "3002行目"},
    };
    for (const bool quoted : {false, true}) {
        std::string good;
        for (int i = 0; i < 3000; ++i) {
            good += record("3800000", toCp932("長野市"), toCp932(i % 2 ? "上松" : ""), quoted);
        }
        for (const Case& c : cases) {
            TempDir dir;
            dir.writeCp932("pref.txt", "長野県,20nagano,3001\r\n");
            dir.writeBytes("20nagano.txt", good + c.line);
            DataSet data(dir.string());
            try {
                data.records(0);
                ADD_FAILURE() << c.name;
            } catch (const Failure& failure) {
                EXPECT_EQ(failure.number(), c.number) << c.name;
                EXPECT_NE(toUtf8(failure.description()).find(c.named), std::string::npos)
                    << c.name << (quoted ? " quoted: " : ": ") << toUtf8(failure.description());
            }
        }
    }
}

}  // namespace
}  // namespace zipsearch
