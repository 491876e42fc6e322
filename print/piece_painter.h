#pragma once

#include <QFont>
#include <QPainter>
#include <QString>
#include <QStringList>
#include <cstddef>

#include "engine/mail_piece.h"
#include "print/layouts.h"
#include "print/vertical_text.h"

// Places one piece of mail's words on its paper: a label written across, a
// postcard or envelope written down; the postal code, the address, the
// addressee and the customer barcode each where Japan Post wants them.
namespace zipsearch::print {

struct PrintOptions {
    VerticalNumbers numbers = VerticalNumbers::kKanji;
    // On a postcard or envelope, the code goes into the boxes printed on
    // it; on paper without them, in full-width digits at an even pitch.
    bool printedCodeBoxes = true;
    // Moves everything on a card, for a printer that feeds it shifted (mm).
    double offsetX = 0;
    double offsetY = 0;
};

// How one piece came out.
struct PieceOutcome {
    bool fits = true;  // every word at a readable size, none past the paper's room
    bool barcode = false;
    double barcodePoints = 0;  // the barcode's size, where it was drawn
};

// The boxes of the postal code printed on postcards and envelopes, by
// Japan Post's rules, counted from the paper's top right corner: seven of
// 5.7 × 8.0 mm, the first three 1.3 mm apart, the fourth 1.9 mm after the
// third and the rest 1.1 mm apart, 12 mm from the top and 8 mm from the
// right edge.
Rectangle codeBox(double paperWidth, std::size_t digit);

// The smallest size a piece's words are printed at, in points: smaller is
// no longer read at a glance, and the piece is flagged instead.
constexpr double kSmallestPoints = 7;

class PiecePainter {
public:
    // Paints on the painter's device, which is at the paper's top left.
    PiecePainter(QPainter& painter, const Layout& layout, const PrintOptions& options);

    // Paints a piece on its label (slot from 0 on the page) or card.
    PieceOutcome paint(const engine::MailPiece& piece, std::size_t slot);

private:
    struct Line {
        QString text;
        QFont font;
        bool centred = false;
    };

    // A piece written across an area, with a line 〒NNN-NNNN where asked.
    PieceOutcome paintAcross(const engine::MailPiece& piece, const Rectangle& area, bool codeLine);
    PieceOutcome paintDown(const engine::MailPiece& piece, const Rectangle& area);
    void paintCode(const std::string& code, const Rectangle& area);
    // The barcode's size that fits a width with its blank, 10 points where
    // it can, down to 8; 0 where none does.
    static double barcodePoints(double width);
    void paintBarcode(const std::string& data, double points, double x, double y);

    // The lines of a piece written across at a size.
    std::vector<Line> linesAcross(const engine::MailPiece& piece, double points,
                                  double width) const;
    QStringList wrapped(const QStringList& words, const QFont& font, double width) const;
    double lineHeight(const QFont& font) const;
    double textWidth(const QString& text, const QFont& font) const;

    // Paints a column of cells from its top, centred on x; font sized to
    // the cell (em mm).
    void paintColumn(const std::vector<VerticalCell>& cells, const QFont& font, double em, double x,
                     double top);

    QFont font(const QStringList& families, double points) const;
    QRectF device(double x, double y, double width, double height) const;

    QPainter& painter_;
    Layout layout_;
    PrintOptions options_;
    double unit_;  // device units a millimetre
};

}  // namespace zipsearch::print
