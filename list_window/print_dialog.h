#pragma once

#include <QDialog>
#include <QString>
#include <cstddef>
#include <vector>

#include "engine/list_document.h"
#include "list_window/print_settings.h"

class PagePreview;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QPagedPaintDevice;
class QPainter;
class QPushButton;
class QSpinBox;

// 印刷: a matched list's records on labels, postcards or envelopes, with a
// preview of the real records page by page, printed or written as a PDF
// beside the list. Only records whose code is decided are printed unless
// the user asks for the others too; those left out are listed with why.
class PrintDialog : public QDialog {
    Q_OBJECT

public:
    // selected: the records of the table's selected rows; shown: those of
    // the tab shown.
    PrintDialog(const zipsearch::engine::ListDocument& document, const QString& listPath,
                std::vector<std::size_t> selected, std::vector<std::size_t> shown,
                QWidget* parent = nullptr);

    const PrintSettings& settings() const { return settings_; }
    // The records printed, in the list's order.
    const std::vector<std::size_t>& printed() const { return printed_; }
    // The records chosen but left out, one a line with why ("行 5: 複数候補").
    QString leftOutText() const;
    // The file the PDF is offered as first: NAME-LAYOUT.pdf beside the list.
    QString suggestedPdfPath() const;
    // Writes the PDF; false when it could not (the user was told why).
    bool exportPdf(const QString& path);

private:
    QWidget* createChoices();
    QGroupBox* createCustomSheet();
    void showSettings();

    void settingsChanged();
    void chooseRecords();
    void showSummary();
    void showLeftOut();
    void printClicked();
    void exportClicked();

    void paintPage(QPainter& painter, std::size_t page) const;
    // Every printed record on the device's pages; the records that did not
    // fit at the smallest readable size are named in the summary.
    bool writeTo(QPagedPaintDevice& device);
    zipsearch::engine::MailPiece pieceOf(std::size_t record) const;

    const zipsearch::engine::ListDocument& document_;
    QString listPath_;
    std::vector<std::size_t> selected_;
    std::vector<std::size_t> shown_;
    PrintSettings settings_;
    std::vector<std::size_t> printed_;
    std::vector<std::size_t> leftOut_;
    std::vector<std::size_t> cramped_;  // printed, but not within their room
    bool showing_ = false;              // the settings are being put into the controls

    QComboBox* layoutBox_;
    QGroupBox* customSheet_;
    QSpinBox* columnsBox_;
    QSpinBox* rowsBox_;
    QDoubleSpinBox* labelWidthBox_;
    QDoubleSpinBox* labelHeightBox_;
    QDoubleSpinBox* leftBox_;
    QDoubleSpinBox* topBox_;
    QDoubleSpinBox* columnPitchBox_;
    QDoubleSpinBox* rowPitchBox_;
    QSpinBox* firstLabelBox_;
    QComboBox* nameColumnBox_;
    QComboBox* companyColumnBox_;
    QComboBox* departmentColumnBox_;
    QComboBox* honorificColumnBox_;
    QComboBox* honorificBox_;
    QCheckBox* todayAddressBox_;
    QCheckBox* plainPaperBox_;
    QCheckBox* sidewaysBox_;
    QDoubleSpinBox* offsetXBox_;
    QDoubleSpinBox* offsetYBox_;
    QComboBox* recordsBox_;
    QSpinBox* firstBox_;
    QSpinBox* lastBox_;
    QCheckBox* undecidedTooBox_;
    QLabel* summaryLabel_;
    QPushButton* leftOutButton_;
    QPushButton* printButton_;
    QPushButton* pdfButton_;
    PagePreview* preview_;
};
