#pragma once

#include <QPagedPaintDevice>
#include <QPainter>
#include <cstddef>

#include "engine/mail_piece.h"
#include "print/layouts.h"
#include "print/piece_painter.h"

namespace zipsearch::print {

// The resolution a PDF of pieces is written at: fine enough to place a
// barcode's bars within Japan Post's tolerance.
constexpr int kPdfDotsPerInch = 1200;

// Sets a paged device (a PDF, a printer) to a layout's paper, whole, with
// no margin: every place is measured from the paper's corner.
void setUpPaper(QPagedPaintDevice& device, const Layout& layout);

// Pieces of mail laid on pages one after another: a sheet's labels row by
// row, a card a page. The device is set to the layout's paper. The first
// sheet may be one half used: its first label is firstLabel, from 0.
class PieceSheets {
public:
    PieceSheets(QPagedPaintDevice& device, const Layout& layout, const PrintOptions& options,
                std::size_t firstLabel = 0);
    PieceSheets(const PieceSheets&) = delete;
    PieceSheets& operator=(const PieceSheets&) = delete;

    PieceOutcome add(const engine::MailPiece& piece);
    std::size_t pages() const { return placed_ == 0 ? 0 : (placed_ - 1) / perPage_ + 1; }

    // Ends the document; false where the device could not be written.
    bool finish();

private:
    void nextSlot();

    QPagedPaintDevice& device_;
    QPainter painter_;
    PiecePainter pieces_;
    std::size_t perPage_;
    std::size_t placed_;  // the labels used or passed over
};

}  // namespace zipsearch::print
