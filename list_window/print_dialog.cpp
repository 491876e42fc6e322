/*
 * Lets the user choose the paper, the addressee's columns and the records, previews the pages and
 * writes them to a printer or a PDF. settings_ is filled first and shown in the controls; from
 * then on a changed control leads to settingsChanged, which reads the controls back, remembers
 * them for the list and has chooseRecords work out the records, the pages and the buttons. The
 * preview and the output build their pieces with the same pieceOf and count labels from the same
 * firstLabel. While showing_ is set, changes made by the code itself are not taken for the user's.
 */
#include "list_window/print_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QScopeGuard>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "engine/mail_piece.h"
#include "list_window/page_preview.h"
#include "list_window/print_records.h"
#include "print/piece_sheets.h"

using zipsearch::engine::Honorific;
using zipsearch::engine::ListDocument;
using zipsearch::print::Layout;

namespace {

// The layout box's data for the sheet whose sizes the user types. It ends up in settings_.layout,
// and chooseRecords compares it there to show or hide the size fields.
constexpr const char* kCustom = "custom";

// A layout as a user knows it: its paper and how it is written.
QString layoutTitle(const Layout& layout) {
    if (layout.name == "postcard") {
        return QStringLiteral("はがき 縦書き (100 × 148 mm)");
    }
    if (layout.name == "postcard-horizontal") {
        return QStringLiteral("はがき 横書き (100 × 148 mm)");
    }
    if (layout.name == "naga3") {
        return QStringLiteral("長形3号封筒 縦書き (120 × 235 mm)");
    }
    // A layout not named above is described as A4 labels from its own numbers, so one on other
    // paper needs a branch of its own before this.
    return QStringLiteral("A4 %1面 ラベル (%2 × %3 mm)")
        .arg(layout.piecesPerPage())
        .arg(layout.sheet.labelWidth)
        .arg(layout.sheet.labelHeight);
}

QDoubleSpinBox* millimetres(QWidget* parent, double lowest, double highest) {
    auto* box = new QDoubleSpinBox(parent);
    box->setRange(lowest, highest);
    box->setDecimals(1);
    box->setSingleStep(0.1);
    box->setSuffix(QStringLiteral(" mm"));
    return box;
}

}  // namespace

PrintDialog::PrintDialog(const ListDocument& document, const QString& listPath,
                         std::vector<std::size_t> selected, std::vector<std::size_t> shown,
                         QWidget* parent)
    : QDialog(parent),
      document_(document),
      listPath_(listPath),
      selected_(std::move(selected)),
      shown_(std::move(shown)),
      preview_(new PagePreview(this)) {
    setWindowTitle(QStringLiteral("印刷"));
    preview_->setObjectName(QStringLiteral("preview"));

    // The addressee's columns the header names, unless the list was
    // printed before.
    if (const std::optional<PrintSettings> remembered = rememberedPrinting(listPath_)) {
        // Remembered settings are taken whole: neither of the guesses below is made, even where
        // they name no addressee.
        settings_ = *remembered;
    } else {
        if (document_.layout().header && document_.size() > 0) {
            std::vector<std::string> names;
            // Columns count from 1 and record 0 is the header, so names[0] holds column 1. A
            // header shorter than the widest record gives empty names, which keep one entry for
            // each column.
            for (std::size_t column = 1; column <= document_.records()->widest(); ++column) {
                names.push_back(document_.field(0, column).value_or(std::string()));
            }
            settings_.piece.columns = zipsearch::engine::guessAddresseeColumns(names);
        }
        // The column the list reads an office's name from, where the header
        // names no addressee.
        zipsearch::engine::AddresseeColumns& columns = settings_.piece.columns;
        if (columns.name == 0 && columns.company == 0) {
            columns.company = document_.layout().nameColumn;
        }
    }

    printButton_ = new QPushButton(QStringLiteral("印刷(&P)..."), this);
    printButton_->setObjectName(QStringLiteral("printButton"));
    pdfButton_ = new QPushButton(QStringLiteral("PDFに書き出す(&D)..."), this);
    pdfButton_->setObjectName(QStringLiteral("pdfButton"));
    // The two buttons added below have the action role, which neither accepts nor rejects the
    // dialog, so it stays open after printing or exporting. Close arrives as rejected.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->addButton(printButton_, QDialogButtonBox::ActionRole);
    buttons->addButton(pdfButton_, QDialogButtonBox::ActionRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(printButton_, &QPushButton::clicked, this, &PrintDialog::printClicked);
    connect(pdfButton_, &QPushButton::clicked, this, &PrintDialog::exportClicked);

    auto* top = new QHBoxLayout;
    top->addWidget(createChoices());
    top->addWidget(preview_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(buttons);
    resize(900, 640);

    // Both calls need the controls built above. showSettings keeps their signals quiet, so
    // chooseRecords is called here to give the preview its first pages.
    showSettings();
    chooseRecords();
}

// Builds the controls from the document but leaves their values to showSettings. settingsChanged
// reads nearly all of them at once, so none may set it off before the last is created; this is why
// each is filled before it is connected.
QWidget* PrintDialog::createChoices() {
    auto* choices = new QWidget(this);
    auto* form = new QFormLayout(choices);

    layoutBox_ = new QComboBox(choices);
    layoutBox_->setObjectName(QStringLiteral("layoutBox"));
    for (const Layout& layout : zipsearch::print::standardLayouts()) {
        // The layout's name is the item's data and what the settings keep, so a title can be
        // reworded without losing a remembered choice.
        layoutBox_->addItem(layoutTitle(layout), QString::fromStdString(layout.name));
    }
    layoutBox_->addItem(QStringLiteral("A4 ラベル (寸法を指定)"), QLatin1String(kCustom));
    form->addRow(QStringLiteral("用紙(&L):"), layoutBox_);
    form->addRow(createCustomSheet());
    firstLabelBox_ = new QSpinBox(choices);
    firstLabelBox_->setObjectName(QStringLiteral("firstLabelBox"));
    firstLabelBox_->setPrefix(QStringLiteral("1枚目は "));
    firstLabelBox_->setSuffix(QStringLiteral(" 番目のラベルから"));
    firstLabelBox_->setToolTip(
        QStringLiteral("使いかけのラベル用紙に、残っているラベルから印刷します"));
    // The range is not set here, since it depends on the paper; chooseRecords sets it.
    connect(firstLabelBox_, &QSpinBox::valueChanged, this, &PrintDialog::settingsChanged);
    form->addRow(QStringLiteral("開始位置(&A):"), firstLabelBox_);

    // The list's columns, by their header's names where it has one.
    const auto columnBox = [&](const char* name) {
        auto* box = new QComboBox(choices);
        box->setObjectName(QLatin1String(name));
        // The data is the column's number, with 0 for none, as in AddresseeColumns. A list three
        // columns wide gets the items 0 to 3.
        box->addItem(QStringLiteral("(なし)"), 0);
        for (std::size_t column = 1; column <= document_.records()->widest(); ++column) {
            QString title = QStringLiteral("%1列目").arg(column);
            if (document_.layout().header) {
                title += QStringLiteral(" ") +
                         QString::fromStdString(document_.field(0, column).value_or(std::string()));
            }
            box->addItem(title, static_cast<uint>(column));
        }
        // Connected after the items are added: the first item added makes the index go from -1 to
        // 0, which emits this very signal.
        connect(box, &QComboBox::currentIndexChanged, this, &PrintDialog::settingsChanged);
        return box;
    };
    nameColumnBox_ = columnBox("nameColumnBox");
    companyColumnBox_ = columnBox("companyColumnBox");
    departmentColumnBox_ = columnBox("departmentColumnBox");
    honorificColumnBox_ = columnBox("honorificColumnBox");
    form->addRow(QStringLiteral("氏名(&N):"), nameColumnBox_);
    form->addRow(QStringLiteral("会社名(&C):"), companyColumnBox_);
    form->addRow(QStringLiteral("部署(&B):"), departmentColumnBox_);
    form->addRow(QStringLiteral("敬称の列:"), honorificColumnBox_);

    honorificBox_ = new QComboBox(choices);
    honorificBox_->setObjectName(QStringLiteral("honorificBox"));
    honorificBox_->addItem(QStringLiteral("様 (名前のない会社は御中)"),
                           static_cast<int>(Honorific::kSama));
    honorificBox_->addItem(QStringLiteral("御中"), static_cast<int>(Honorific::kOnchu));
    honorificBox_->addItem(QStringLiteral("付けない"), static_cast<int>(Honorific::kNone));
    form->addRow(QStringLiteral("敬称(&H):"), honorificBox_);

    todayAddressBox_ = new QCheckBox(QStringLiteral("旧地名は今の住所で印刷する(&T)"), choices);
    todayAddressBox_->setObjectName(QStringLiteral("todayAddressBox"));
    plainPaperBox_ =
        new QCheckBox(QStringLiteral("郵便番号枠のない用紙 (番号を全角数字で)(&W)"), choices);
    plainPaperBox_->setObjectName(QStringLiteral("plainPaperBox"));
    sidewaysBox_ = new QCheckBox(QStringLiteral("縦書きの番地の2桁を縦中横に(&Y)"), choices);
    sidewaysBox_->setObjectName(QStringLiteral("sidewaysBox"));
    form->addRow(todayAddressBox_);
    form->addRow(plainPaperBox_);
    form->addRow(sidewaysBox_);

    offsetXBox_ = millimetres(choices, -10, 10);
    offsetXBox_->setObjectName(QStringLiteral("offsetXBox"));
    offsetYBox_ = millimetres(choices, -10, 10);
    offsetYBox_->setObjectName(QStringLiteral("offsetYBox"));
    auto* offset = new QHBoxLayout;
    offset->addWidget(new QLabel(QStringLiteral("右へ"), choices));
    offset->addWidget(offsetXBox_);
    offset->addWidget(new QLabel(QStringLiteral("下へ"), choices));
    offset->addWidget(offsetYBox_);
    form->addRow(QStringLiteral("はがき・封筒をずらす:"), offset);

    recordsBox_ = new QComboBox(choices);
    recordsBox_->setObjectName(QStringLiteral("recordsBox"));
    // The order of these items has to follow PrintSettings::Records, because settingsChanged casts
    // the index to it. showSettings also relies on the first two positions.
    recordsBox_->addItem(QStringLiteral("一覧のすべて"));
    recordsBox_->addItem(QStringLiteral("選んだ行"));
    recordsBox_->addItem(QStringLiteral("表示中のタブの行"));
    recordsBox_->addItem(QStringLiteral("範囲"));
    form->addRow(QStringLiteral("印刷する行(&R):"), recordsBox_);
    // The range counts the list's records, its header and blank lines not.
    int records = 0;
    for (std::size_t record = 0; record < document_.size(); ++record) {
        const zipsearch::engine::RecordMatch* match = document_.match(record);
        records += match != nullptr && match->counts();
    }
    firstBox_ = new QSpinBox(choices);
    firstBox_->setObjectName(QStringLiteral("firstBox"));
    // An empty list gives the range 1 to 1 instead of an upper end below the lower one.
    firstBox_->setRange(1, std::max(records, 1));
    lastBox_ = new QSpinBox(choices);
    lastBox_->setObjectName(QStringLiteral("lastBox"));
    lastBox_->setRange(1, std::max(records, 1));
    auto* range = new QHBoxLayout;
    range->addWidget(firstBox_);
    range->addWidget(new QLabel(QStringLiteral("件目から"), choices));
    range->addWidget(lastBox_);
    range->addWidget(new QLabel(QStringLiteral("件目まで"), choices));
    form->addRow(QString(), range);
    undecidedTooBox_ =
        new QCheckBox(QStringLiteral("決定していない住所も印刷する (バーコードなし)(&U)"), choices);
    undecidedTooBox_->setObjectName(QStringLiteral("undecidedTooBox"));
    form->addRow(undecidedTooBox_);

    summaryLabel_ = new QLabel(choices);
    summaryLabel_->setObjectName(QStringLiteral("summaryLabel"));
    summaryLabel_->setWordWrap(true);
    leftOutButton_ = new QPushButton(QStringLiteral("印刷しない行(&O)..."), choices);
    leftOutButton_->setObjectName(QStringLiteral("leftOutButton"));
    connect(leftOutButton_, &QPushButton::clicked, this, &PrintDialog::showLeftOut);
    form->addRow(summaryLabel_);
    form->addRow(leftOutButton_);

    connect(layoutBox_, &QComboBox::currentIndexChanged, this, &PrintDialog::settingsChanged);
    connect(honorificBox_, &QComboBox::currentIndexChanged, this, &PrintDialog::settingsChanged);
    connect(recordsBox_, &QComboBox::currentIndexChanged, this, &PrintDialog::settingsChanged);
    for (QCheckBox* box : {todayAddressBox_, plainPaperBox_, sidewaysBox_, undecidedTooBox_}) {
        connect(box, &QCheckBox::toggled, this, &PrintDialog::settingsChanged);
    }
    for (QSpinBox* box : {firstBox_, lastBox_}) {
        connect(box, &QSpinBox::valueChanged, this, &PrintDialog::settingsChanged);
    }
    for (QDoubleSpinBox* box : {offsetXBox_, offsetYBox_}) {
        connect(box, &QDoubleSpinBox::valueChanged, this, &PrintDialog::settingsChanged);
    }
    return choices;
}

// Builds the size fields of the user's own label sheet. It runs in the middle of createChoices, so
// the connections come last here too: setRange lifts a box from 0 to its lowest value, 1 or 10 for
// some, and that emits valueChanged.
QGroupBox* PrintDialog::createCustomSheet() {
    customSheet_ = new QGroupBox(QStringLiteral("ラベルの寸法"), this);
    customSheet_->setObjectName(QStringLiteral("customSheet"));
    auto* form = new QFormLayout(customSheet_);
    columnsBox_ = new QSpinBox(customSheet_);
    columnsBox_->setObjectName(QStringLiteral("columnsBox"));
    columnsBox_->setRange(1, 10);
    rowsBox_ = new QSpinBox(customSheet_);
    rowsBox_->setObjectName(QStringLiteral("rowsBox"));
    rowsBox_->setRange(1, 30);
    // The ranges bound each size by itself: 10 columns with a pitch of 210 mm can be entered, and
    // it is fitsPaper, asked in chooseRecords, that judges the sheet as a whole.
    labelWidthBox_ = millimetres(customSheet_, 10, 210);
    labelWidthBox_->setObjectName(QStringLiteral("labelWidthBox"));
    labelHeightBox_ = millimetres(customSheet_, 10, 297);
    labelHeightBox_->setObjectName(QStringLiteral("labelHeightBox"));
    leftBox_ = millimetres(customSheet_, 0, 100);
    leftBox_->setObjectName(QStringLiteral("leftBox"));
    topBox_ = millimetres(customSheet_, 0, 100);
    topBox_->setObjectName(QStringLiteral("topBox"));
    columnPitchBox_ = millimetres(customSheet_, 10, 210);
    columnPitchBox_->setObjectName(QStringLiteral("columnPitchBox"));
    rowPitchBox_ = millimetres(customSheet_, 10, 297);
    rowPitchBox_->setObjectName(QStringLiteral("rowPitchBox"));
    // The lambda is called on the spot and returns the row, which the form then owns; the boxes
    // themselves stay children of customSheet_.
    form->addRow(QStringLiteral("列・行:"), [&] {
        auto* row = new QHBoxLayout;
        row->addWidget(columnsBox_);
        row->addWidget(rowsBox_);
        return row;
    }());
    form->addRow(QStringLiteral("ラベルの幅・高さ:"), [&] {
        auto* row = new QHBoxLayout;
        row->addWidget(labelWidthBox_);
        row->addWidget(labelHeightBox_);
        return row;
    }());
    form->addRow(QStringLiteral("左・上の余白:"), [&] {
        auto* row = new QHBoxLayout;
        row->addWidget(leftBox_);
        row->addWidget(topBox_);
        return row;
    }());
    form->addRow(QStringLiteral("横・縦の間隔:"), [&] {
        auto* row = new QHBoxLayout;
        row->addWidget(columnPitchBox_);
        row->addWidget(rowPitchBox_);
        return row;
    }());
    for (QSpinBox* box : {columnsBox_, rowsBox_}) {
        connect(box, &QSpinBox::valueChanged, this, &PrintDialog::settingsChanged);
    }
    for (QDoubleSpinBox* box :
         {labelWidthBox_, labelHeightBox_, leftBox_, topBox_, columnPitchBox_, rowPitchBox_}) {
        connect(box, &QDoubleSpinBox::valueChanged, this, &PrintDialog::settingsChanged);
    }
    return customSheet_;
}

// The settings into the controls, once, before the user changes them.
void PrintDialog::showSettings() {
    // The setters below emit change signals. Without the flag the first of them would have
    // settingsChanged read controls that are not set yet and overwrite the settings still to be
    // shown.
    showing_ = true;
    const auto select = [](QComboBox* box, const QVariant& value) {
        // findData gives -1 for a value the box does not have, such as a remembered column beyond
        // the list's width. The first item is chosen then: no column, or the first layout.
        box->setCurrentIndex(std::max(box->findData(value), 0));
    };
    select(layoutBox_, settings_.layout);
    const zipsearch::print::SheetGeometry& custom = settings_.custom;
    columnsBox_->setValue(static_cast<int>(custom.columns));
    rowsBox_->setValue(static_cast<int>(custom.rows));
    labelWidthBox_->setValue(custom.labelWidth);
    labelHeightBox_->setValue(custom.labelHeight);
    leftBox_->setValue(custom.left);
    topBox_->setValue(custom.top);
    columnPitchBox_->setValue(custom.columnPitch);
    rowPitchBox_->setValue(custom.rowPitch);
    const zipsearch::engine::AddresseeColumns& columns = settings_.piece.columns;
    select(nameColumnBox_, static_cast<uint>(columns.name));
    select(companyColumnBox_, static_cast<uint>(columns.company));
    select(departmentColumnBox_, static_cast<uint>(columns.department));
    select(honorificColumnBox_, static_cast<uint>(columns.honorific));
    select(honorificBox_, static_cast<int>(settings_.piece.honorific));
    todayAddressBox_->setChecked(settings_.piece.todayAddress);
    plainPaperBox_->setChecked(!settings_.options.printedCodeBoxes);
    sidewaysBox_->setChecked(settings_.options.numbers ==
                             zipsearch::print::VerticalNumbers::kSideways);
    offsetXBox_->setValue(settings_.options.offsetX);
    offsetYBox_->setValue(settings_.options.offsetY);
    // The selected rows where there are several, else the whole list.
    recordsBox_->setCurrentIndex(selected_.size() > 1 ? 1 : 0);
    firstBox_->setValue(1);
    lastBox_->setValue(lastBox_->maximum());
    undecidedTooBox_->setChecked(settings_.undecidedToo);
    showing_ = false;
}

// One slot serves the controls: it reads them all again instead of finding out which one changed.
// The first label is not read here, since the paper chosen decides its range; chooseRecords takes
// it after setting that range.
void PrintDialog::settingsChanged() {
    if (showing_) {
        return;
    }
    settings_.layout = layoutBox_->currentData().toString();
    // Filled by position, so the values have to stand in the order of the struct's members. Two
    // sizes swapped would still compile and print the labels in the wrong places.
    settings_.custom = {static_cast<std::size_t>(columnsBox_->value()),
                        static_cast<std::size_t>(rowsBox_->value()),
                        labelWidthBox_->value(),
                        labelHeightBox_->value(),
                        leftBox_->value(),
                        topBox_->value(),
                        columnPitchBox_->value(),
                        rowPitchBox_->value()};
    const auto column = [](const QComboBox* box) {
        return static_cast<std::size_t>(box->currentData().toUInt());
    };
    // By position as well: name, company, department, honorific, all of one type.
    settings_.piece.columns = {column(nameColumnBox_), column(companyColumnBox_),
                               column(departmentColumnBox_), column(honorificColumnBox_)};
    settings_.piece.honorific = static_cast<Honorific>(honorificBox_->currentData().toInt());
    settings_.piece.todayAddress = todayAddressBox_->isChecked();
    // The check box asks for paper without code boxes and the option says that they are printed,
    // so the value is turned round here and in showSettings.
    settings_.options.printedCodeBoxes = !plainPaperBox_->isChecked();
    settings_.options.numbers = sidewaysBox_->isChecked()
                                    ? zipsearch::print::VerticalNumbers::kSideways
                                    : zipsearch::print::VerticalNumbers::kKanji;
    settings_.options.offsetX = offsetXBox_->value();
    settings_.options.offsetY = offsetYBox_->value();
    settings_.records = static_cast<PrintSettings::Records>(recordsBox_->currentIndex());
    settings_.first = firstBox_->value();
    settings_.last = lastBox_->value();
    settings_.undecidedToo = undecidedTooBox_->isChecked();
    rememberPrinting(listPath_, settings_);
    chooseRecords();
}

// The records to print, and the preview and buttons for them.
void PrintDialog::chooseRecords() {
    PrintRecords records = printRecords(document_, settings_, selected_, shown_);
    printed_ = std::move(records.printed);
    leftOut_ = std::move(records.leftOut);
    // Only writing all the records tells which do not fit, so what the last print or export found
    // no longer holds once the settings change.
    cramped_.clear();
    const Layout paper = settings_.paper();
    customSheet_->setVisible(settings_.layout == QLatin1String(kCustom));
    const bool range = settings_.records == PrintSettings::Records::kRange;
    firstBox_->setEnabled(range);
    lastBox_->setEnabled(range);
    const std::size_t perPage = paper.piecesPerPage();
    // The labels a sheet holds bound the first one; a card has one.
    showing_ = true;
    firstLabelBox_->setRange(1, static_cast<int>(perPage));
    firstLabelBox_->setEnabled(!paper.card);
    showing_ = false;
    // The box counts labels from 1 and the settings from 0, so the fifth label is 4. It is read
    // after setRange, when it lies within the sheet.
    settings_.firstLabel = static_cast<std::size_t>(firstLabelBox_->value() - 1);
    const bool fits = zipsearch::print::fitsPaper(paper);
    // Labels skipped on the first sheet take up places too. With 12 to a sheet, firstLabel 4 and
    // 21 records, 25 places are taken, and (25 + 11) / 12 makes 3 pages. With no records the count
    // is 0, or the skipped labels alone would make a page.
    const std::size_t placed = printed_.empty() ? 0 : settings_.firstLabel + printed_.size();
    // The callback reads settings_ and printed_ when the preview paints, not now. Setting the
    // pages again is what drops the image drawn from the earlier ones; it also returns to the
    // first page.
    preview_->setPages(fits ? (placed + perPage - 1) / perPage : 0,
                       QSizeF(paper.paperWidth, paper.paperHeight),
                       [this](QPainter& painter, std::size_t page) { paintPage(painter, page); });
    printButton_->setEnabled(fits && !printed_.empty());
    pdfButton_->setEnabled(fits && !printed_.empty());
    showSummary();
}

// Called by chooseRecords with cramped_ empty and by writeTo with it filled, so the rows that do
// not fit are named only after a print or an export, until the next change.
void PrintDialog::showSummary() {
    QString summary;
    if (!zipsearch::print::fitsPaper(settings_.paper())) {
        summary =
            QStringLiteral("ラベルが用紙に収まらないか、重なっています。寸法を確かめてください。");
    } else {
        summary = QStringLiteral("%1件を印刷します。").arg(printed_.size());
        if (!leftOut_.empty()) {
            summary += QStringLiteral("%1件は郵便番号が決定していないため印刷しません。")
                           .arg(leftOut_.size());
        }
        if (!cramped_.empty()) {
            QStringList lines;
            for (const std::size_t record : cramped_) {
                // Rows are named by the line kept with the record, not by its index in the list.
                lines << QString::number(document_.records()->records()[record].line);
            }
            summary += QStringLiteral("%1件は最小の文字でも枠に収まりません (行 %2)。")
                           .arg(cramped_.size())
                           .arg(lines.join(QStringLiteral(", ")));
        }
    }
    summaryLabel_->setText(summary);
    leftOutButton_->setEnabled(!leftOut_.empty());
}

QString PrintDialog::leftOutText() const {
    // The :: is needed: without it the name would find this method, which hides the free function
    // and takes no arguments.
    return ::leftOutText(document_, leftOut_);
}

// The records left out, and the choice to print them anyway.
void PrintDialog::showLeftOut() {
    QMessageBox box(
        QMessageBox::Information, QStringLiteral("印刷しない行"),
        QStringLiteral("%1件は郵便番号が決定していないため印刷しません。").arg(leftOut_.size()),
        QMessageBox::Close, this);
    box.setDetailedText(leftOutText());
    QPushButton* anyway =
        box.addButton(QStringLiteral("これらも印刷する"), QMessageBox::AcceptRole);
    box.exec();
    if (box.clickedButton() == anyway) {
        // Checking the box is enough: its toggled signal runs settingsChanged, which remembers the
        // choice and chooses the records again.
        undecidedTooBox_->setChecked(true);
    }
}

// Builds the piece afresh from the current settings at each call, so a changed column or honorific
// needs nothing more than a new painting.
zipsearch::engine::MailPiece PrintDialog::pieceOf(std::size_t record) const {
    return zipsearch::engine::mailPiece(document_, record, settings_.piece);
}

void PrintDialog::paintPage(QPainter& painter, std::size_t page) const {
    const Layout paper = settings_.paper();
    const std::size_t perPage = paper.piecesPerPage();
    // The labels' edges, on the screen only.
    if (!paper.card) {
        // Dots per millimetre, from the inch of 25.4 mm: at 254 dpi the unit is 10 and a label 70
        // mm wide is drawn 700 dots wide. The preview sets its image's resolution to suit.
        const double unit = painter.device()->logicalDpiX() / 25.4;
        // A pen of width 0 is cosmetic in Qt: it stays one pixel wide at any scale.
        painter.setPen(QPen(QColor(200, 200, 200), 0));
        for (std::size_t slot = 0; slot < perPage; ++slot) {
            const zipsearch::print::Rectangle area = zipsearch::print::pieceArea(paper, slot);
            painter.drawRect(
                QRectF(area.x * unit, area.y * unit, area.width * unit, area.height * unit));
        }
    }
    zipsearch::print::PiecePainter pieces(painter, paper, settings_.options);
    // Labels are counted from the first sheet's first label, used or not.
    const std::size_t first = page * perPage;
    const std::size_t end = std::min(first + perPage, settings_.firstLabel + printed_.size());
    // With 12 to a sheet, firstLabel 4 and 21 records, page 0 runs from label 4 to 11 and puts
    // printed_[0] in slot 4; page 2 has only label 24, which is printed_[20] in slot 0.
    for (std::size_t label = std::max(first, settings_.firstLabel); label < end; ++label) {
        pieces.paint(pieceOf(printed_[label - settings_.firstLabel]), label - first);
    }
}

// Writes the chosen records, in order, to a printer or a PDF alike. The result is that of finish
// alone: records that do not fit are reported in the summary but do not make it false, so
// exportPdf still saves the file.
bool PrintDialog::writeTo(QPagedPaintDevice& device) {
    // A long list takes a few seconds.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Override cursors stack, so the one set above needs exactly one restore. The guard does it on
    // every way out, an exception included.
    const auto restoreCursor = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    zipsearch::print::PieceSheets sheets(device, settings_.paper(), settings_.options,
                                         settings_.firstLabel);
    cramped_.clear();
    for (const std::size_t record : printed_) {
        // A record that does not fit is only noted; the loop goes on with the rest.
        if (!sheets.add(pieceOf(record)).fits) {
            cramped_.push_back(record);
        }
    }
    showSummary();
    return sheets.finish();
}

// Only the last suffix is dropped: members.east.csv with a paper named naga3 gives
// members.east-naga3.pdf in the list's own folder.
QString PrintDialog::suggestedPdfPath() const {
    const QFileInfo list(listPath_);
    return list.dir().filePath(list.completeBaseName() + QStringLiteral("-") +
                               QString::fromStdString(settings_.paper().name) +
                               QStringLiteral(".pdf"));
}

bool PrintDialog::exportPdf(const QString& path) {
    // QSaveFile writes beside the target and puts the result in its place at commit, so a failed
    // export leaves an existing file as it was.
    QSaveFile file(path);
    bool written = file.open(QIODevice::WriteOnly);
    if (written) {
        // The writer lives only in this block, so that it is gone before commit and nothing more
        // is written to the file.
        QPdfWriter pdf(&file);
        pdf.setCreator(QStringLiteral("zipsearch-list"));
        pdf.setTitle(QFileInfo(listPath_).fileName());
        pdf.setResolution(zipsearch::print::kPdfDotsPerInch);
        written = writeTo(pdf);
    }
    // After a failed write commit is not reached, and the file object discards what it holds when
    // it is destroyed.
    if (!written || !file.commit()) {
        QMessageBox::warning(this, QStringLiteral("PDFに書き出す"),
                             QStringLiteral("%1 に書き出せませんでした: %2")
                                 .arg(QDir::toNativeSeparators(path), file.errorString()));
        return false;
    }
    return true;
}

void PrintDialog::exportClicked() {
    const QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("PDFに書き出す"), suggestedPdfPath(), QStringLiteral("PDF (*.pdf)"));
    // An empty path means that the user cancelled. The result of exportPdf is not needed here, as
    // it reports a failure itself.
    if (!path.isEmpty()) {
        exportPdf(path);
    }
}

void PrintDialog::printClicked() {
    QPrinter printer(QPrinter::HighResolution);
    // Puts the painter's origin at the paper's corner instead of the printable area's, as the
    // layouts measure from the paper's edges.
    printer.setFullPage(true);
    printer.setDocName(QFileInfo(listPath_).fileName());
    // Set before the print dialog is made, so that it opens with the paper of the chosen layout.
    zipsearch::print::setUpPaper(printer, settings_.paper());
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted) {
        writeTo(printer);
    }
}
