#pragma once

#include <QImage>
#include <QSizeF>
#include <QWidget>
#include <cstddef>
#include <functional>

class QLabel;
class QToolButton;

// One page of what is printed, drawn as it will be on paper, and the
// buttons that turn the pages. Only the page shown is drawn, so that a
// list of thousands shows its first page at once.
class PagePreview : public QWidget {
    Q_OBJECT

public:
    // Draws a page (from 0) on a painter whose device is at the paper's top
    // left corner.
    using PagePainter = std::function<void(QPainter& painter, std::size_t page)>;

    explicit PagePreview(QWidget* parent = nullptr);

    // Pages of a paper's size (mm), the first shown.
    void setPages(std::size_t count, QSizeF paper, PagePainter paint);
    std::size_t pages() const { return count_; }
    std::size_t page() const { return page_; }
    void showPage(std::size_t page);
    // The page shown, as drawn (null before it is).
    const QImage& image() const { return image_; }

signals:
    // A page has been drawn.
    void pageDrawn(std::size_t page);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateButtons();
    QRect paperRect() const;

    QToolButton* previous_;
    QToolButton* next_;
    QLabel* pageLabel_;
    std::size_t count_ = 0;
    std::size_t page_ = 0;
    QSizeF paper_{210, 297};
    PagePainter paint_;
    QImage image_;  // the page shown, at the size it is shown
};
