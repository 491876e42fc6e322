/*
 * Lays pieces on the pages of one device, with a single running count giving both a piece's slot
 * and the moment a new page begins. The paper is set before the painter opens on the device, and
 * finish belongs after the last add.
 */
#include "print/piece_sheets.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>

namespace zipsearch::print {
namespace {

// The painter set on a device already set to its paper.
QPagedPaintDevice& onPaper(QPagedPaintDevice& device, const Layout& layout) {
    setUpPaper(device, layout);
    return device;
}

}  // namespace

void setUpPaper(QPagedPaintDevice& device, const Layout& layout) {
    const QPageSize size(QSizeF(layout.paperWidth, layout.paperHeight), QPageSize::Millimeter,
                         QString::fromStdString(layout.name), QPageSize::ExactMatch);
    device.setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF(),
                                     QPageLayout::Millimeter, QMarginsF()));
}

// A firstLabel beyond one sheet wraps round: with 12 labels a page, 14 starts at slot 2.
PieceSheets::PieceSheets(QPagedPaintDevice& device, const Layout& layout,
                         const PrintOptions& options, std::size_t firstLabel)
    : device_(device),
      painter_(&onPaper(device, layout)),
      pieces_(painter_, layout, options),
      perPage_(layout.piecesPerPage()),
      placed_(firstLabel % perPage_) {}

void PieceSheets::nextSlot() {
    // The page turns only when another piece arrives, so a full last sheet leaves no blank page
    // behind it.
    if (placed_ > 0 && placed_ % perPage_ == 0) {
        device_.newPage();
    }
}

PieceOutcome PieceSheets::add(const engine::MailPiece& piece) {
    nextSlot();
    const PieceOutcome outcome = pieces_.paint(piece, placed_ % perPage_);
    ++placed_;
    return outcome;
}

bool PieceSheets::finish() {
    return painter_.end();
}

}  // namespace zipsearch::print
