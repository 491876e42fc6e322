/*
 * Prints address lists with the command-line program and checks the PDF that comes out by reading
 * its words and rectangles back. The fixture writes a small postal data set; `print` adds a CSV
 * list, runs the program and leaves labels.pdf in the scratch directory. The tests then ask the
 * layout where a label or code box lies and compare words, positions and barcodes there, in
 * millimetres from the page's top left corner. Barcodes go through readBarcode, which checks their
 * dimensions and turns the bars into symbol characters. Exit status and messages tell which
 * records were left out or flagged.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/customer_barcode.h"
#include "print/layouts.h"
#include "print/piece_painter.h"
#include "tests/barcode_reading.h"
#include "tests/pdf_reading.h"
#include "tests/test_support.h"

namespace zipsearch {
namespace {

using testing::PdfPage;
using testing::PdfRectangle;
using testing::ProgramRun;
using testing::TempDir;

constexpr double kTolerance = 0.2;  // millimetres

// A list printed by zipsearch-cli --labels, read back from its PDF.
class LabelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        data.writeCp932("pref.txt", "東京都,13tokyo,5\r\n長野県,20nagano,3\r\n");
        // 府中市 has no town areas here, just its own record ending in 00, so an address in it gets
        // no further than the municipality. The note in brackets after 霞が関 must not keep
        // `霞が関1-3-2` from matching.
        data.writeCp932("13tokyo.txt",
                        "1000000,東京都,千代田区,以下に掲載がない場合\r\n"
                        "1000013,東京都,千代田区,霞が関（次のビルを除く）\r\n"
                        "1000004,東京都,千代田区,大手町\r\n"
                        "1830000,東京都,府中市,\r\n");
        data.writeCp932("20nagano.txt",
                        "3800801,長野県,長野市,箱清水\r\n"
                        "3800802,長野県,長野市,上松\r\n");
    }

    // Prints the list's records (with a header 氏名,会社名,部署,住所) into
    // labels.pdf.
    ProgramRun print(const std::vector<std::string>& records,
                     const std::vector<std::string>& args) {
        std::ofstream list(scratch.path() / "list.csv");
        list << "氏名,会社名,部署,住所\n";
        for (const std::string& record : records) {
            list << record << "\n";
        }
        // Closed before the program starts, so that the buffered records are on disk when it reads
        // the list.
        list.close();
        std::vector<std::string> all{"--data",    data.string(),    "--batch",
                                     "--address", "--csv-column=4", "--csv-header"};
        all.insert(all.end(), args.begin(), args.end());
        all.push_back((scratch.path() / "list.csv").string());
        return testing::runProgram(ZIPSEARCH_CLI, all, scratch, {pdf().string(), {}, {}});
    }

    std::filesystem::path pdf() const { return scratch.path() / "labels.pdf"; }

    TempDir data;
    TempDir scratch;
};

// The fields are name, company, department and address. kOtemachi has no name, so its honorific 御中
// goes to the department; kHakoshimizu's name already ends in 様, which must not be doubled. kFuchu
// and kChiyoda are the two that are not decided: one reaches its municipality, the other finds
// nothing.
const std::string kKasumigaseki = "山田太郎,,,東京都千代田区霞が関1-3-2 郵便プラザ503号室";
const std::string kOtemachi = ",株式会社サンプル商事,総務部,東京都千代田区大手町1-1-1";
const std::string kHakoshimizu = "佐藤花子様,,,長野県長野市箱清水12-34";
const std::string kFuchu = "鈴木一郎,,,東京都府中市1-2";
const std::string kChiyoda = "高橋次郎,,,東京都千代田区1-2";
const std::string kUematsu =
    "伊藤三郎,,,長野県長野市上松1丁目2番3号 サンプルグランドハイツ長野上松ウエストウィング1203号室";

bool inside(const PdfRectangle& r, const print::Rectangle& area) {
    return r.left >= area.x && r.left + r.width <= area.right() && r.top >= area.y &&
           r.top + r.height <= area.bottom();
}

// The barcode drawn in an area, read back bar by bar: its bars in the
// manual's characters, and its size in points from the bars' width. Every
// bar is checked against Japan Post's dimensions at that size, and the
// 2 mm blank around the symbol for the page's words.
struct ReadBarcode {
    std::string symbol;  // empty where the area holds no bars
    double points = 0;
    PdfRectangle bounds;
};
// Keeps the rectangles that lie wholly inside the area, sorts them from left to right, works out
// the size from their span and then sorts each bar into one of four kinds by the edges it reaches.
// An area without bars gives an empty symbol before the count is checked, because a record printed
// without a barcode is a valid outcome.
ReadBarcode readBarcode(const std::vector<PdfRectangle>& drawn, const print::Rectangle& area,
                        const PdfPage& page) {
    std::vector<PdfRectangle> bars;
    std::ranges::copy_if(drawn, std::back_inserter(bars),
                         [&](const PdfRectangle& r) { return inside(r, area); });
    if (bars.empty()) {
        return {};
    }
    EXPECT_EQ(bars.size(), engine::kSymbolBars);
    std::ranges::sort(bars, {}, &PdfRectangle::left);
    // Bars and gaps are equally wide, so 67 bars and 66 gaps make 133 widths. A bar is 0.06 mm
    // wide for each point of size: a span of 79.8 mm gives 79.8 / 133 / 0.06 = 10 points.
    ReadBarcode read;
    // 133 bar widths from the first bar's left to the last's right.
    read.points = (bars.back().left + bars.back().width - bars.front().left) / 133 / 0.06;
    EXPECT_GE(read.points, engine::kSmallestBarcodePoints - 0.1);
    EXPECT_LE(read.points, engine::kLargestBarcodePoints + 0.1);
    // The dimensions below are those at 10 points, where `unit` is 1: bars 0.6 mm wide, 1.2 mm
    // from one to the next and 3.6 mm from the highest edge to the lowest. Other sizes scale them.
    const double unit = read.points / 10;
    double top = 1e9;
    double bottom = -1e9;
    for (const PdfRectangle& bar : bars) {
        top = std::min(top, bar.top);
        bottom = std::max(bottom, bar.top + bar.height);
    }
    EXPECT_NEAR(bottom - top, 3.6 * unit, 0.05);
    engine::Bars kinds{};
    // EXPECT_EQ on the number of bars does not stop the function, so the second bound keeps
    // surplus bars from writing past the end of `kinds`.
    for (std::size_t i = 0; i < bars.size() && i < kinds.size(); ++i) {
        const PdfRectangle& bar = bars[i];
        EXPECT_NEAR(bar.width, 0.6 * unit, 0.05);
        EXPECT_NEAR(bar.left - bars.front().left, 1.2 * unit * static_cast<double>(i), 0.05);
        // A bar is known by which of the symbol's outer edges it touches. With the symbol from
        // 40.0 to 43.6 mm, a bar from 40.0 to 42.4 reaches the top alone and is an upper one; a
        // bar that touches neither edge is a timing bar.
        const bool fromTop = std::abs(bar.top - top) < 0.05;
        const bool toBottom = std::abs(bar.top + bar.height - bottom) < 0.05;
        kinds[i] = fromTop && toBottom ? engine::Bar::kLong
                   : fromTop           ? engine::Bar::kUpper
                   : toBottom          ? engine::Bar::kLower
                                       : engine::Bar::kTiming;
    }
    read.symbol = testing::readBars(kinds);
    read.bounds = {bars.front().left, top, bars.back().left + bars.back().width - bars.front().left,
                   bottom - top};
    // The blank: no word within 2 mm, and the blank on the paper's label.
    const PdfRectangle& b = read.bounds;
    // The 0.05 mm taken off allows for rounding in the coordinates read back. A word is clear of
    // the symbol as soon as it lies beyond the blank on one of the four sides.
    const double blank = engine::kBarcodeMargin - 0.05;
    for (const testing::PdfWord& word : page.words) {
        const bool apart = word.right <= b.left - blank || word.left >= b.left + b.width + blank ||
                           word.bottom <= b.top - blank || word.top >= b.top + b.height + blank;
        EXPECT_TRUE(apart) << word.text << " is within the barcode's blank";
    }
    EXPECT_GE(b.left - area.x, blank);
    EXPECT_GE(area.right() - (b.left + b.width), blank);
    EXPECT_GE(area.bottom() - (b.top + b.height), blank);
    return read;
}

// Encodes the expected data with the engine and passes it through the same reader as the printed
// bars, so both sides are compared in the same characters. The data is the seven digits of the
// code followed directly by the address numbers.
std::string symbolOf(const std::string& data) {
    return testing::readBars(engine::barsOf(engine::barcodeSymbol(data)));
}

// A sheet of labels: each record's words on its own label, the code, the
// address, the building on its own line, the company and department, the
// name with one honorific; the barcode under them at Japan Post's
// dimensions; the records not decided left out and named with why.
TEST_F(LabelsTest, ASheetOfLabelsHoldsEachDecidedRecord) {
    const ProgramRun r = print({kKasumigaseki, kOtemachi, kHakoshimizu, kFuchu, kChiyoda, kUematsu},
                               {"--labels=a4-10"});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("line 5: not printed: 市区町村のみ\n"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("line 6: not printed: 該当なし\n"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("4 printed on 1 pages (a4-10), 2 not printed"), std::string::npos)
        << r.err;

    const std::vector<PdfPage> pages = testing::pdfPages(pdf(), scratch);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NEAR(pages[0].width, 210, kTolerance);
    EXPECT_NEAR(pages[0].height, 297, kTolerance);
    const print::Layout layout = *print::layoutNamed("a4-10");
    const std::vector<std::vector<std::string>> expected = {
        {"〒100-0013", "東京都千代田区霞が関1-3-2", "郵便プラザ503号室", "山田太郎 様"},
        {"〒100-0004", "東京都千代田区大手町1-1-1", "株式会社サンプル商事", "総務部 御中"},
        {"〒380-0801", "長野県長野市箱清水12-34", "佐藤花子様"},
    };
    for (std::size_t slot = 0; slot < expected.size(); ++slot) {
        const print::Rectangle area = print::pieceArea(layout, slot);
        EXPECT_EQ(testing::rowsIn(pages[0], area.x, area.y, area.width, area.height),
                  expected[slot])
            << slot;
    }
    // A long building wraps under the number, never beside it.
    const print::Rectangle fourth = print::pieceArea(layout, 3);
    const std::vector<std::string> rows =
        testing::rowsIn(pages[0], fourth.x, fourth.y, fourth.width, fourth.height);
    // Row 0 is the code, row 1 the address up to its number and the last row the name; whatever
    // lies between is the building, joined again without its line breaks. Fewer than four rows
    // would mean that the building did not wrap.
    ASSERT_GE(rows.size(), 4u);
    EXPECT_EQ(rows[1], "長野県長野市上松1丁目2番3号");
    std::string building;
    for (std::size_t i = 2; i + 1 < rows.size(); ++i) {
        building += rows[i];
    }
    EXPECT_EQ(building, "サンプルグランドハイツ長野上松ウエストウィング1203号室");
    EXPECT_EQ(rows.back(), "伊藤三郎 様");

    // Each label's words begin at the same place on it.
    std::vector<std::pair<double, double>> corners;
    for (const testing::PdfWord& word : pages[0].words) {
        if (word.text.starts_with("〒")) {
            corners.emplace_back(word.left, word.top);
        }
    }
    ASSERT_EQ(corners.size(), 4u);
    // Swapping the pairs sorts by top first and then by left, which is the order of the slots, row
    // by row. Each corner is then compared with the area of the slot at the same index, relative
    // to where the first label begins.
    std::ranges::sort(corners, [](auto a, auto b) {
        return std::pair(a.second, a.first) < std::pair(b.second, b.first);
    });
    for (std::size_t slot = 0; slot < corners.size(); ++slot) {
        const print::Rectangle area = print::pieceArea(layout, slot);
        EXPECT_NEAR(corners[slot].first - area.x, corners[0].first - layout.sheet.left, kTolerance);
        EXPECT_NEAR(corners[slot].second - area.y, corners[0].second - layout.sheet.top,
                    kTolerance);
        EXPECT_GE(corners[slot].first - area.x, 2);
    }

    const std::vector<PdfRectangle> drawn = testing::pdfRectangles(pdf(), 1, scratch);
    // `10000131-3-2-503` is code 1000013 followed by 1-3-2 and the room 503. In the fourth,
    // 1丁目2番3号 and 1203号室 have become 1-2-3-1203.
    const char* data[] = {"10000131-3-2-503", "10000041-1-1", "380080112-34", "38008021-2-3-1203"};
    for (std::size_t slot = 0; slot < 4; ++slot) {
        const ReadBarcode barcode = readBarcode(drawn, print::pieceArea(layout, slot), pages[0]);
        EXPECT_EQ(barcode.symbol, symbolOf(data[slot])) << slot;
        EXPECT_NEAR(barcode.points, engine::kBarcodePoints, 0.01);
    }
}

// With --all-records the records not decided are printed too, without a
// barcode: a municipality's own code (ending in 00) gets none.
TEST_F(LabelsTest, AllRecordsPrintsTheRestWithoutABarcode) {
    const ProgramRun r = print({kKasumigaseki, kFuchu}, {"--labels=a4-12", "--all-records"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("2 printed on 1 pages (a4-12), 0 not printed; without a barcode: 1"),
              std::string::npos)
        << r.err;
    const std::vector<PdfPage> pages = testing::pdfPages(pdf(), scratch);
    ASSERT_EQ(pages.size(), 1u);
    const print::Layout layout = *print::layoutNamed("a4-12");
    const print::Rectangle second = print::pieceArea(layout, 1);
    EXPECT_EQ(testing::rowsIn(pages[0], second.x, second.y, second.width, second.height),
              (std::vector<std::string>{"〒183-0000", "東京都府中市1-2", "鈴木一郎 様"}));
    const std::vector<PdfRectangle> drawn = testing::pdfRectangles(pdf(), 1, scratch);
    // The page holds the bars of exactly one symbol, and the next check finds none on the second
    // label, so they belong to the first.
    EXPECT_EQ(drawn.size(), engine::kSymbolBars);
    EXPECT_EQ(readBarcode(drawn, second, pages[0]).symbol, "");
}

// Every layout's paper at its size, and its labels where the layout puts
// them, a second page begun when the first is full.
TEST_F(LabelsTest, EveryLayoutsPaperAndLabels) {
    for (const print::Layout& layout : print::standardLayouts()) {
        // One record more than a page holds, so that a second page has to begin with a single
        // piece on it.
        const std::vector<std::string> records(layout.piecesPerPage() + 1, kHakoshimizu);
        const ProgramRun r = print(records, {"--labels=" + layout.name});
        ASSERT_EQ(r.status, 0) << layout.name << r.err;
        const std::vector<PdfPage> pages = testing::pdfPages(pdf(), scratch);
        ASSERT_EQ(pages.size(), 2u) << layout.name;
        for (const PdfPage& page : pages) {
            EXPECT_NEAR(page.width, layout.paperWidth, kTolerance) << layout.name;
            EXPECT_NEAR(page.height, layout.paperHeight, kTolerance) << layout.name;
        }
        if (layout.card) {
            // The code's digits in the printed boxes, across or down.
            std::vector<testing::PdfWord> digits;
            for (const testing::PdfWord& word : pages[0].words) {
                // The code's boxes lie in the top 21 mm of a card, so a word that ends above that
                // line is one of the code's digits. Sorting by the left edge then matches digit
                // `i` with box `i`.
                if (word.bottom < 21) {
                    digits.push_back(word);
                }
            }
            ASSERT_EQ(digits.size(), 7u) << layout.name;
            std::ranges::sort(digits, {}, &testing::PdfWord::left);
            for (std::size_t i = 0; i < digits.size(); ++i) {
                const print::Rectangle box = print::codeBox(layout.paperWidth, i);
                EXPECT_EQ(digits[i].text, std::string(1, "3800801"[i])) << layout.name;
                EXPECT_NEAR((digits[i].left + digits[i].right) / 2, box.x + box.width / 2,
                            kTolerance)
                    << layout.name << " " << i;
            }
            continue;
        }
        for (std::size_t slot = 0; slot < layout.piecesPerPage(); ++slot) {
            const print::Rectangle area = print::pieceArea(layout, slot);
            const std::vector<std::string> rows =
                testing::rowsIn(pages[0], area.x, area.y, area.width, area.height);
            ASSERT_FALSE(rows.empty()) << layout.name << " " << slot;
            EXPECT_EQ(rows.front(), "〒380-0801") << layout.name << " " << slot;
            EXPECT_EQ(rows.back(), "佐藤花子様") << layout.name << " " << slot;
        }
        EXPECT_EQ(pages[1].words.front().text, "〒380-0801") << layout.name;
    }
}

// A postcard written down: the code's digits in the printed boxes, the
// address in columns from the right with its numbers in kanji (or two
// digits side by side), the name down the middle, the barcode across the
// foot 10 mm from the edges.
TEST_F(LabelsTest, APostcardIsWrittenDown) {
    for (const bool sideways : {false, true}) {
        std::vector<std::string> args{"--labels=postcard"};
        if (sideways) {
            args.push_back("--vertical-numbers=sideways");
        }
        const ProgramRun r = print({kHakoshimizu}, args);
        ASSERT_EQ(r.status, 0) << r.err;
        const std::vector<PdfPage> pages = testing::pdfPages(pdf(), scratch);
        ASSERT_EQ(pages.size(), 1u);
        const PdfPage& page = pages[0];
        // Finds the nth word with this text, counting from 0. `nth` goes down on matching words
        // alone, because the second half of the condition is not evaluated for others: with nth =
        // 1 the first match lowers it to 0 and the second is returned. A missing word is recorded
        // as a failure and the test goes on with an empty one.
        const auto at = [&](const std::string& text, std::size_t nth = 0) {
            for (const testing::PdfWord& word : page.words) {
                if (word.text == text && nth-- == 0) {
                    return word;
                }
            }
            ADD_FAILURE() << text << " is not on the card";
            return testing::PdfWord{};
        };
        const std::string code = "3800801";
        // Counts how often each digit has been asked for, so that repeated digits go to successive
        // words. In 3800801 the 8 at index 1 asks for the first 8 on the card and the one at index
        // 4 for the second.
        std::vector<std::size_t> seen(10);
        for (std::size_t i = 0; i < code.size(); ++i) {
            const testing::PdfWord digit = at(code.substr(i, 1), seen[code[i] - '0']++);
            const print::Rectangle box = print::codeBox(100, i);
            EXPECT_NEAR((digit.left + digit.right) / 2, box.x + box.width / 2, kTolerance) << i;
            EXPECT_GE(digit.top, box.y - kTolerance);
            EXPECT_LE(digit.bottom, box.bottom() + kTolerance);
        }
        // The numbers down the address's column, below 水.
        const testing::PdfWord water = at("水");
        const std::vector<std::string> numbers =
            sideways ? std::vector<std::string>{"12", "34"}
                     : std::vector<std::string>{"一", "二", "三", "四"};
        // Holds the lower end of the word before. Each number must share the centre line of 水 and
        // begin no higher than that end, which proves both the column and the reading order.
        double above = water.bottom;
        for (const std::string& number : numbers) {
            const testing::PdfWord word = at(number);
            EXPECT_NEAR((word.left + word.right) / 2, (water.left + water.right) / 2, kTolerance)
                << number;
            EXPECT_GT(word.top, above - kTolerance) << number;
            above = word.bottom;
        }
        // The name down the middle, the one 様 after it.
        double nameAbove = 0;
        for (const char* character : {"佐", "藤", "花", "子", "様"}) {
            const testing::PdfWord word = at(character);
            EXPECT_NEAR((word.left + word.right) / 2, 50, kTolerance) << character;
            EXPECT_GT(word.top, nameAbove) << character;
            nameAbove = word.bottom;
        }
        const std::vector<PdfRectangle> drawn = testing::pdfRectangles(pdf(), 1, scratch);
        // The whole 100 by 148 mm card is searched. Its 10 mm margins give the limits below: 10
        // and 90 across, 138 down.
        const ReadBarcode barcode = readBarcode(drawn, {0, 0, 100, 148}, page);
        EXPECT_EQ(barcode.symbol, symbolOf("380080112-34"));
        EXPECT_GE(barcode.bounds.left, 10 - kTolerance);
        EXPECT_LE(barcode.bounds.left + barcode.bounds.width, 90 + kTolerance);
        EXPECT_LE(barcode.bounds.top + barcode.bounds.height, 138 + kTolerance);
    }
}

// A sheet half used is fed again: its first page begins at the label asked
// for, the next pages at their first.
TEST_F(LabelsTest, AHalfUsedSheetBeginsAtItsFirstLabelLeft) {
    const print::Layout layout = *print::layoutNamed("a4-10");
    // Counting from 1, label 3 is slot 2. The nine records fill slots 2 to 9 on the first page,
    // which takes eight, and the ninth starts the second page in slot 0.
    const ProgramRun r =
        print(std::vector<std::string>(9, kHakoshimizu), {"--labels=a4-10", "--first-label=3"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("9 printed on 2 pages"), std::string::npos) << r.err;
    const std::vector<PdfPage> pages = testing::pdfPages(pdf(), scratch);
    ASSERT_EQ(pages.size(), 2u);
    for (std::size_t slot = 0; slot < 10; ++slot) {
        const print::Rectangle area = print::pieceArea(layout, slot);
        EXPECT_EQ(testing::rowsIn(pages[0], area.x, area.y, area.width, area.height).empty(),
                  slot < 2)
            << slot;
        EXPECT_EQ(testing::rowsIn(pages[1], area.x, area.y, area.width, area.height).empty(),
                  slot >= 1)
            << slot;
    }
}

// On paper without the code's boxes the digits are full width at an even
// pitch where the boxes would be; an offset moves everything on the card.
TEST_F(LabelsTest, PlainPaperAndAnOffset) {
    const ProgramRun r =
        print({kHakoshimizu}, {"--labels=postcard", "--plain-paper", "--offset=1.5,-1"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<PdfPage> pages = testing::pdfPages(pdf(), scratch);
    ASSERT_EQ(pages.size(), 1u);
    std::vector<testing::PdfWord> digits;
    for (const testing::PdfWord& word : pages[0].words) {
        if (word.bottom < 21) {
            digits.push_back(word);
        }
    }
    ASSERT_EQ(digits.size(), 7u);
    std::ranges::sort(digits, {}, &testing::PdfWord::left);
    const char* wide[] = {"３", "８", "０", "０", "８", "０", "１"};
    // Seven digits share a strip 47.7 mm wide that ends 8 mm from the card's right edge, so it
    // begins at 44.3 mm and each digit gets about 6.81 mm. The first digit's centre is 44.3 +
    // 3.41, plus the offset of 1.5, about 49.21 mm. The offset of -1 moves the strip up, from 12
    // to 20 mm down the card to 11 to 19.
    const double pitch = 47.7 / 7;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        EXPECT_EQ(digits[i].text, wide[i]);
        EXPECT_NEAR((digits[i].left + digits[i].right) / 2,
                    100 - 8 - 47.7 + pitch * (static_cast<double>(i) + 0.5) + 1.5, kTolerance);
        EXPECT_GE(digits[i].top, 12 - 1 - kTolerance);
        EXPECT_LE(digits[i].bottom, 20 - 1 + kTolerance);
    }
    const ReadBarcode barcode =
        readBarcode(testing::pdfRectangles(pdf(), 1, scratch), {0, 0, 102, 148}, pages[0]);
    EXPECT_NEAR(barcode.bounds.left, (100 - engine::symbolWidth(10)) / 2 + 1.5, kTolerance);
    EXPECT_NEAR(barcode.bounds.top + barcode.bounds.height, 138 - 1, kTolerance);
}

// A record whose words do not fit at the smallest readable size is
// printed whole at that size, and named.
TEST_F(LabelsTest, ARecordTooLongIsFlaggedNotCut) {
    // An unbroken run of 150 letters offers no space to wrap at on the smallest labels. Joining
    // the page's words below takes out the row breaks, so the run is found again if no letter was
    // dropped. The exit status is 1 although the record is printed.
    const std::string building(150, 'A');
    const ProgramRun r =
        print({"山田太郎,,,東京都千代田区霞が関1-3-2 " + building}, {"--labels=a4-44"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("line 2: does not fit at the smallest readable size"), std::string::npos)
        << r.err;
    const std::vector<PdfPage> pages = testing::pdfPages(pdf(), scratch);
    ASSERT_EQ(pages.size(), 1u);
    std::string all;
    for (const testing::PdfWord& word : pages[0].words) {
        all += word.text;
    }
    EXPECT_NE(all.find(building), std::string::npos) << all;
}

// The README's pictures: a sheet of labels and a postcard, drawn from the
// PDFs as poppler reads them.
TEST_F(LabelsTest, PicturesOfASheetAndAPostcard) {
    const struct {
        const char* layout;
        const char* picture;
        int dotsPerInch;
    } pictures[] = {{"a4-12", "labels", 50}, {"postcard", "postcard", 100}};
    for (const auto& p : pictures) {
        // The four records chosen are decided ones, so the status is 0 for the card as well, which
        // is printed without --all-records.
        const ProgramRun r = print(
            {kKasumigaseki, kOtemachi, kHakoshimizu, kUematsu},
            {std::string("--labels=") + p.layout,
             std::string(p.layout) == "postcard" ? "--vertical-numbers=kanji" : "--all-records"});
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string picture = std::string(ZIPSEARCH_SCREENSHOT_DIR "/") + p.picture;
        // With -singlefile pdftoppm adds no page number to the name it is given, just the .png
        // that the check below expects. The pictures go to the directory set by the build, not to
        // the scratch directory, so they outlast the test.
        const ProgramRun drawn =
            testing::runProgram(PDFTOPPM,
                                {"-png", "-singlefile", "-r", std::to_string(p.dotsPerInch), "-f",
                                 "1", "-l", "1", pdf().string(), picture},
                                scratch);
        EXPECT_EQ(drawn.status, 0) << drawn.err;
        EXPECT_TRUE(std::filesystem::exists(picture + ".png")) << picture;
    }
}

// A usage error gives status 2, apart from the 1 for records left out or flagged, and the list
// itself is a good one, so the options alone are at fault. The upper limit for --first-label comes
// from the layout: 10 on a4-10, 1 on a postcard.
TEST_F(LabelsTest, UsageErrors) {
    const struct {
        std::vector<std::string> args;
        const char* message;
    } wrong[] = {
        {{"--labels=a4-99"}, "unknown layout \"a4-99\": use a4-10, a4-12"},
        {{"--plain-paper"}, "--plain-paper goes with --labels"},
        {{"--labels=a4-10", "--honorific=殿"}, "unknown honorific \"殿\""},
        {{"--today-address"}, "--today-address goes with --labels"},
        {{"--labels=a4-10", "--barcode"}, "--barcode and --labels do not go together"},
        {{"--labels=postcard", "--vertical-numbers=roman"}, "use kanji or sideways"},
        {{"--labels=postcard", "--offset=12,0"}, "-10 to 10 each (1.5,-0.5): 12,0"},
        {{"--labels=postcard", "--offset=1"}, "RIGHT,DOWN"},
        {{"--labels=a4-10", "--first-label=11"},
         "--first-label needs a label of the sheet, 1 to 10"},
        {{"--labels=a4-10", "--first-label=x"}, "1 to 10"},
        {{"--labels=postcard", "--first-label=2"}, "1 to 1"},
    };
    for (const auto& c : wrong) {
        const ProgramRun r = print({kKasumigaseki}, c.args);
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    // --help answers, whatever comes with it.
    const ProgramRun help =
        testing::runProgram(ZIPSEARCH_CLI, {"--labels=a4-10", "--help"}, scratch);
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.starts_with("usage: zipsearch-cli")) << help.out;
    // Run with a terminal as its output, the program has to refuse and say why. `%PDF` is how a
    // PDF begins, so its absence shows that no part of the document reached the screen.
    const std::string shown = testing::runOnTerminal(
        ZIPSEARCH_CLI, {"--batch", "--address", "--csv-column=1", "--labels=a4-10", "/dev/null"});
    EXPECT_NE(shown.find("--labels writes a PDF: send standard output to a file or a pipe"),
              std::string::npos)
        << shown;
    EXPECT_EQ(shown.find("%PDF"), std::string::npos);
}

}  // namespace
}  // namespace zipsearch
