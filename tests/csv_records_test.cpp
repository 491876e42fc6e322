// The CSV reader of address lists and Japan Post's files: Excel's rules,
// read alike from bytes and from text, and the same records as the data
// files' own reader on every form both syntaxes write.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lookup/data_set.h"
#include "runtime/csv_records.h"
#include "runtime/text.h"
#include "tests/test_support.h"

namespace zipsearch {
namespace {

using testing::TempDir;

// Every record as "line|field|field|...|<end>", the fields' values.
std::vector<std::string> records(std::string_view bytes) {
    std::vector<std::string> out;
    CsvReader reader(bytes);
    CsvRecord record;
    while (reader.next(record)) {
        std::string shown = std::to_string(record.line);
        for (const std::string_view field : record.fields) {
            shown += '|';
            shown += csvFieldValue(field);
        }
        shown += record.lineEnd == "\r\n" ? "|<CRLF>"
                 : record.lineEnd == "\n" ? "|<LF>"
                 : record.lineEnd == "\r" ? "|<CR>"
                                          : "|<end>";
        out.push_back(shown);
    }
    return out;
}

TEST(CsvRecords, ExcelsRules) {
    const struct {
        const char* input;
        std::vector<std::string> expected;
    } cases[] = {
        {"a,b\r\nc,d\r\n", {"1|a|b|<CRLF>", "2|c|d|<CRLF>"}},
        {"a,b\nc,d", {"1|a|b|<LF>", "2|c|d|<end>"}},
        {"a\rb\r", {"1|a|<CR>", "2|b|<CR>"}},
        {"\"a,b\",\"say \"\"hi\"\"\"\n", {"1|a,b|say \"hi\"|<LF>"}},
        {"\"two\r\nlines\",x\r\nnext\r\n", {"1|two\r\nlines|x|<CRLF>", "3|next|<CRLF>"}},
        {"\"lone\rCR\"\nz", {"1|lone\rCR|<LF>", "3|z|<end>"}},
        {"a\r\n\r\nb\r\n", {"1|a|<CRLF>", "2||<CRLF>", "3|b|<CRLF>"}},
        {",,\n", {"1||||<LF>"}},
        {" a , b \n", {"1| a | b |<LF>"}},
        {"\"quoted\"after,x\n", {"1|quotedafter|x|<LF>"}},
        {"\"never closed,x\ny", {"1|never closed,x\ny|<end>"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(records(c.input), c.expected) << c.input;
    }
}

// Read from decoded text (as zipdata reads Japan Post's files) the same
// records come back as from the bytes.
TEST(CsvRecords, TextReadsAsBytes) {
    const std::string bytes = "\"長野県\",\"長野市\",\"箱\"\"清水\"\r\n上松,\"南,町\"\n\n末\r";
    const Text text = fromUtf8(bytes);
    BasicCsvReader<char32_t> fromText(text);
    BasicCsvRecord<char32_t> textRecord;
    CsvReader fromBytes(bytes);
    CsvRecord byteRecord;
    while (fromBytes.next(byteRecord)) {
        ASSERT_TRUE(fromText.next(textRecord));
        EXPECT_EQ(textRecord.line, byteRecord.line);
        ASSERT_EQ(textRecord.fields.size(), byteRecord.fields.size());
        for (std::size_t i = 0; i < byteRecord.fields.size(); ++i) {
            EXPECT_EQ(toUtf8(csvFieldValue(textRecord.fields[i])),
                      csvFieldValue(byteRecord.fields[i]));
        }
    }
    EXPECT_FALSE(fromText.next(textRecord));
}

// The data files' reader and the CSV reader give the same fields for every
// layout both allow: plain, quoted, mixed, "" for a quote, a comma or a line
// end inside quotes, text after a closing quote, CR LF or LF, the last
// record without an end. (Blanks around an unquoted field are where they
// part: the data files' reader drops them, as the search always has, and a
// list keeps them, as Excel does.)
TEST(CsvRecords, ReadAsTheDataFilesAre) {
    const std::string lines =
        "3800001,長野県,長野市,箱清水\r\n"
        "\"3800002\",\"長野県\",\"長野市\",\"上松\"\r\n"
        "3800003,\"長野県\",長野市,\"東町\"\n"
        "\"3800004\",\"長野県\",\"長野市\",\"\"\"中\"\"町\"\r\n"
        "3800006,長野県,長野市,\"南,町\"\r\n"
        "3800007,長野県,長野市,\"北\r\n町\"\r\n"
        "3800008,長野県,長野市,\"元\"町\r\n"
        "3800009,長野県,長野市,\r\n"
        "3800010,長野県,長野市,終町";
    TempDir dir;
    dir.writeCp932("pref.txt", "長野県,20nagano,9\r\n");
    dir.writeCp932("20nagano.txt", lines);
    DataSet data(dir.string());
    const FoundRecords table = data.records(0).decodeAll();

    CsvReader reader(lines);
    CsvRecord record;
    std::size_t i = 0;
    for (; reader.next(record); ++i) {
        ASSERT_LT(i, table.size());
        const ZipRecord stored = table[i];
        std::vector<std::string> fromData{toUtf8(stored.zip), toUtf8(stored.addr1),
                                          toUtf8(stored.addr2), toUtf8(stored.addr3)};
        std::vector<std::string> fromCsv;
        for (const std::string_view field : record.fields) {
            fromCsv.push_back(csvFieldValue(field));
        }
        EXPECT_EQ(fromCsv, fromData) << "record " << i + 1;
    }
    EXPECT_EQ(i, table.size());
}

}  // namespace
}  // namespace zipsearch
