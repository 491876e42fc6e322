#include "list_window/list_window.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QUndoStack>
#include <QVBoxLayout>

#include "list_window/data_description.h"
#include "list_window/layout_bar.h"
#include "list_window/line_box.h"
#include "list_window/list_edits.h"
#include "list_window/list_files.h"
#include "list_window/list_model.h"
#include "list_window/list_table.h"
#include "list_window/print_dialog.h"
#include "list_window/remembered_layouts.h"
#include "list_window/status_tabs.h"

using zipsearch::engine::ListDocument;
using zipsearch::engine::ListLayout;

namespace {

const QString kProgramName = QStringLiteral("郵便番号一覧");

}  // namespace

ListWindow::ListWindow(std::string dataDirectory, QWidget* parent)
    : QMainWindow(parent),
      dataDirectory_(std::move(dataDirectory)),
      model_(new ListModel(this)),
      undoStack_(new QUndoStack(this)),
      countsTimer_(new QTimer(this)),
      matcher_(new ListMatcher(dataDirectory_, *model_, this)),
      edits_(new ListEdits(*model_, *matcher_, *undoStack_, this)) {
    lineBox_ = new LineBox(*matcher_, this);
    createActions();
    createMenus();

    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(lineBox_);
    splitter->addWidget(createListBox());
    splitter->setStretchFactor(1, 3);
    splitter->setSizes({190, 510});
    setCentralWidget(splitter);
    createStatusBar();
    setAcceptDrops(true);
    resize(1000, 700);
    updateTitle();
    setMatchingShown(false);

    connect(lineBox_, &LineBox::answered, this, &ListWindow::lineAnswered);
    connect(lineBox_, &LineBox::told, this,
            [this](const QString& message) { statusBar()->showMessage(message, 5000); });
    connect(layoutBar_, &LayoutBar::layoutChosen, this, &ListWindow::layoutChosen);
    connect(layoutBar_, &LayoutBar::told, this,
            [this](const QString& message) { statusBar()->showMessage(message, 5000); });
    connect(matcher_, &ListMatcher::listRead, this, &ListWindow::listRead);
    connect(matcher_, &ListMatcher::progressed, this, &ListWindow::matchingProgressed);
    connect(matcher_, &ListMatcher::listMatched, this, &ListWindow::matchingDone);
    connect(matcher_, &ListMatcher::matchingFailed, this, &ListWindow::matchingFailed);
    connect(edits_, &ListEdits::refused, this,
            [this](const QString& message) { QMessageBox::warning(this, kProgramName, message); });
    connect(edits_, &ListEdits::told, this,
            [this](const QString& message) { statusBar()->showMessage(message, 5000); });
    // While a list is matched, its counts are shown a few times a second,
    // not after every batch.
    countsTimer_->setSingleShot(true);
    countsTimer_->setInterval(200);
    connect(countsTimer_, &QTimer::timeout, this, &ListWindow::showCounts);
    connect(model_, &ListModel::countsChanged, this, [this] {
        if (!model_->matching()) {
            showCounts();
        } else if (!countsTimer_->isActive()) {
            countsTimer_->start();
        }
    });
    connect(undoStack_, &QUndoStack::indexChanged, this, &ListWindow::markModified);
}

ListWindow::~ListWindow() {
    // The children outlive this window's own part: none of their last
    // signals (a tab bar emptied, an undo stack cleared) may reach it.
    for (QObject* child : findChildren<QObject*>()) {
        disconnect(child, nullptr, this, nullptr);
    }
}

void ListWindow::createActions() {
    openAction_ = new QAction(QStringLiteral("開く(&O)..."), this);
    openAction_->setShortcut(QKeySequence::Open);
    connect(openAction_, &QAction::triggered, this, &ListWindow::open);

    saveAction_ = new QAction(QStringLiteral("郵便番号付きで保存(&S)..."), this);
    saveAction_->setShortcut(QKeySequence::Save);
    connect(saveAction_, &QAction::triggered, this, &ListWindow::save);

    printAction_ = new QAction(QStringLiteral("印刷(&P)..."), this);
    printAction_->setShortcut(QKeySequence::Print);
    printAction_->setToolTip(
        QStringLiteral("郵便番号の決定した住所を宛名ラベル・はがき・封筒に印刷します"));
    connect(printAction_, &QAction::triggered, this, &ListWindow::printList);

    quitAction_ = new QAction(QStringLiteral("終了(&Q)"), this);
    quitAction_->setShortcut(QKeySequence::Quit);
    connect(quitAction_, &QAction::triggered, this, &QWidget::close);

    undoAction_ = undoStack_->createUndoAction(this, QStringLiteral("元に戻す"));
    undoAction_->setShortcut(QKeySequence::Undo);
    redoAction_ = undoStack_->createRedoAction(this, QStringLiteral("やり直す"));
    redoAction_->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    // After the stack's own connections: nothing is undone while the list is
    // matched, whose matches the commands would mix with.
    connect(undoStack_, &QUndoStack::canUndoChanged, this, &ListWindow::updateUndoActions);
    connect(undoStack_, &QUndoStack::canRedoChanged, this, &ListWindow::updateUndoActions);

    copyCodeAction_ = new QAction(QStringLiteral("1行の郵便番号をコピー(&C)"), this);
    copyCodeAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    connect(copyCodeAction_, &QAction::triggered, this, [this] { lineBox_->copyCode(); });

    takeFoundCodeAction_ = new QAction(QStringLiteral("見つかった郵便番号にする(&F)"), this);
    takeFoundCodeAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
    connect(takeFoundCodeAction_, &QAction::triggered, this,
            [this] { edits_->takeFoundCodes(table_->chosenRecords()); });

    takeRevisedAddressAction_ = new QAction(QStringLiteral("見つかった住所にする(&U)"), this);
    takeRevisedAddressAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_U));
    takeRevisedAddressAction_->setToolTip(
        QStringLiteral("旧地名の行を今日の住所に、要確認の行を読み取った住所に書き換えます"));
    connect(takeRevisedAddressAction_, &QAction::triggered, this,
            [this] { edits_->takeRevisedAddresses(table_->chosenRecords()); });

    copyBarcodesAction_ =
        new QAction(QStringLiteral("カスタマバーコードのデータをコピー(&B)"), this);
    copyBarcodesAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B));
    copyBarcodesAction_->setToolTip(
        QStringLiteral("選んだ行のカスタマバーコードのデータを1行に1件ずつコピーします"));
    connect(copyBarcodesAction_, &QAction::triggered, this, &ListWindow::copyBarcodes);

    barcodeColumnAction_ = new QAction(QStringLiteral("カスタマバーコード(&B)"), this);
    barcodeColumnAction_->setCheckable(true);
    connect(barcodeColumnAction_, &QAction::triggered, this, &ListWindow::addedColumnsChosen);
    partsColumnsAction_ =
        new QAction(QStringLiteral("都道府県・市区町村・町域・番地以降(&P)"), this);
    partsColumnsAction_->setCheckable(true);
    connect(partsColumnsAction_, &QAction::triggered, this, &ListWindow::addedColumnsChosen);

    rematchAction_ = new QAction(QStringLiteral("一覧を照合し直す(&R)"), this);
    rematchAction_->setShortcut(QKeySequence::Refresh);
    connect(rematchAction_, &QAction::triggered, this, &ListWindow::rematchList);

    cancelAction_ = new QAction(QStringLiteral("照合を中止(&A)"), this);
    cancelAction_->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(cancelAction_, &QAction::triggered, this, &ListWindow::cancelMatching);

    focusLineAction_ = new QAction(QStringLiteral("住所1行へ(&L)"), this);
    focusLineAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    connect(focusLineAction_, &QAction::triggered, this, [this] { lineBox_->focusLine(); });

    focusTableAction_ = new QAction(QStringLiteral("一覧の表へ(&T)"), this);
    focusTableAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    connect(focusTableAction_, &QAction::triggered, this, [this] { table_->focusTable(); });
}

void ListWindow::createMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
    file->addAction(openAction_);
    file->addAction(saveAction_);
    file->addAction(printAction_);
    file->addSeparator();
    file->addAction(quitAction_);

    QMenu* edit = menuBar()->addMenu(QStringLiteral("編集(&E)"));
    edit->addAction(undoAction_);
    edit->addAction(redoAction_);
    edit->addSeparator();
    edit->addAction(takeFoundCodeAction_);
    edit->addAction(takeRevisedAddressAction_);
    edit->addAction(copyCodeAction_);
    edit->addAction(copyBarcodesAction_);

    QMenu* list = menuBar()->addMenu(QStringLiteral("照合(&M)"));
    list->addAction(rematchAction_);
    list->addAction(cancelAction_);

    QMenu* view = menuBar()->addMenu(QStringLiteral("表示(&V)"));
    view->addAction(focusLineAction_);
    view->addAction(focusTableAction_);
    view->addSeparator();
    QMenu* columns = view->addMenu(QStringLiteral("列を追加(&A)"));
    columns->addAction(barcodeColumnAction_);
    columns->addAction(partsColumnsAction_);
    view->addSeparator();
    for (int tab = 0; tab < static_cast<int>(kStatusTabs.size()); ++tab) {
        QAction* action = view->addAction(kStatusTabs[static_cast<std::size_t>(tab)].name() +
                                          QStringLiteral("を表示"));
        action->setShortcut(QKeySequence(Qt::CTRL | (Qt::Key_1 + tab)));
        connect(action, &QAction::triggered, this, [this, tab] { table_->showTab(tab); });
    }
}

QWidget* ListWindow::createListBox() {
    auto* box = new QWidget(this);
    layoutBar_ = new LayoutBar(box);
    layoutBar_->setEnabled(false);
    table_ = new ListTable(*model_, box);
    table_->addRecordActions(
        {takeFoundCodeAction_, takeRevisedAddressAction_, copyBarcodesAction_});
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(layoutBar_);
    layout->addWidget(table_, 1);
    return box;
}

void ListWindow::createStatusBar() {
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("progress"));
    progress_->setAccessibleName(QStringLiteral("照合の進み具合"));
    progress_->setMaximumWidth(240);
    cancelButton_ = new QPushButton(QStringLiteral("中止"), this);
    cancelButton_->setObjectName(QStringLiteral("cancelButton"));
    cancelButton_->setAccessibleName(QStringLiteral("照合を中止"));
    dataLabel_ = new QLabel(dataDescription(dataDirectory_), this);
    dataLabel_->setObjectName(QStringLiteral("dataLabel"));
    dataLabel_->setAccessibleName(QStringLiteral("郵便番号データ"));
    statusBar()->addPermanentWidget(progress_);
    statusBar()->addPermanentWidget(cancelButton_);
    statusBar()->addPermanentWidget(dataLabel_);
    connect(cancelButton_, &QPushButton::clicked, this, &ListWindow::cancelMatching);
}

bool ListWindow::openList(const QString& path) {
    if (!maybeSave()) {
        return false;
    }
    const QFileInfo file(path);
    if (file.isDir()) {
        QMessageBox::warning(this, kProgramName, QStringLiteral("%1 はフォルダーです。").arg(path));
        return false;
    }
    if (QFile probe(path); !probe.open(QIODevice::ReadOnly)) {
        QMessageBox::warning(this, kProgramName,
                             QStringLiteral("%1 を開けません: %2").arg(path, probe.errorString()));
        return false;
    }
    const QString absolutePath = file.absoluteFilePath();
    matcher_->open(absolutePath, rememberedLayout(absolutePath));
    progress_->setRange(0, 0);
    setMatchingShown(true);
    statusBar()->showMessage(QStringLiteral("%1 を読んでいます...").arg(file.fileName()));
    return true;
}

void ListWindow::listRead(const QString& path) {
    path_ = path;
    undoStack_->clear();
    modified_ = false;
    // A new list is shown whole, whichever records the last one showed.
    table_->showTab(0);
    progress_->setRange(0, static_cast<int>(model_->document()->size()));
    progress_->setValue(0);
    layoutBar_->showLayout(*model_->document());
    // The columns a user added to this list before, or those it was saved with.
    if (const std::optional<zipsearch::engine::AddedColumns> added = rememberedColumns(path)) {
        model_->setAddedColumns(*added);
    }
    showAddedColumns();
    table_->fitColumns();
    setMatchingShown(true);
    updateTitle();
    statusBar()->showMessage(QStringLiteral("照合しています..."));
}

void ListWindow::addedColumnsChosen() {
    if (!model_->document()) {
        return;
    }
    const zipsearch::engine::AddedColumns added{barcodeColumnAction_->isChecked(),
                                                partsColumnsAction_->isChecked()};
    model_->setAddedColumns(added);
    rememberColumns(path_, added);
}

void ListWindow::showAddedColumns() {
    const zipsearch::engine::AddedColumns& added = model_->document()->addedColumns();
    barcodeColumnAction_->setChecked(added.barcode);
    partsColumnsAction_->setChecked(added.parts);
}

// Only a list matched whole is printed: its codes are all known.
void ListWindow::printList() {
    const ListDocument* document = model_->document();
    if (document == nullptr || model_->matching() || !document->matchedWhole()) {
        return;
    }
    PrintDialog dialog(*document, path_, table_->chosenRecords(), table_->shownRecords(), this);
    dialog.exec();
}

void ListWindow::copyBarcodes() {
    const ListDocument* document = model_->document();
    if (document == nullptr) {
        return;
    }
    QStringList lines;
    int without = 0;
    for (const std::size_t record : table_->chosenRecords()) {
        const zipsearch::engine::RecordMatch* match = document->match(record);
        if (match == nullptr || document->isBlank(record)) {
            continue;
        }
        const std::string data =
            zipsearch::engine::recordBarcode(*match, document->chosenCode(record)).data;
        without += data.empty();
        if (!data.empty()) {
            lines << QString::fromStdString(data);
        }
    }
    if (lines.isEmpty()) {
        statusBar()->showMessage(QStringLiteral("選んだ行にカスタマバーコードはありません"), 5000);
        return;
    }
    QGuiApplication::clipboard()->setText(lines.join(u'\n') + u'\n');
    const QString copied =
        QStringLiteral("%1件のカスタマバーコードのデータをコピーしました").arg(lines.size());
    statusBar()->showMessage(
        without == 0
            ? copied
            : copied +
                  QStringLiteral("（%1件は郵便番号が決定していないなどでバーコードがありません）")
                      .arg(without),
        5000);
}

void ListWindow::open() {
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("住所の一覧を開く"), QFileInfo(path_).absolutePath(),
        QStringLiteral("CSV (*.csv *.CSV *.txt);;すべてのファイル (*)"));
    if (!path.isEmpty()) {
        openList(path);
    }
}

QString ListWindow::suggestedSavePath() const {
    const QFileInfo list(path_);
    return list.dir().filePath(list.completeBaseName() + QStringLiteral("-郵便番号.csv"));
}

void ListWindow::save() {
    if (!model_->document() || !model_->document()->matchedWhole()) {
        return;
    }
    QFileDialog dialog(this, QStringLiteral("郵便番号付きで保存"));
    dialog.setObjectName(QStringLiteral("saveDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilter(QStringLiteral("CSV (*.csv)"));
    dialog.selectFile(suggestedSavePath());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return;
    }
    const QString path = QFileInfo(dialog.selectedFiles().front()).absoluteFilePath();
    if (QFileInfo::exists(path)) {
        const QString question = path == path_
                                     ? QStringLiteral(
                                           "開いている一覧 %1 を郵便番号付きの一覧で置き換えます。"
                                           "元の一覧は残りません。よろしいですか?")
                                           .arg(QFileInfo(path).fileName())
                                     : QStringLiteral("%1 はすでにあります。置き換えますか?")
                                           .arg(QFileInfo(path).fileName());
        if (QMessageBox::question(this, kProgramName, question, QMessageBox::Yes | QMessageBox::No,
                                  QMessageBox::No) != QMessageBox::Yes) {
            return;
        }
    }
    saveTo(path);
}

bool ListWindow::saveTo(const QString& path) {
    if (const std::optional<QString> failure = writeListFile(path, model_->document()->written())) {
        QMessageBox::warning(
            this, kProgramName,
            QStringLiteral(
                "%1 に保存できませんでした: %2\n一覧と変更はこのウィンドウに残っています。")
                .arg(path, *failure));
        return false;
    }
    modified_ = false;
    undoStack_->setClean();
    updateTitle();
    statusBar()->showMessage(QStringLiteral("保存しました: %1").arg(path), 10000);
    return true;
}

bool ListWindow::maybeSave() {
    if (!modified_) {
        return true;
    }
    const QMessageBox::StandardButton answer = QMessageBox::warning(
        this, kProgramName,
        QStringLiteral("%1 に手で加えた変更が保存されていません。保存しますか?")
            .arg(QFileInfo(path_).fileName()),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    switch (answer) {
        case QMessageBox::Save:
            save();
            return !modified_;
        case QMessageBox::Discard:
            return true;
        default:
            return false;
    }
}

void ListWindow::closeEvent(QCloseEvent* event) {
    if (maybeSave()) {
        event->accept();
    } else {
        event->ignore();
    }
}

void ListWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls() && event->mimeData()->urls().front().isLocalFile()) {
        event->acceptProposedAction();
    }
}

void ListWindow::dropEvent(QDropEvent* event) {
    const QString path = event->mimeData()->urls().front().toLocalFile();
    event->acceptProposedAction();
    // Opened once the drop is over, so that a question (unsaved changes)
    // does not hold up the program the list came from.
    QTimer::singleShot(0, this, [this, path] { openList(path); });
}

void ListWindow::updateTitle() {
    setWindowTitle(
        path_.isEmpty()
            ? kProgramName
            : QStringLiteral("%1[*] — %2").arg(QFileInfo(path_).fileName(), kProgramName));
    setWindowModified(modified_);
}

void ListWindow::markModified() {
    modified_ = modified_ || !undoStack_->isClean();
    if (undoStack_->isClean() && undoStack_->count() > 0) {
        modified_ = false;
    }
    updateTitle();
}

void ListWindow::layoutChosen(const ListLayout& layout) {
    rememberLayout(path_, layout);
    model_->setLayout(layout);
    layoutBar_->showLayout(*model_->document());
    table_->fitColumns();
    startMatching();
}

void ListWindow::startMatching() {
    // The matches the undo history holds are replaced: the user's changes
    // stay in the list and are matched again with it.
    undoStack_->clear();
    matcher_->matchAgain();
    progress_->setRange(0, static_cast<int>(model_->document()->size()));
    progress_->setValue(0);
    setMatchingShown(true);
    statusBar()->showMessage(QStringLiteral("照合しています..."));
}

void ListWindow::matchingProgressed() {
    progress_->setValue(static_cast<int>(matcher_->matched()));
    if (!matcher_->matching()) {
        setMatchingShown(false);
    }
    edits_->takePending();
}

void ListWindow::matchingDone() {
    showCounts();
    const zipsearch::engine::ListCounts counts = model_->document()->counts();
    statusBar()->showMessage(QStringLiteral("%1件を照合しました（%2で読みました）")
                                 .arg(counts.records)
                                 .arg(encodingName(model_->document()->encoding())),
                             10000);
    emit listMatched();
}

void ListWindow::matchingFailed(const QString& message) {
    setMatchingShown(false);
    edits_->takePending();
    statusBar()->clearMessage();
    QMessageBox::warning(this, kProgramName, message);
}

void ListWindow::cancelMatching() {
    if (!matcher_->matching()) {
        return;
    }
    matcher_->stop();
    setMatchingShown(false);
    edits_->takePending();
    statusBar()->showMessage(
        QStringLiteral("照合を中止しました（%1件中%2件まで）。照合し直すには F5 を押してください")
            .arg(progress_->maximum())
            .arg(progress_->value()));
}

void ListWindow::rematchList() {
    if (model_->document() != nullptr) {
        model_->setLayout(model_->document()->layout());
        startMatching();
    }
}

void ListWindow::setMatchingShown(bool matching) {
    progress_->setVisible(matching);
    cancelButton_->setVisible(matching);
    cancelAction_->setEnabled(matching);
    const bool open = model_->document() != nullptr;
    saveAction_->setEnabled(open && !matching && model_->document()->matchedWhole());
    printAction_->setEnabled(saveAction_->isEnabled());
    rematchAction_->setEnabled(open && !matching);
    updateUndoActions();
    layoutBar_->setEnabled(open);
}

void ListWindow::showCounts() {
    table_->showCounts(model_->document() != nullptr ? model_->document()->counts()
                                                     : zipsearch::engine::ListCounts{});
}

void ListWindow::updateUndoActions() {
    const bool matching = model_->matching();
    undoAction_->setEnabled(!matching && undoStack_->canUndo());
    redoAction_->setEnabled(!matching && undoStack_->canRedo());
}
