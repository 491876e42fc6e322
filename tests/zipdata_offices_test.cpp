// The offices' own codes: the SKK office dictionary, Japan Post's
// JIGYOSYO.CSV, the .zip archives Japan Post publishes, and a data set built
// from addresses and offices together.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "runtime/text_decoder.h"
#include "tests/test_support.h"
#include "tests/zipdata_support.h"
#include "tools/zipdata/data_set_writer.h"
#include "tools/zipdata/jigyosyo_source.h"
#include "tools/zipdata/ken_all_source.h"
#include "tools/zipdata/skk_source.h"
#include "tools/zipdata/source_file.h"

namespace zipsearch::zipdata {
namespace {

using zipsearch::testing::encodeAs;
using zipsearch::testing::readBytes;
using zipsearch::testing::RecordingPresenter;
using zipsearch::testing::TempDir;
using zipsearch::testing::toCp932;
using zipsearch::zipdata::testing::buildError;
using zipsearch::zipdata::testing::writeZip;

// A record as "zip|prefecture|city|town|office".
std::vector<std::string> flatten(const std::vector<PostalRecord>& records) {
    std::vector<std::string> out;
    for (const PostalRecord& r : records) {
        // The bars keep the field borders visible, so a town that slipped into the city field
        // would fail the comparison. sourceLine is not part of the string, so a wrong line number
        // has to be caught through the error messages.
        out.push_back(
            toUtf8(r.zip + U"|" + r.prefecture + U"|" + r.city + U"|" + r.town + U"|" + r.office));
    }
    return out;
}

// Shared by the dictionary test and the end-to-end test. 愛知県豊田市 and 北海道札幌市中央区 stand here without a
// town, and the expected splits below fall right after those two names; dropping either line would
// take away the example the office addresses are split by.
const char* const kAddresses =
    ";; Time-stamp: <04 May 2022>\n"
    "4710000 /愛知県豊田市/\n"
    "4710001 /愛知県豊田市トヨタ町/\n"
    "0600000 /北海道札幌市中央区/\n";

// Reads the addresses first, because their records are what the splitter is built from, then
// expects each office's address cut into prefecture, city and town. The second half gives a
// splitter with no records and checks the error for an address outside the known prefectures.
TEST(SkkOffice, NameAtAddressSplitAtTheCitiesTheAddressesShow) {
    TempDir dir;
    dir.writeBytes("zipcode", encodeAs("EUC-JISX0213", kAddresses));
    dir.writeBytes("office", encodeAs("EUC-JISX0213",
                                      ";; Time-stamp: <04 May 2022>\n"
                                      "4718571 /トヨタ自動車　株式会社 @ 愛知県豊田市トヨタ町１/\n"
                                      "0608588 /北海道庁 @ 北海道札幌市中央区北三条西６丁目/"
                                      "株式会社 \"角\",丸 @ 北海道札幌市中央区大通西１/\n"));
    const SourceData addresses = readSkkZipcode((dir.path() / "zipcode").string());
    const SourceData offices =
        readSkkOffice((dir.path() / "office").string(), MunicipalitySplitter(addresses.records));
    // The day, month name and year of the Time-stamp line, 04 May 2022, come back as 2022-05-04.
    EXPECT_EQ(offices.date, "2022-05-04");
    // The line for 0608588 holds two candidates between its slashes, so it gives two records with
    // the same code. The quotes and the comma in the last office's name are plain characters here
    // and must come through unchanged.
    EXPECT_EQ(
        flatten(offices.records),
        (std::vector<std::string>{"4718571|愛知県|豊田市|トヨタ町１|トヨタ自動車　株式会社",
                                  "0608588|北海道|札幌市中央区|北三条西６丁目|北海道庁",
                                  "0608588|北海道|札幌市中央区|大通西１|株式会社 \"角\",丸"}));

    dir.writeBytes("office", encodeAs("EUC-JISX0213",
                                      "4718571 /トヨタ自動車 @ 愛知県豊田市/\n"
                                      "1000001 /宇宙港 @ 火星県どこか/\n"
                                      "1000002 /名前だけ/\n"));
    const std::string path = (dir.path() / "office").string();
    EXPECT_NE(buildError([&] {
                  readSkkOffice(path, MunicipalitySplitter({}));
              }).find(path + ":2: the address \"火星県どこか\" does not begin with a prefecture"),
              std::string::npos);
}

// A JIGYOSYO.CSV row: every field quoted, as Japan Post writes them.
std::string officeRow(const std::string& name, const std::string& prefecture,
                      const std::string& city, const std::string& town, const std::string& rest,
                      const std::string& zip, const std::string& change) {
    // Thirteen columns, of which seven vary. The caller's change goes into the last one; the test
    // below expects rows with 0 and 1 there to be kept and the row with 5 to be dropped.
    return "\"23211\",\"ﾄﾖﾀｼﾞﾄﾞｳｼｬ\",\"" + name + "\",\"" + prefecture + "\",\"" + city + "\",\"" +
           town + "\",\"" + rest + "\",\"" + zip + "\",\"471  \",\"豊田\",\"0\",\"0\",\"" + change +
           "\"\r\n";
}

// The town and the rest of the address are joined into one field, トヨタ町 and １ giving トヨタ町１. ㈱, 髙
// and Ⅱ are in code page 932 but not in plain JIS X 0208, so a stricter Shift_JIS decoder would
// fail on the second row.
TEST(Jigyosyo, ExtensionCharactersReadAndAbolishedRecordsLeftOut) {
    TempDir dir;
    dir.writeBytes("JIGYOSYO.CSV", toCp932(officeRow("トヨタ自動車　株式会社", "愛知県", "豊田市",
                                                     "トヨタ町", "１", "4718571", "0") +
                                           officeRow("㈱髙島屋Ⅱ", "東京都", "中央区", "日本橋",
                                                     "２丁目４－１", "1038265", "1") +
                                           officeRow("閉鎖した会社", "東京都", "千代田区", "丸の内",
                                                     "１", "1008799", "5")));
    const std::string path = (dir.path() / "JIGYOSYO.CSV").string();
    EXPECT_EQ(flatten(readJigyosyo(path).records),
              (std::vector<std::string>{"4718571|愛知県|豊田市|トヨタ町１|トヨタ自動車　株式会社",
                                        "1038265|東京都|中央区|日本橋２丁目４－１|㈱髙島屋Ⅱ"}));

    dir.writeBytes("JIGYOSYO.CSV",
                   toCp932(officeRow("会社", "火星県", "市", "町", "１", "1000000", "0")));
    EXPECT_NE(buildError([&] { readJigyosyo(path); }).find(":1: \"火星県\" is not a prefecture"),
              std::string::npos);
}

// Rewrites the unpacked size that the headers of a one-file archive state
// (the local header's and the central directory's), leaving its data and
// their CRC as they are.
void understateSize(const std::filesystem::path& path, std::uint32_t size) {
    // Works on the whole file in memory and writes it back at the same length, so the offsets
    // stored elsewhere in the archive still hold. The ASSERTs end only this helper, not the test
    // that called it.
    std::string bytes = readBytes(path);
    const auto put = [&](std::size_t at) {
        for (int i = 0; i < 4; ++i) {
            // ZIP stores numbers with the lowest byte first: a size of 0x0102 is written as 02 01
            // 00 00.
            bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((size >> (8 * i)) & 0xFF);
        }
    };
    ASSERT_EQ(bytes.rfind("PK\x03\x04", 0), 0u);
    // The unpacked size lies 22 bytes into a local header and 24 bytes into a central directory
    // entry. Both copies are changed so that they agree with each other and only the data
    // contradict them.
    put(22);
    const std::size_t central = bytes.find("PK\x01\x02");
    ASSERT_NE(central, std::string::npos);
    put(central + 24);
    std::ofstream(path, std::ios::binary) << bytes;
}

// One archive path is used throughout: each case overwrites it with another kind of archive, reads
// it, and looks for the reason after the archive's own path. The limits on the unpacked size and
// the skipping of resource forks are checked after the cases.
TEST(Archives, TheOneCsvInsideOrAClearErrorNamingTheArchive) {
    TempDir dir;
    const std::string csv = toCp932(
        officeRow("トヨタ自動車　株式会社", "愛知県", "豊田市", "トヨタ町", "１", "4718571", "0"));
    const std::filesystem::path archive = dir.path() / "jigyosyo.zip";
    writeZip(archive, {{"JIGYOSYO.CSV", csv}});
    const SourceData read = readJigyosyo(archive.string());
    EXPECT_EQ(read.records.size(), 1u);
    EXPECT_EQ(read.date.size(), 10u);  // the entry's date, YYYY-MM-DD

    // make runs only when the loop reaches its case; the lambdas hold references to archive and
    // csv, so both must outlive the table.
    struct Case {
        const char* name;
        std::function<void()> make;
        std::string message;
    } cases[] = {
        {"noCsv",
         [&] {
             writeZip(archive, {{"readme.txt", "x"}});
         },
         "the archive holds no CSV file"},
        {"twoCsvs",
         [&] {
             // Three entries end in .csv in some letter case, yet the message must count 2: the
             // one under __MACOSX is passed over, and b.CSV counts despite its capitals.
             writeZip(archive, {{"a.csv", csv}, {"__MACOSX/._a.csv", "x"}, {"b.CSV", csv}});
         },
         "holds 2 CSV files (a.csv, b.CSV)"},
        {"macResourceForksOnly",
         [&] {
             writeZip(archive, {{"__MACOSX/._KEN_ALL.CSV", "x"}, {"._KEN_ALL.CSV", "x"}});
         },
         "the archive holds no CSV file"},
        {"empty",
         [&] {
             // An end of central directory record alone, 4 signature bytes and 18 zero bytes, is a
             // well-formed ZIP with no entries. It must therefore fail for lack of a CSV and not
             // as a broken archive.
             std::ofstream(archive, std::ios::binary)
                 << std::string("PK\x05\x06", 4) << std::string(18, '\0');
         },
         "the archive holds no CSV file"},
        {"corrupt",
         [&] {
             // The row is repeated so that the packed data reach past the bytes overwritten below.
             // A 30-byte local header and the 12-byte name put the start of the data at 42, so
             // offset 60 is 18 bytes into them.
             writeZip(archive, {{"JIGYOSYO.CSV", csv + csv + csv}});
             std::fstream file(archive, std::ios::in | std::ios::out | std::ios::binary);
             file.seekp(60);  // inside the compressed data
             file.put('\x55').put('\xAA').put('\x55');
         },
         "jigyosyo.zip: "},
        {"truncated",
         [&] {
             writeZip(archive, {{"JIGYOSYO.CSV", csv}});
             // Forty bytes end inside the entry's name, and the central directory, which a ZIP
             // keeps at its end, is gone altogether.
             std::filesystem::resize_file(archive, 40);
         },
         "not a ZIP archive that can be read"},
        {"sizeUnderstatedInTheHeaders",
         [&] {
             // The data hold the row twice while the headers claim the length of one, so the
             // reader must compare what it really unpacked with what was stated.
             writeZip(archive, {{"JIGYOSYO.CSV", csv + csv}});
             understateSize(archive, static_cast<std::uint32_t>(csv.size()));
         },
         "unpacks to " + std::to_string(2 * csv.size()) + " bytes where the archive says " +
             std::to_string(csv.size())},
    };
    for (const Case& c : cases) {
        c.make();
        const std::string message = buildError([&] { readJigyosyo(archive.string()); });
        // rfind with position 0 can match only at the start, so this demands that the message
        // begin with the archive's path.
        EXPECT_EQ(message.rfind(archive.string() + ": ", 0), 0u) << c.name << ": " << message;
        EXPECT_NE(message.find(c.message), std::string::npos) << c.name << ": " << message;
    }

    // 5000 equal bytes pack into far fewer than 4096, so the failure shows that the limit applies
    // to the unpacked size. The next check, with a limit of exactly 5000, shows that the limit
    // itself is still allowed.
    writeZip(archive, {{"KEN_ALL.CSV", std::string(5000, 'x')}});
    EXPECT_NE(buildError([&] { readSourceFile(archive.string(), 4096); }).find("more than"),
              std::string::npos);
    EXPECT_EQ(readSourceFile(archive.string(), 5000).bytes.size(), 5000u);

    // A Mac's archive: the CSV and its resource fork.
    writeZip(archive, {{"KEN_ALL.CSV", csv}, {"__MACOSX/._KEN_ALL.CSV", "x"}});
    EXPECT_EQ(readSourceFile(archive.string()).bytes, csv);
}

TEST(ZipdataEndToEnd, OfficesFoundByNameAfterTheirPrefecturesAddresses) {
    TempDir source;
    source.writeBytes("zipcode", encodeAs("EUC-JISX0213", kAddresses));
    source.writeBytes(
        "office",
        encodeAs("EUC-JISX0213", "4718571 /トヨタ自動車　株式会社 @ 愛知県豊田市トヨタ町１/\n"));
    const SourceData addresses = readSkkZipcode((source.path() / "zipcode").string());
    // The order of the array matters to the last check, which expects the address line ahead of
    // the office line.
    const SourceData sources[] = {addresses,
                                  readSkkOffice((source.path() / "office").string(),
                                                MunicipalitySplitter(addresses.records))};
    TempDir data;
    writeDataSet(sources, data.string());

    // The keyword occurs in no address, only in the office's name, so a hit proves that names are
    // searched too.
    RecordingPresenter toyota("愛知県", "トヨタ自動車");
    EXPECT_EQ(toyota.run(data.string()), LookupOutcome::kFound);
    EXPECT_EQ(toyota.events.back(),
              "result 〒471-8571 住所 : 愛知県豊田市トヨタ町１【トヨタ自動車　株式会社】\r\n");
    // トヨタ町 matches the address itself and also the office's トヨタ町１, so both lines come in one
    // result event; the office's name follows in brackets.
    RecordingPresenter street("愛知県", "トヨタ町");
    street.run(data.string());
    EXPECT_EQ(street.events.back(),
              "result 〒471-0001 住所 : 愛知県豊田市トヨタ町\r\n"
              "〒471-8571 住所 : 愛知県豊田市トヨタ町１【トヨタ自動車　株式会社】\r\n");
}

}  // namespace
}  // namespace zipsearch::zipdata
