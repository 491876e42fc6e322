/*
 * Paints one piece of mail on a label or a card. paint() sends a label to paintAcross(); on a card
 * it first puts the code at the top right, then writes down or across below it. Both ways shrink
 * the type in half points until the words fit or the smallest size is reached, then paint in any
 * case and report in the outcome whether they fitted and at what size a barcode was drawn. Lengths
 * are in millimetres and type sizes in points; device() turns millimetres into the painter's units
 * at the moment of drawing.
 */
#include "print/piece_painter.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <cmath>

#include "engine/customer_barcode.h"
#include "runtime/text.h"

namespace zipsearch::print {
namespace {

// Gothic for labels, Mincho for vertical writing as postcards are written;
// the other where one is missing.
const QStringList kGothic = {QStringLiteral("IPAPGothic"), QStringLiteral("IPAPMincho")};
const QStringList kMincho = {QStringLiteral("IPAPMincho"), QStringLiteral("IPAPGothic")};

// A point is 1/72 inch, about 0.353 mm.
constexpr double kMillimetresAPoint = 25.4 / 72;
constexpr double kStep = 0.5;  // points a size shrinks by to fit

// The code boxes' places across, from the first box's left edge.
constexpr std::array<double, 7> kBoxLeft = {0, 7.0, 14.0, 21.6, 28.4, 35.2, 42.0};
constexpr double kBoxWidth = 5.7;
constexpr double kBoxHeight = 8.0;
// From the first box's left edge to the last one's right: 42.0 + 5.7.
constexpr double kBoxesWidth = 47.7;
constexpr double kBoxesTop = 12.0;
constexpr double kBoxesRight = 8.0;

// Japan Post keeps a barcode 10 mm from a piece's edges.
constexpr double kBarcodeEdge = 10;

QString qText(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// Splits at ordinary and full-width blanks alike; a run of them counts as one.
QStringList blankSeparated(std::string_view text) {
    return qText(text).split(QRegularExpression(QStringLiteral("[ \u3000]+")), Qt::SkipEmptyParts);
}

std::vector<VerticalCell> cellsOf(const QString& text, VerticalNumbers numbers) {
    // By code point, so that a character outside the basic plane, two QChars long, stays one cell.
    const QList<uint> ucs4 = text.toUcs4();
    const std::u32string characters(ucs4.begin(), ucs4.end());
    return verticalCells(characters, numbers);
}

}  // namespace

// The digit is 0 to 6 from the left. On a postcard 100 mm wide the first box begins at 100 - 8 -
// 47.7 = 44.3 mm. The paper's offset is left for the caller to add.
Rectangle codeBox(double paperWidth, std::size_t digit) {
    return {paperWidth - kBoxesRight - kBoxesWidth + kBoxLeft[digit], kBoxesTop, kBoxWidth,
            kBoxHeight};
}

// The painter must already have its device, whose resolution is read here: 300 dots an inch make
// about 11.8 units a millimetre. The horizontal figure serves both directions.
PiecePainter::PiecePainter(QPainter& painter, const Layout& layout, const PrintOptions& options)
    : painter_(painter),
      layout_(layout),
      options_(options),
      unit_(painter.device()->logicalDpiX() / 25.4) {}

PieceOutcome PiecePainter::paint(const engine::MailPiece& piece, std::size_t slot) {
    if (!layout_.card) {
        return paintAcross(piece, pieceArea(layout_, slot), true);
    }
    // A card is the whole page, so slot has no part in its place; the offsets move everything
    // painted on it together.
    const Rectangle paper{options_.offsetX, options_.offsetY, layout_.paperWidth,
                          layout_.paperHeight};
    paintCode(piece.code, paper);
    if (layout_.writing == Writing::kVertical) {
        return paintDown(piece, paper);
    }
    // Across a card: under the code's boxes, its words and barcode 10 mm
    // from the edges (a label's area is padded 5 mm inside).
    constexpr double kPad = 5;
    // 12 + 8 + 8 - 5 = 23 mm. paintAcross() pads a card this wide by 5 mm more, so the words start
    // 28 mm down, 8 mm below the boxes.
    const double top = kBoxesTop + kBoxHeight + 8 - kPad;
    const double edge = kBarcodeEdge - kPad;
    return paintAcross(
        piece, {paper.x + edge, paper.y + top, paper.width - 2 * edge, paper.height - top - edge},
        false);
}

QFont PiecePainter::font(const QStringList& families, double points) const {
    QFont font;
    font.setFamilies(families);
    font.setPointSizeF(points);
    return font;
}

QRectF PiecePainter::device(double x, double y, double width, double height) const {
    return {x * unit_, y * unit_, width * unit_, height * unit_};
}

// Measured for the painter's own device, then brought back to millimetres, so that layout and
// drawing agree.
double PiecePainter::lineHeight(const QFont& font) const {
    return QFontMetricsF(font, painter_.device()).lineSpacing() / unit_;
}

double PiecePainter::textWidth(const QString& text, const QFont& font) const {
    return QFontMetricsF(font, painter_.device()).horizontalAdvance(text) / unit_;
}

QStringList PiecePainter::wrapped(const QStringList& words, const QFont& font, double width) const {
    QStringList lines;
    QString line;
    for (const QString& word : words) {
        // A word's leading blank is measured with it, as it will be drawn if the word joins the
        // line.
        if (textWidth(line + word, font) <= width) {
            line += word;
            continue;
        }
        if (!line.isEmpty()) {
            lines.append(line.trimmed());
            line.clear();
        }
        // A word longer than the line breaks where the line is full.
        for (const QChar c : word.trimmed()) {
            // The check for an empty line lets a character wider than the whole width stand alone
            // instead of adding an empty line before it.
            if (!line.isEmpty() && textWidth(line + c, font) > width) {
                lines.append(line);
                line.clear();
            }
            line += c;
        }
    }
    if (!line.trimmed().isEmpty()) {
        lines.append(line.trimmed());
    }
    return lines;
}

std::vector<PiecePainter::Line> PiecePainter::linesAcross(const engine::MailPiece& piece,
                                                          double points, double width) const {
    const QFont text = font(kGothic, points);
    const QFont name = font(kGothic, points * 1.25);
    std::vector<Line> lines;
    const auto add = [&](const QStringList& words, const QFont& font, bool centred = false) {
        for (const QString& line : wrapped(words, font, width)) {
            lines.push_back({line, font, centred});
        }
    };
    // The blank goes in front of a word, not after it, so that it disappears where the word begins
    // a new line.
    const auto withBlanks = [](std::string_view text) {
        QStringList words = blankSeparated(text);
        for (qsizetype i = 1; i < words.size(); ++i) {
            words[i].prepend(QLatin1Char(' '));
        }
        return words;
    };
    // Address words are joined without blanks; their bounds serve only as places to break a line.
    QStringList address;
    for (const std::string& word : piece.addressWords) {
        address.append(qText(word));
    }
    add(address, text);
    add(withBlanks(piece.building), text);
    // Without a name, the honorific follows the department or the company.
    const QString honorific =
        piece.honorific.empty() ? QString() : QStringLiteral("\u3000") + qText(piece.honorific);
    const bool afterName = !piece.name.empty();
    const bool afterDepartment = !afterName && !piece.department.empty();
    QStringList company = withBlanks(piece.company);
    // The honorific is a word of its own, so it may wrap to the next line, where trimming takes
    // off its full-width blank.
    if (!afterName && !afterDepartment && !company.isEmpty()) {
        company.append(honorific);
    }
    add(company, text);
    QStringList department = withBlanks(piece.department);
    if (afterDepartment) {
        department.append(honorific);
    }
    add(department, text);
    if (afterName) {
        add(withBlanks(piece.name) << honorific, name, true);
    }
    return lines;
}

PieceOutcome PiecePainter::paintAcross(const engine::MailPiece& piece, const Rectangle& area,
                                       bool codeLine) {
    // Six hundredths of the width within 2.5 to 5 mm: a label 48.3 mm wide gets about 2.9 mm, one
    // of 86.4 mm gets 5.
    const double pad = std::clamp(area.width * 0.06, 2.5, 5.0);
    const Rectangle inner{area.x + pad, area.y + pad, area.width - 2 * pad, area.height - 2 * pad};
    PieceOutcome outcome;
    // The barcode under the name, its blank inside the label: at the words'
    // left edge, or further left for room to be drawn at its full size.
    const double points =
        piece.barcode.data.empty() ? 0 : barcodePoints(area.width - 2 * engine::kBarcodeMargin);
    // The lesser of the padding and the place that centres the symbol, but not less than the
    // barcode's own margin.
    const double barcodeX =
        area.x + std::max(engine::kBarcodeMargin,
                          std::min(pad, (area.width - engine::symbolWidth(points)) / 2));
    const double barcodeRoom =
        points == 0 ? 0 : engine::kBarcodeMargin + engine::symbolHeight(points);

    // Up to 11 points on a label (14 across a card), less on a label under
    // 50 mm high, in half points.
    const double largest = codeLine ? 11.0 : 14.0;
    // A label 37.1 mm high starts at 8 points: 37.1 / 4.5 is 8.24, rounded down to a half point.
    double size = std::clamp(std::floor(area.height / 4.5 * 2) / 2, kSmallestPoints, largest);
    std::vector<Line> lines;
    double height = 0;
    // Lines are wrapped afresh at each size, since smaller type may need fewer of them.
    for (;; size -= kStep) {
        lines.clear();
        if (codeLine && !piece.code.empty()) {
            lines.push_back({QStringLiteral("〒") + qText(piece.code), font(kGothic, size), false});
        }
        const std::vector<Line> words = linesAcross(piece, size, inner.width);
        lines.insert(lines.end(), words.begin(), words.end());
        // The barcode's room is counted before the words, so they shrink to leave space for it.
        height = barcodeRoom;
        for (const Line& line : lines) {
            height += lineHeight(line.font);
        }
        // Stops also when another step would go below the smallest size; height may then still be
        // too great, which fits reports.
        if (height <= inner.height || size - kStep < kSmallestPoints) {
            break;
        }
    }
    outcome.fits = height <= inner.height;

    painter_.setPen(Qt::black);
    double y = inner.y;
    for (const Line& line : lines) {
        const double lineTall = lineHeight(line.font);
        painter_.setFont(line.font);
        painter_.drawText(device(inner.x, y, inner.width, lineTall),
                          (line.centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter,
                          line.text);
        y += lineTall;
    }
    if (points > 0) {
        // Follows the last line directly, with the margin that barcodeRoom set aside above it.
        paintBarcode(piece.barcode.data, points, barcodeX, y + engine::kBarcodeMargin);
        outcome.barcode = true;
        outcome.barcodePoints = points;
    }
    return outcome;
}

void PiecePainter::paintCode(const std::string& code, const Rectangle& paper) {
    QString digits;
    // Keeps the digits alone, so "123-4567" and "1234567" print the same; with any other count
    // than seven nothing is painted.
    for (const char c : code) {
        if (c >= '0' && c <= '9') {
            digits.append(QLatin1Char(c));
        }
    }
    if (digits.size() != 7) {
        return;
    }
    painter_.setPen(Qt::black);
    // Printed boxes are unevenly spaced, so each digit is centred in its own box. Without them the
    // same 47.7 mm is shared equally, about 6.8 mm a digit.
    if (options_.printedCodeBoxes) {
        painter_.setFont(font(kGothic, 18));
        for (qsizetype i = 0; i < 7; ++i) {
            const Rectangle box = codeBox(paper.width, static_cast<std::size_t>(i));
            painter_.drawText(device(paper.x + box.x, paper.y + box.y, box.width, box.height),
                              Qt::AlignCenter, digits.mid(i, 1));
        }
        return;
    }
    // Full-width digits, evenly apart, where the boxes would be.
    painter_.setFont(font(kGothic, 16));
    const double pitch = kBoxesWidth / 7;
    const double left = paper.x + paper.width - kBoxesRight - kBoxesWidth;
    for (qsizetype i = 0; i < 7; ++i) {
        // The full-width digits run in the same order as the ASCII ones, so the distance from zero
        // carries over.
        const QChar wide(u'０' + (digits[i].unicode() - u'0'));
        painter_.drawText(device(left + i * pitch, paper.y + kBoxesTop, pitch, kBoxHeight),
                          Qt::AlignCenter, QString(wide));
    }
}

// The largest size whose symbol fits the width, tried downwards in half points. 0 means that even
// the smallest is too wide, and callers then draw no barcode.
double PiecePainter::barcodePoints(double width) {
    for (double points = engine::kBarcodePoints; points >= engine::kSmallestBarcodePoints;
         points -= kStep) {
        if (engine::symbolWidth(points) <= width) {
            return points;
        }
    }
    return 0;
}

void PiecePainter::paintBarcode(const std::string& data, double points, double x, double y) {
    const engine::Bars bars = engine::barsOf(engine::barcodeSymbol(data));
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const engine::BarRectangle bar = engine::barRectangle(i, bars[i], points);
        painter_.fillRect(device(x + bar.x, y + bar.y, bar.width, bar.height), Qt::black);
    }
}

// x is the middle of the column and top the upper edge of its first cell; a cell is a square of
// one em, whatever its form.
void PiecePainter::paintColumn(const std::vector<VerticalCell>& cells, const QFont& font, double em,
                               double x, double top) {
    painter_.setFont(font);
    QFont narrow = font;
    narrow.setPointSizeF(font.pointSizeF() * 0.85);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const VerticalCell& cell = cells[i];
        const QString text =
            QString::fromUcs4(cell.text.data(), static_cast<qsizetype>(cell.text.size()));
        const QRectF box = device(x - em / 2, top + i * em, em, em);
        switch (cell.form) {
            case VerticalCell::Form::kUpright:
                painter_.drawText(box, Qt::AlignCenter, text);
                break;
            case VerticalCell::Form::kCornered:
                // Moves the glyph right and up by 0.55 em, as y grows downwards: one that sits at
                // the lower left of its square lands at the upper right.
                painter_.drawText(box.translated(0.55 * em * unit_, -0.55 * em * unit_),
                                  Qt::AlignCenter, text);
                break;
            case VerticalCell::Form::kRotated: {
                painter_.save();
                // Turns the text about its own cell: the origin goes to the cell's centre and the
                // box is moved to lie around it. Without the restore, the cells after it would be
                // turned too.
                painter_.translate(box.center());
                painter_.rotate(90);
                painter_.drawText(box.translated(-box.center()), Qt::AlignCenter, text);
                painter_.restore();
                break;
            }
            case VerticalCell::Form::kSideways:
                // The whole text of the cell is set across in one square, at 0.85 of the size; the
                // column's font must be put back for the next cell.
                painter_.setFont(narrow);
                painter_.drawText(box, Qt::AlignCenter, text);
                painter_.setFont(font);
                break;
        }
    }
}

PieceOutcome PiecePainter::paintDown(const engine::MailPiece& piece, const Rectangle& paper) {
    PieceOutcome outcome;
    // Type sizes are set for a postcard 100 mm wide. An envelope of 120 mm gets 1.2 times as much,
    // so its name starts at 31.2 points.
    const double scale = paper.width / 100;
    // 12 + 8 + 6 = 26 mm down the paper, clear of the code.
    const double top = paper.y + kBoxesTop + kBoxHeight + 6;
    double bottom = paper.bottom() - kBarcodeEdge;
    // The barcode across the foot of the piece, 10 mm from its edges.
    if (!piece.barcode.data.empty()) {
        const double points = barcodePoints(paper.width - 2 * kBarcodeEdge);
        if (points > 0) {
            const double y = bottom - engine::symbolHeight(points);
            paintBarcode(piece.barcode.data, points,
                         paper.x + (paper.width - engine::symbolWidth(points)) / 2, y);
            outcome.barcode = true;
            outcome.barcodePoints = points;
            // The columns end two margins above the symbol. This must come before length is taken;
            // with no barcode drawn they run down to the 10 mm edge.
            bottom = y - 2 * engine::kBarcodeMargin;
        }
    }
    const double length = bottom - top;

    // The addressee down the middle: the name, or without one the
    // department or the company, with the honorific after a blank.
    std::string_view addressee = piece.name;
    std::vector<std::string_view> beside = {piece.company, piece.department};
    if (addressee.empty()) {
        addressee = !piece.department.empty() ? piece.department : piece.company;
        // Whichever stands as the addressee is left out here, so that it is not written twice.
        beside = {!piece.department.empty() ? piece.company : std::string_view()};
    }
    QString centre = qText(addressee);
    if (!piece.honorific.empty()) {
        centre += QStringLiteral("\u3000") + qText(piece.honorific);
    }
    const std::vector<VerticalCell> named = cellsOf(centre, options_.numbers);
    double namePoints = 26 * scale;
    // A cell is one em high, so five cells at 26 points take about 45.9 mm.
    while (named.size() * namePoints * kMillimetresAPoint > length &&
           namePoints - kStep >= kSmallestPoints) {
        namePoints -= kStep;
    }
    const double nameEm = namePoints * kMillimetresAPoint;
    outcome.fits = named.size() * nameEm <= length;
    const double centreX = paper.x + paper.width / 2;
    // Centred in the height while it fits; a longer name starts at the top instead of rising into
    // the code.
    paintColumn(named, font(kMincho, namePoints), nameEm, centreX,
                top + std::max(0.0, (length - named.size() * nameEm) / 2));

    // The address in columns from the right: its words kept whole where a
    // column holds them, each next column begun two cells lower, then the
    // building, the company and the department, each in columns of their own.
    struct Column {
        std::vector<VerticalCell> cells;
        double indent = 0;  // cells
    };
    const auto columnsAt = [&](double em) {
        // Whole cells a column holds: on a postcard without a barcode, 112 mm at 15 points gives
        // 21.
        const std::size_t room = static_cast<std::size_t>(length / em);
        std::vector<Column> columns;
        // Words in columns, the first begun indent cells down.
        const auto add = [&](const std::vector<std::vector<VerticalCell>>& words, double indent) {
            // Each call starts a fresh column, even where the one before has room left.
            columns.push_back({{}, indent});
            for (const std::vector<VerticalCell>& word : words) {
                // With room for 21 cells and 10 taken, a word of 12 moves whole to the next
                // column. An empty column keeps the word, however long, for the loop below to
                // break.
                if (!columns.back().cells.empty() &&
                    columns.back().cells.size() + word.size() + columns.back().indent > room) {
                    columns.push_back({{}, 2});
                }
                for (const VerticalCell& cell : word) {
                    // Reached by a word longer than a column: it goes on cell by cell in the next
                    // one. The indent counts against the room.
                    if (columns.back().cells.size() + columns.back().indent >= room) {
                        columns.push_back({{}, 2});
                    }
                    columns.back().cells.push_back(cell);
                }
            }
        };
        std::vector<std::vector<VerticalCell>> words;
        for (const std::string& word : piece.addressWords) {
            words.push_back(cellsOf(qText(word), options_.numbers));
        }
        add(words, 0);
        if (!piece.building.empty()) {
            add({cellsOf(qText(piece.building), options_.numbers)}, 2);
        }
        for (const std::string_view more : beside) {
            if (!more.empty()) {
                add({cellsOf(qText(more), options_.numbers)}, 1);
            }
        }
        return columns;
    };
    // The columns stay right of the name, with a blank between.
    const double right = paper.right() - kBarcodeEdge;
    // On a postcard with the name at 26 points, 90 - (50 + 4.6 + 3) leaves about 32.4 mm. Columns
    // stand 1.5 em apart, 7.9 mm at 15 points, so four fit and a fifth makes the type shrink.
    const double room = right - (centreX + nameEm / 2 + 3);
    double points = 15 * scale;
    std::vector<Column> columns = columnsAt(points * kMillimetresAPoint);
    while (columns.size() * points * kMillimetresAPoint * 1.5 > room &&
           points - kStep >= kSmallestPoints) {
        points -= kStep;
        // Smaller type makes columns narrower and lets them hold more cells, so the split is made
        // again for each size.
        columns = columnsAt(points * kMillimetresAPoint);
    }
    const double em = points * kMillimetresAPoint;
    // The piece fits only if both the name's height and the columns' width do.
    outcome.fits = outcome.fits && columns.size() * em * 1.5 <= room;
    const QFont text = font(kMincho, points);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        // The first column's middle is half an em inside the right edge, and the rest follow to
        // the left.
        paintColumn(columns[i].cells, text, em, right - em / 2 - i * em * 1.5,
                    top + columns[i].indent * em);
    }
    return outcome;
}

}  // namespace zipsearch::print
