/*
 * Runs poppler's command-line tools on a PDF and picks words and black rectangles out of their
 * output with regular expressions, so tests can measure a printed page. Words come from pdfPages,
 * and rowsIn then works on one of its pages without running a tool again. Rectangles come
 * separately from pdfRectangles, which draws a single page to SVG in the scratch directory. A
 * tool's failure is recorded as a test failure without stopping the function, which returns
 * whatever it could parse.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/test_support.h"

// A PDF read back as poppler reads it: its words and where they are, and
// the rectangles drawn on it, in millimetres from each page's top left.
namespace zipsearch::testing {

// A point is 1/72 inch and an inch 25.4 mm, so a width of 595.28 points becomes 210 mm.
constexpr double kMillimetresAPoint = 25.4 / 72;

struct PdfWord {
    std::string text;
    double left = 0;
    double top = 0;
    // Right and bottom are positions of edges, whereas PdfRectangle holds a width and a height.
    double right = 0;
    double bottom = 0;
};

struct PdfPage {
    double width = 0;
    double height = 0;
    std::vector<PdfWord> words;
};

// Every page's size and words (pdftotext -bbox).
inline std::vector<PdfPage> pdfPages(const std::filesystem::path& pdf, const TempDir& scratch) {
    const ProgramRun read = runProgram(PDFTOTEXT, {"-bbox", pdf.string(), "-"}, scratch);
    EXPECT_EQ(read.status, 0) << read.err;
    std::vector<PdfPage> pages;
    // Static, so each expression is compiled once and not again for every PDF.
    static const std::regex page(R"re(<page width="([0-9.]+)" height="([0-9.]+)">)re");
    static const std::regex word(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
    std::istringstream lines(read.out);
    for (std::string line; std::getline(lines, line);) {
        std::smatch found;
        if (std::regex_search(line, found, page)) {
            // A page tag opens a new page, and the words that follow go to it until the next one,
            // so the lines must be read in order.
            pages.push_back({std::stod(found[1]) * kMillimetresAPoint,
                             std::stod(found[2]) * kMillimetresAPoint,
                             {}});
        } else if (std::regex_search(line, found, word) && !pages.empty()) {
            pages.back().words.push_back({found[5], std::stod(found[1]) * kMillimetresAPoint,
                                          std::stod(found[2]) * kMillimetresAPoint,
                                          std::stod(found[3]) * kMillimetresAPoint,
                                          std::stod(found[4]) * kMillimetresAPoint});
        }
    }
    return pages;
}

// The words inside an area, row by row from the top, the words of a row
// joined by a blank.
inline std::vector<std::string> rowsIn(const PdfPage& page, double left, double top, double width,
                                       double height) {
    std::vector<PdfWord> inside;
    for (const PdfWord& word : page.words) {
        // A word must lie wholly inside the area; one that crosses an edge is left out.
        if (word.left >= left && word.right <= left + width && word.top >= top &&
            word.bottom <= top + height) {
            inside.push_back(word);
        }
    }
    // Tops no more than 1 mm apart count as one row, ordered from the left: a word at top 20.6,
    // left 10 comes before one at top 20.0, left 50.
    std::ranges::sort(inside, [](const PdfWord& a, const PdfWord& b) {
        return std::abs(a.top - b.top) > 1 ? a.top < b.top : a.left < b.left;
    });
    std::vector<std::string> rows;
    // Lies far above any word, so the first one starts a row and rows.back() is not called on an
    // empty list.
    double rowTop = -100;
    for (const PdfWord& word : inside) {
        if (std::abs(word.top - rowTop) > 1) {
            rows.push_back(word.text);
            rowTop = word.top;
        } else {
            rows.back() += " " + word.text;
        }
    }
    return rows;
}

struct PdfRectangle {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

// The filled rectangles of a page, from 1 (pdftocairo -svg), as drawn:
// glyphs are not among them.
inline std::vector<PdfRectangle> pdfRectangles(const std::filesystem::path& pdf, int page,
                                               const TempDir& scratch) {
    // The name is the same for each call, so a later drawing replaces the earlier one.
    const std::filesystem::path svg = scratch.path() / "page.svg";
    const std::string number = std::to_string(page);
    const ProgramRun drawn = runProgram(
        PDFTOCAIRO, {"-svg", "-f", number, "-l", number, pdf.string(), svg.string()}, scratch);
    EXPECT_EQ(drawn.status, 0) << drawn.err;
    const std::string text = readBytes(svg);
    // The page's drawing follows the glyphs' definitions.
    const std::size_t surface = text.find("</defs>");
    // Matches only closed paths of four straight corners filled with pure black. Other colours and
    // curved shapes are passed over.
    static const std::regex path(
        R"re(<path [^>]*fill:rgb\(0%,0%,0%\)[^>]*d="M ([0-9.]+) ([0-9.]+) L ([0-9.]+) ([0-9.]+) L ([0-9.]+) ([0-9.]+) L ([0-9.]+) ([0-9.]+) Z)re");
    std::vector<PdfRectangle> rectangles;
    // Starts at the end of the definitions, or at the beginning of the text when there are none.
    // The default-constructed iterator marks the end of the matches.
    for (std::sregex_iterator found(
             text.begin() + static_cast<std::ptrdiff_t>(surface == std::string::npos ? 0 : surface),
             text.end(), path),
         end;
         found != end; ++found) {
        double xs[4];
        double ys[4];
        for (int i = 0; i < 4; ++i) {
            // Groups alternate x and y from 1: corner 2 takes its x from group 5 and its y from
            // group 6.
            xs[i] = std::stod((*found)[1 + 2 * i]) * kMillimetresAPoint;
            ys[i] = std::stod((*found)[2 + 2 * i]) * kMillimetresAPoint;
        }
        // Taking extremes makes the order of the corners irrelevant: (10,20), (30,20), (30,25),
        // (10,25) give left 10, top 20, width 20, height 5.
        const auto [left, right] = std::minmax_element(xs, xs + 4);
        const auto [top, bottom] = std::minmax_element(ys, ys + 4);
        rectangles.push_back({*left, *top, *right - *left, *bottom - *top});
    }
    return rectangles;
}

}  // namespace zipsearch::testing
