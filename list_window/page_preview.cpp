/*
 * Shows one page at a time, drawn by a callback, with buttons to turn the pages. setPages and
 * showPage only change the state, drop the kept image and ask for a repaint. paintEvent then has
 * the callback draw the page at the paper's size in pixels, and later repaints reuse that image
 * until the page, the pages or the size change.
 */
#include "list_window/page_preview.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

PagePreview::PagePreview(QWidget* parent)
    : QWidget(parent),
      previous_(new QToolButton(this)),
      next_(new QToolButton(this)),
      pageLabel_(new QLabel(this)) {
    previous_->setObjectName(QStringLiteral("previousPage"));
    previous_->setArrowType(Qt::LeftArrow);
    previous_->setAccessibleName(QStringLiteral("前のページ"));
    next_->setObjectName(QStringLiteral("nextPage"));
    next_->setArrowType(Qt::RightArrow);
    next_->setAccessibleName(QStringLiteral("次のページ"));
    pageLabel_->setObjectName(QStringLiteral("pageLabel"));
    // On the first page page_ - 1 wraps round to the largest size_t, which showPage turns away as
    // past the end.
    connect(previous_, &QToolButton::clicked, this, [this] { showPage(page_ - 1); });
    connect(next_, &QToolButton::clicked, this, [this] { showPage(page_ + 1); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(previous_);
    buttons->addWidget(pageLabel_);
    buttons->addWidget(next_);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addStretch(1);
    layout->addLayout(buttons);
    setMinimumSize(240, 320);
    updateButtons();
}

void PagePreview::setPages(std::size_t count, QSizeF paper, PagePainter paint) {
    count_ = count;
    paper_ = paper;
    paint_ = std::move(paint);
    page_ = 0;
    image_ = {};
    updateButtons();
    update();
}

void PagePreview::showPage(std::size_t page) {
    if (page >= count_ || page == page_) {
        return;
    }
    page_ = page;
    image_ = {};
    updateButtons();
    update();
}

void PagePreview::updateButtons() {
    previous_->setEnabled(page_ > 0);
    // Written as a sum because count_ - 1 would wrap round when there are no pages and leave the
    // button enabled.
    next_->setEnabled(page_ + 1 < count_);
    pageLabel_->setText(count_ == 0 ? QStringLiteral("印刷するものはありません")
                                    : QStringLiteral("%1 / %2 ページ").arg(page_ + 1).arg(count_));
}

// The paper as large as the room above the buttons holds it.
QRect PagePreview::paperRect() const {
    const QRect room = rect().adjusted(8, 8, -8, -(pageLabel_->height() + 16));
    // The smaller ratio keeps the whole page in the room: 400 × 600 pixels for 210 × 297 mm give
    // about 1.90 and 2.02, so 1.90 is taken and the height becomes 565.
    const double scale = std::min(room.width() / paper_.width(), room.height() / paper_.height());
    const QSize size(static_cast<int>(paper_.width() * scale),
                     static_cast<int>(paper_.height() * scale));
    return {room.x() + (room.width() - size.width()) / 2, room.y(), size.width(), size.height()};
}

void PagePreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect paper = paperRect();
    if (paper.isEmpty()) {
        return;
    }
    const QSize pixels = paper.size() * devicePixelRatio();
    // An image dropped elsewhere has an empty size, so this one test covers it as well as a
    // changed pixel ratio.
    if (count_ > 0 && image_.size() != pixels) {
        // Drawn at the resolution the paper is shown at.
        image_ = QImage(pixels, QImage::Format_RGB32);
        // Pixels per millimetre times 1000: 420 pixels across 210 mm make 2000. The callback can
        // turn millimetres into pixels by this resolution.
        const double dotsPerMetre = pixels.width() / paper_.width() * 1000;
        image_.setDotsPerMeterX(static_cast<int>(dotsPerMetre));
        image_.setDotsPerMeterY(static_cast<int>(dotsPerMetre));
        image_.fill(Qt::white);
        QPainter page(&image_);
        page.setRenderHint(QPainter::Antialiasing);
        paint_(page, page_);
        page.end();
        emit pageDrawn(page_);
    }
    painter.fillRect(paper.translated(3, 3), palette().shadow());
    if (image_.isNull()) {
        painter.fillRect(paper, Qt::white);
    } else {
        painter.drawImage(QRectF(paper), image_);
    }
    painter.setPen(palette().dark().color());
    painter.drawRect(paper.adjusted(0, 0, -1, -1));
}

void PagePreview::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    image_ = {};
}
