#include "list_window/list_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>
#include <QUndoStack>
#include <QVBoxLayout>
#include <set>
#include <unordered_map>
#include <variant>

#include "engine/data_folder.h"
#include "engine/list_layout_guess.h"
#include "list_window/candidate_delegate.h"
#include "list_window/list_commands.h"
#include "list_window/list_files.h"
#include "list_window/list_model.h"
#include "list_window/remembered_layouts.h"
#include "list_window/status_filter.h"

using zipsearch::Encoding;
using zipsearch::engine::AddressStatus;
using zipsearch::engine::ListDocument;
using zipsearch::engine::ListLayout;
using zipsearch::engine::ListRecords;
using zipsearch::engine::RecordMatch;

namespace {

const QString kProgramName = QStringLiteral("郵便番号一覧");

// Records matched between two reports to the window: few enough that the
// table fills as it goes, many enough that reports cost nothing.
constexpr std::size_t kRecordsPerReport = 4096;

// A failure under a query, kept as the window shows it.
class FailureText : public zipsearch::engine::FailureSink {
public:
    void failed(const zipsearch::Failure& failure) override {
        text = QStringLiteral("郵便番号データを読めません: ") +
               QString::fromUtf8(zipsearch::toUtf8(failure.description()));
    }
    QString text;
};

QString encodingName(Encoding encoding) {
    return encoding == Encoding::kCp932 ? QStringLiteral("Shift_JIS (CP932)")
                                        : QStringLiteral("UTF-8");
}

}  // namespace

ListWindow::ListWindow(std::string dataDirectory, QWidget* parent)
    : QMainWindow(parent),
      dataDirectory_(std::move(dataDirectory)),
      model_(new ListModel(this)),
      filter_(new StatusFilter(this)),
      undoStack_(new QUndoStack(this)),
      countsTimer_(new QTimer(this)),
      listThread_(std::make_unique<EngineThread>(dataDirectory_)),
      lineThread_(std::make_unique<EngineThread>(dataDirectory_)) {
    filter_->setSourceModel(model_);
    createActions();
    createMenus();

    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(createLineBox());
    splitter->addWidget(createListBox());
    splitter->setStretchFactor(1, 3);
    splitter->setSizes({150, 550});
    setCentralWidget(splitter);
    createStatusBar();
    describeForScreenReaders();
    setAcceptDrops(true);
    resize(1000, 700);
    updateTitle();
    setMatchingShown(false);

    connect(model_, &ListModel::fieldEdited, this, &ListWindow::fieldEdited);
    connect(model_, &ListModel::codeChosen, this, &ListWindow::codeChosen);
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
    connect(copyCodeAction_, &QAction::triggered, this, &ListWindow::copyLineCode);

    takeFoundCodeAction_ = new QAction(QStringLiteral("見つかった郵便番号にする(&F)"), this);
    takeFoundCodeAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
    connect(takeFoundCodeAction_, &QAction::triggered, this, &ListWindow::takeFoundCodes);

    rematchAction_ = new QAction(QStringLiteral("一覧を照合し直す(&R)"), this);
    rematchAction_->setShortcut(QKeySequence::Refresh);
    connect(rematchAction_, &QAction::triggered, this, &ListWindow::rematchList);

    cancelAction_ = new QAction(QStringLiteral("照合を中止(&A)"), this);
    cancelAction_->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(cancelAction_, &QAction::triggered, this, &ListWindow::cancelMatching);

    focusLineAction_ = new QAction(QStringLiteral("住所1行へ(&L)"), this);
    focusLineAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    connect(focusLineAction_, &QAction::triggered, this, [this] { lineEdit_->setFocus(); });

    focusTableAction_ = new QAction(QStringLiteral("一覧の表へ(&T)"), this);
    focusTableAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    connect(focusTableAction_, &QAction::triggered, this, [this] { table_->setFocus(); });
}

void ListWindow::createMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
    file->addAction(openAction_);
    file->addAction(saveAction_);
    file->addSeparator();
    file->addAction(quitAction_);

    QMenu* edit = menuBar()->addMenu(QStringLiteral("編集(&E)"));
    edit->addAction(undoAction_);
    edit->addAction(redoAction_);
    edit->addSeparator();
    edit->addAction(takeFoundCodeAction_);
    edit->addAction(copyCodeAction_);

    QMenu* list = menuBar()->addMenu(QStringLiteral("照合(&M)"));
    list->addAction(rematchAction_);
    list->addAction(cancelAction_);

    QMenu* view = menuBar()->addMenu(QStringLiteral("表示(&V)"));
    view->addAction(focusLineAction_);
    view->addAction(focusTableAction_);
    view->addSeparator();
    const QStringList shown = {QStringLiteral("すべて"),    QStringLiteral("決定"),
                               QStringLiteral("複数候補"),  QStringLiteral("市区町村のみ"),
                               QStringLiteral("該当なし"),  QStringLiteral("郵便番号相違"),
                               QStringLiteral("手動で変更")};
    for (int tab = 0; tab < shown.size(); ++tab) {
        QAction* action = view->addAction(shown[tab] + QStringLiteral("を表示"));
        action->setShortcut(QKeySequence(Qt::CTRL | (Qt::Key_1 + tab)));
        connect(action, &QAction::triggered, this,
                [this, tab] { filterTabs_->setCurrentIndex(tab); });
    }
}

QWidget* ListWindow::createLineBox() {
    auto* box = new QWidget(this);
    lineEdit_ = new QLineEdit(box);
    lineEdit_->setObjectName(QStringLiteral("lineEdit"));
    lineEdit_->setPlaceholderText(
        QStringLiteral("住所を1行で入力または貼り付け（例: 長野市箱清水1-2-3）"));
    lineEdit_->setClearButtonEnabled(true);
    copyButton_ = new QPushButton(QStringLiteral("郵便番号をコピー"), box);
    copyButton_->setObjectName(QStringLiteral("copyButton"));
    lineCandidates_ = new QTreeWidget(box);
    lineCandidates_->setObjectName(QStringLiteral("lineCandidates"));
    lineCandidates_->setRootIsDecorated(false);
    lineCandidates_->setHeaderLabels({QStringLiteral("郵便番号"), QStringLiteral("住所"),
                                      QStringLiteral("状態"), QStringLiteral("地名以外の部分")});
    lineCandidates_->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    lineCandidates_->header()->setStretchLastSection(false);

    auto* label = new QLabel(QStringLiteral("住所1行(&J):"), box);
    label->setBuddy(lineEdit_);
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(lineEdit_, 1);
    row->addWidget(copyButton_);
    auto* layout = new QVBoxLayout(box);
    layout->addLayout(row);
    layout->addWidget(lineCandidates_);

    connect(lineEdit_, &QLineEdit::textChanged, this, &ListWindow::lineChanged);
    connect(lineEdit_, &QLineEdit::returnPressed, this, &ListWindow::copyLineCode);
    connect(copyButton_, &QPushButton::clicked, this, &ListWindow::copyLineCode);
    connect(lineCandidates_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        QGuiApplication::clipboard()->setText(item->text(0));
        statusBar()->showMessage(QStringLiteral("%1 をコピーしました").arg(item->text(0)), 5000);
    });
    return box;
}

QWidget* ListWindow::createListBox() {
    auto* box = new QWidget(this);
    encodingBox_ = new QComboBox(box);
    encodingBox_->setObjectName(QStringLiteral("encodingBox"));
    encodingBox_->addItem(QStringLiteral("自動"), static_cast<int>(Encoding::kDetect));
    encodingBox_->addItem(encodingName(Encoding::kCp932), static_cast<int>(Encoding::kCp932));
    encodingBox_->addItem(encodingName(Encoding::kUtf8), static_cast<int>(Encoding::kUtf8));
    headerBox_ = new QCheckBox(QStringLiteral("1行目は見出し(&H)"), box);
    headerBox_->setObjectName(QStringLiteral("headerBox"));
    addressColumnsButton_ = new QPushButton(box);
    addressColumnsButton_->setObjectName(QStringLiteral("addressColumnsButton"));
    addressColumnsButton_->setMenu(new QMenu(addressColumnsButton_));
    codeColumnBox_ = new QComboBox(box);
    codeColumnBox_->setObjectName(QStringLiteral("codeColumnBox"));
    // The boxes' texts name the list's own columns and encoding: each box
    // is as wide as they need.
    encodingBox_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    codeColumnBox_->setSizeAdjustPolicy(QComboBox::AdjustToContents);

    auto* encodingLabel = new QLabel(QStringLiteral("文字コード(&K):"), box);
    encodingLabel->setBuddy(encodingBox_);
    auto* addressLabel = new QLabel(QStringLiteral("住所の列(&D):"), box);
    addressLabel->setBuddy(addressColumnsButton_);
    auto* codeLabel = new QLabel(QStringLiteral("郵便番号の列(&P):"), box);
    codeLabel->setBuddy(codeColumnBox_);
    auto* choices = new QHBoxLayout;
    choices->addWidget(encodingLabel);
    choices->addWidget(encodingBox_);
    choices->addWidget(headerBox_);
    choices->addWidget(addressLabel);
    choices->addWidget(addressColumnsButton_);
    choices->addWidget(codeLabel);
    choices->addWidget(codeColumnBox_);
    choices->addStretch(1);

    filterTabs_ = new QTabBar(box);
    filterTabs_->setObjectName(QStringLiteral("filterTabs"));
    for (int tab = 0; tab < 7; ++tab) {
        filterTabs_->addTab(QString());
    }
    table_ = new QTableView(box);
    table_->setObjectName(QStringLiteral("table"));
    table_->setModel(filter_);
    table_->setContextMenuPolicy(Qt::ActionsContextMenu);
    delegate_ = new CandidateDelegate(table_);
    table_->setItemDelegate(delegate_);
    table_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    table_->setAlternatingRowColors(true);
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    // Rows of one height: a list of a million records costs the header nothing.
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->horizontalHeader()->setDefaultSectionSize(140);

    auto* layout = new QVBoxLayout(box);
    layout->addLayout(choices);
    layout->addWidget(filterTabs_);
    layout->addWidget(table_, 1);

    connect(encodingBox_, &QComboBox::activated, this, &ListWindow::layoutChosen);
    connect(headerBox_, &QCheckBox::clicked, this, &ListWindow::layoutChosen);
    connect(codeColumnBox_, &QComboBox::activated, this, &ListWindow::layoutChosen);
    connect(filterTabs_, &QTabBar::currentChanged, this, &ListWindow::filterChosen);
    showCounts();
    return box;
}

void ListWindow::createStatusBar() {
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("progress"));
    progress_->setMaximumWidth(240);
    cancelButton_ = new QPushButton(QStringLiteral("中止"), this);
    cancelButton_->setObjectName(QStringLiteral("cancelButton"));
    dataLabel_ = new QLabel(dataDescription(), this);
    dataLabel_->setObjectName(QStringLiteral("dataLabel"));
    statusBar()->addPermanentWidget(progress_);
    statusBar()->addPermanentWidget(cancelButton_);
    statusBar()->addPermanentWidget(dataLabel_);
    connect(cancelButton_, &QPushButton::clicked, this, &ListWindow::cancelMatching);
}

void ListWindow::describeForScreenReaders() {
    lineEdit_->setAccessibleName(QStringLiteral("住所1行"));
    lineCandidates_->setAccessibleName(QStringLiteral("住所1行の候補"));
    copyButton_->setAccessibleName(QStringLiteral("郵便番号をコピー"));
    encodingBox_->setAccessibleName(QStringLiteral("一覧の文字コード"));
    headerBox_->setAccessibleName(QStringLiteral("1行目は見出し"));
    addressColumnsButton_->setAccessibleName(QStringLiteral("住所の列"));
    codeColumnBox_->setAccessibleName(QStringLiteral("郵便番号の列"));
    filterTabs_->setAccessibleName(QStringLiteral("状態で絞り込み"));
    table_->setAccessibleName(QStringLiteral("一覧"));
    progress_->setAccessibleName(QStringLiteral("照合の進み具合"));
    cancelButton_->setAccessibleName(QStringLiteral("照合を中止"));
    dataLabel_->setAccessibleName(QStringLiteral("郵便番号データ"));
}

QString ListWindow::dataDescription() const {
    const std::vector<zipsearch::DataSource> given = zipsearch::readDataSources(dataDirectory_);
    QStringList sources;
    for (const zipsearch::DataSource& source : given) {
        QString origin = QFileInfo(QString::fromUtf8(source.origin)).fileName();
        if (origin.isEmpty()) {
            origin = QString::fromUtf8(source.origin);
        }
        sources << (source.date.empty()
                        ? origin
                        : QStringLiteral("%1 %2").arg(origin, QString::fromUtf8(source.date)));
    }
    const QString folder = QDir::toNativeSeparators(QString::fromUtf8(dataDirectory_));
    if (sources.isEmpty()) {
        return QStringLiteral("データ: %1").arg(folder);
    }
    // The data's age, and past a year and a month, how to make them current.
    QString stale;
    if (const std::optional<zipsearch::DataAge> age =
            zipsearch::oldestSource(given, zipsearch::today())) {
        sources << QStringLiteral("%1日前のデータ").arg(age->days);
        if (age->days > zipsearch::kStaleAfterDays) {
            stale = QStringLiteral("。日本郵便の最新のデータにするには: %1")
                        .arg(QString::fromStdString(zipsearch::refreshCommand(dataDirectory_)));
        }
    }
    return QStringLiteral("データ: %1（%2）%3").arg(folder, sources.join(u'、'), stale);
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
    // Read, checked and split into records on the list's thread: a long
    // list never holds up the window. The list open until then stays.
    const std::uint64_t generation = ++listGeneration_;
    listThread_->cancel();
    progress_->setRange(0, 0);
    setMatchingShown(true);
    statusBar()->showMessage(QStringLiteral("%1 を読んでいます...").arg(file.fileName()));
    const QString absolutePath = file.absoluteFilePath();
    const std::optional<ListLayout> remembered = rememberedLayout(absolutePath);
    listThread_->post([this, generation, absolutePath, remembered](
                          zipsearch::engine::Engine& engine, std::stop_token stop) {
        std::variant<std::string, ReadFailure> read = readListFile(absolutePath);
        if (const ReadFailure* failure = std::get_if<ReadFailure>(&read)) {
            QMetaObject::invokeMethod(
                this,
                [this, generation, message = failure->message] {
                    matchingFailed(generation, message);
                },
                Qt::QueuedConnection);
            return;
        }
        auto records = std::make_shared<const ListRecords>(std::move(std::get<std::string>(read)));
        if (stop.stop_requested()) {
            return;
        }
        const ListLayout layout =
            remembered ? *remembered : zipsearch::engine::guessListLayout(engine, *records);
        QMetaObject::invokeMethod(
            this,
            [this, generation, absolutePath, records, layout] {
                listOpened(generation, absolutePath, records, layout);
            },
            Qt::QueuedConnection);
        matchRecords(engine, stop, generation, records, layout, {});
    });
    return true;
}

void ListWindow::listOpened(std::uint64_t generation, const QString& path,
                            const std::shared_ptr<const ListRecords>& records,
                            const ListLayout& layout) {
    if (generation != listGeneration_) {
        return;
    }
    path_ = path;
    undoStack_->clear();
    modified_ = false;
    model_->setDocument(std::make_unique<ListDocument>(records, layout));
    // A new list is shown whole, whichever records the last one showed.
    filterTabs_->setCurrentIndex(0);
    progress_->setRange(0, static_cast<int>(records->records().size()));
    progress_->setValue(0);
    showLayout();
    updateTitle();
    statusBar()->showMessage(QStringLiteral("照合しています..."));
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

QString ListWindow::columnName(std::size_t column) const {
    const ListDocument& document = *model_->document();
    if (document.layout().header) {
        if (const std::optional<std::string> name = document.field(0, column);
            name && !name->empty()) {
            return QStringLiteral("%1: %2").arg(column).arg(QString::fromUtf8(*name));
        }
    }
    // Without names, the first record's value says what the column holds.
    const std::size_t first = document.layout().header ? 1 : 0;
    std::optional<std::string> value;
    if (first < document.size()) {
        value = document.field(first, column);
    }
    QString shown = value ? QString::fromUtf8(*value).left(12) : QString();
    return shown.isEmpty() ? QStringLiteral("%1列目").arg(column)
                           : QStringLiteral("%1列目（%2）").arg(column).arg(shown);
}

// The address's columns take the width the other columns leave, so that a
// long address shows whole in a wide window.
void ListWindow::fitColumns() {
    const ListDocument* document = model_->document();
    if (document == nullptr) {
        return;
    }
    QHeaderView* header = table_->horizontalHeader();
    const std::vector<std::size_t>& columns = document->layout().columns;
    std::vector<int> address;
    int others = 0;
    for (int column = 0; column < model_->columnCount(); ++column) {
        const std::size_t own = model_->listColumnAt(column);
        if (own != 0 && std::ranges::find(columns, own) != columns.end()) {
            address.push_back(column);
        } else {
            others += header->sectionSize(column);
        }
    }
    if (address.empty()) {
        return;
    }
    const int spare = table_->viewport()->width() - others;
    const int each =
        std::max(header->defaultSectionSize(), spare / static_cast<int>(address.size()));
    for (const int column : address) {
        header->resizeSection(column, each);
    }
}

void ListWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    fitColumns();
}

void ListWindow::showLayout() {
    const ListDocument* document = model_->document();
    if (document == nullptr) {
        return;
    }
    fitColumns();
    const ListLayout& layout = document->layout();
    encodingBox_->setItemText(
        0, QStringLiteral("自動（%1）").arg(encodingName(document->records()->detectedEncoding())));
    encodingBox_->setCurrentIndex(encodingBox_->findData(static_cast<int>(layout.encoding)));
    headerBox_->setChecked(layout.header);

    QMenu* menu = addressColumnsButton_->menu();
    menu->clear();
    QStringList chosen;
    for (std::size_t column = 1; column <= document->records()->widest(); ++column) {
        QAction* action = menu->addAction(columnName(column));
        action->setCheckable(true);
        const bool isAddress =
            std::find(layout.columns.begin(), layout.columns.end(), column) != layout.columns.end();
        action->setChecked(isAddress);
        if (isAddress) {
            chosen << columnName(column);
        }
        connect(action, &QAction::triggered, this, &ListWindow::layoutChosen);
    }
    addressColumnsButton_->setText(chosen.join(QStringLiteral(" + ")));

    codeColumnBox_->clear();
    codeColumnBox_->addItem(QStringLiteral("なし（列を追加）"), 0);
    for (std::size_t column = 1; column <= document->records()->widest(); ++column) {
        codeColumnBox_->addItem(columnName(column), static_cast<uint>(column));
    }
    codeColumnBox_->setCurrentIndex(static_cast<int>(layout.codeColumn));
}

void ListWindow::layoutChosen() {
    if (model_->document() == nullptr) {
        return;
    }
    ListLayout layout;
    layout.encoding = static_cast<Encoding>(encodingBox_->currentData().toInt());
    layout.header = headerBox_->isChecked();
    layout.columns.clear();
    const QList<QAction*> columns = addressColumnsButton_->menu()->actions();
    for (int column = 0; column < columns.size(); ++column) {
        if (columns[column]->isChecked()) {
            layout.columns.push_back(static_cast<std::size_t>(column) + 1);
        }
    }
    layout.codeColumn = codeColumnBox_->currentData().toUInt();
    // The addressees' column has no control of its own yet: it stays as
    // guessed or remembered.
    layout.nameColumn = model_->document()->layout().nameColumn;
    if (layout.columns.empty()) {
        // An address must come from somewhere: the choice is shown again.
        showLayout();
        statusBar()->showMessage(QStringLiteral("住所の列を1つ以上選んでください"), 5000);
        return;
    }
    if (layout == model_->document()->layout()) {
        return;
    }
    rememberLayout(path_, layout);
    model_->setLayout(layout);
    showLayout();
    startMatching();
}

void ListWindow::startMatching() {
    const std::uint64_t generation = ++listGeneration_;
    listThread_->cancel();
    // The matches the undo history holds are replaced: the user's changes
    // stay in the list and are matched again with it.
    undoStack_->clear();
    const ListDocument& document = *model_->document();
    zipsearch::engine::ChangedRecords changed;
    for (std::size_t record = 0; record < document.size(); ++record) {
        if (!document.changedFields(record).empty()) {
            changed.emplace(record, document.changedFields(record));
        }
    }
    progress_->setRange(0, static_cast<int>(document.size()));
    progress_->setValue(0);
    setMatchingShown(true);
    statusBar()->showMessage(QStringLiteral("照合しています..."));
    listThread_->post(
        [this, generation, records = document.records(), layout = document.layout(),
         changed = std::move(changed)](zipsearch::engine::Engine& engine, std::stop_token stop) {
            matchRecords(engine, stop, generation, records, layout, changed);
        });
}

void ListWindow::matchRecords(zipsearch::engine::Engine& engine, const std::stop_token& stop,
                              std::uint64_t generation,
                              const std::shared_ptr<const ListRecords>& records,
                              const ListLayout& layout,
                              const zipsearch::engine::ChangedRecords& changed) {
    FailureText failure;
    const std::size_t size = records->records().size();
    const auto report = [this, generation, size](zipsearch::engine::MatchedBatch batch) {
        const bool last = batch.first + batch.matches.size() == size;
        // Shared, not copied, wherever the queued call is copied.
        auto matches = std::make_shared<std::vector<RecordMatch>>(std::move(batch.matches));
        QMetaObject::invokeMethod(
            this,
            [this, generation, first = batch.first, matches, last] {
                matchesArrived(generation, first, std::move(*matches), last);
            },
            Qt::QueuedConnection);
    };
    if (!zipsearch::engine::matchList(engine, *records, layout, changed, kRecordsPerReport, report,
                                      failure, stop)) {
        QMetaObject::invokeMethod(
            this,
            [this, generation, message = failure.text] { matchingFailed(generation, message); },
            Qt::QueuedConnection);
    }
}

void ListWindow::matchesArrived(std::uint64_t generation, std::size_t firstRecord,
                                std::vector<RecordMatch> matches, bool last) {
    if (generation != listGeneration_) {
        return;
    }
    const std::size_t matched = firstRecord + matches.size();
    model_->setMatches(firstRecord, std::move(matches));
    progress_->setValue(static_cast<int>(matched));
    if (last) {
        setMatchingShown(false);
    }
    takePendingEdits();
    if (last) {
        showCounts();
        const zipsearch::engine::ListCounts counts = model_->document()->counts();
        statusBar()->showMessage(QStringLiteral("%1件を照合しました（%2で読みました）")
                                     .arg(counts.records)
                                     .arg(encodingName(model_->document()->encoding())),
                                 10000);
        emit listMatched();
    }
}

void ListWindow::matchingFailed(std::uint64_t generation, const QString& message) {
    if (generation != listGeneration_) {
        return;
    }
    setMatchingShown(false);
    takePendingEdits();
    statusBar()->clearMessage();
    QMessageBox::warning(this, kProgramName, message);
}

void ListWindow::cancelMatching() {
    if (!model_->matching()) {
        return;
    }
    ++listGeneration_;
    listThread_->cancel();
    setMatchingShown(false);
    takePendingEdits();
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
    model_->setMatching(matching);
    progress_->setVisible(matching);
    cancelButton_->setVisible(matching);
    cancelAction_->setEnabled(matching);
    const bool open = model_->document() != nullptr;
    saveAction_->setEnabled(open && !matching && model_->document()->matchedWhole());
    rematchAction_->setEnabled(open && !matching);
    updateUndoActions();
    for (QWidget* choice : std::initializer_list<QWidget*>{encodingBox_, headerBox_,
                                                           addressColumnsButton_, codeColumnBox_}) {
        choice->setEnabled(open);
    }
}

void ListWindow::filterChosen(int tab) {
    filter_->setShown(static_cast<StatusFilter::Shown>(tab));
}

void ListWindow::showCounts() {
    zipsearch::engine::ListCounts counts;
    if (model_->document() != nullptr) {
        counts = model_->document()->counts();
    }
    const std::pair<QString, std::size_t> tabs[] = {
        {QStringLiteral("すべて"), counts.records},
        {QStringLiteral("決定"), counts.decided},
        {QStringLiteral("複数候補"), counts.ambiguous},
        {QStringLiteral("市区町村のみ"), counts.municipality},
        {QStringLiteral("該当なし"), counts.notFound},
        {QStringLiteral("郵便番号相違"), counts.codeDiffers},
        {QStringLiteral("手動で変更"), counts.changedByHand},
    };
    for (int tab = 0; tab < filterTabs_->count(); ++tab) {
        filterTabs_->setTabText(
            tab, QStringLiteral("%1 (%2)").arg(tabs[tab].first).arg(tabs[tab].second));
    }
}

void ListWindow::fieldEdited(std::size_t record, std::size_t column, const QString& value) {
    const ListDocument& document = *model_->document();
    const std::string utf8 = value.toStdString();
    if (!zipsearch::engine::encodable(utf8, document.encoding())) {
        QMessageBox::warning(this, kProgramName,
                             QStringLiteral("「%1」には %2 で書けない文字があります。")
                                 .arg(value, encodingName(document.encoding())));
        return;
    }
    if (document.field(record, column) == utf8) {
        return;
    }
    // The record's own value, written again, is no change.
    const ListLayout layout = document.layout();
    std::optional<std::string> changedValue;
    if (document.ownField(record, column) != utf8) {
        changedValue = utf8;
    }
    zipsearch::engine::FieldValues values =
        zipsearch::engine::withValue(document.changedFields(record), column, changedValue);
    const Encoding encoding = document.encoding();
    const bool header = document.isHeader(record);
    lineThread_->post([this, records = document.records(), record, column, layout, encoding, header,
                       values = std::move(values),
                       changedValue](zipsearch::engine::Engine& engine, std::stop_token) {
        FailureText failure;
        MatchedEdit edit{records, record, column, changedValue, layout, values, std::nullopt, {}};
        edit.match = zipsearch::engine::matchRecord(engine, records->records()[record], header,
                                                    layout, encoding, values, failure);
        edit.failure = failure.text;
        QMetaObject::invokeMethod(
            this, [this, edit = std::move(edit)] { editMatched(edit); }, Qt::QueuedConnection);
    });
}

void ListWindow::editMatched(MatchedEdit edit) {
    const ListDocument* document = model_->document();
    if (document == nullptr || document->records() != edit.records) {
        return;  // another list is open now
    }
    if (!edit.match) {
        QMessageBox::warning(this, kProgramName, edit.failure);
        return;
    }
    // A record whose values or layout changed meanwhile (two quick edits, a
    // new layout) is matched again with them: an edit is never lost, nor
    // kept with the match of other values.
    const zipsearch::engine::FieldValues now =
        zipsearch::engine::withValue(document->changedFields(edit.record), edit.column, edit.value);
    if (now != edit.values || document->layout() != edit.layout) {
        const std::optional<std::string> value =
            edit.value ? edit.value : document->ownField(edit.record, edit.column);
        fieldEdited(edit.record, edit.column, QString::fromStdString(value.value_or("")));
        return;
    }
    // The list's matching has yet to reach the record: the edit waits for
    // its match, so that undoing it gives that match back.
    if (model_->matching() && document->match(edit.record) == nullptr) {
        pendingEdits_.push_back(std::move(edit));
        return;
    }
    undoStack_->push(new EditFieldCommand(*model_, edit.record, edit.column, std::move(edit.value),
                                          std::move(*edit.match)));
}

// The edits waiting for the list's matching, taken where it has reached
// their record, or all once it has stopped.
void ListWindow::takePendingEdits() {
    std::vector<MatchedEdit> pending = std::exchange(pendingEdits_, {});
    for (MatchedEdit& edit : pending) {
        editMatched(std::move(edit));
    }
}

void ListWindow::updateUndoActions() {
    const bool matching = model_->matching();
    undoAction_->setEnabled(!matching && undoStack_->canUndo());
    redoAction_->setEnabled(!matching && undoStack_->canRedo());
}

// The code the address gave, taken into the list's own code column for
// each selected row (or the current one) whose code differs: one step to
// undo.
void ListWindow::takeFoundCodes() {
    const ListDocument* document = model_->document();
    if (document == nullptr || model_->matching() || document->layout().codeColumn == 0) {
        return;
    }
    std::set<int> rows;
    for (const QModelIndex& index : table_->selectionModel()->selectedIndexes()) {
        rows.insert(filter_->mapToSource(index).row());
    }
    if (rows.empty() && table_->currentIndex().isValid()) {
        rows.insert(filter_->mapToSource(table_->currentIndex()).row());
    }
    std::vector<std::pair<std::size_t, std::string>> taken;
    for (const int row : rows) {
        const std::size_t record = model_->recordAt(row);
        const RecordMatch* match = document->match(record);
        if (match != nullptr && match->status == AddressStatus::kCodeDiffers &&
            !match->code.empty() && document->chosenCode(record) != match->code) {
            taken.emplace_back(record, match->code);
        }
    }
    if (taken.empty()) {
        statusBar()->showMessage(QStringLiteral("選んだ行に郵便番号相違の行はありません"), 5000);
        return;
    }
    undoStack_->beginMacro(QStringLiteral("見つかった郵便番号にする"));
    for (auto& [record, code] : taken) {
        undoStack_->push(new ChooseCodeCommand(*model_, record, std::move(code)));
    }
    undoStack_->endMacro();
}

void ListWindow::codeChosen(std::size_t record, const QString& code) {
    if (model_->document()->chosenCode(record) == code.toStdString()) {
        return;
    }
    undoStack_->push(new ChooseCodeCommand(*model_, record, code.toStdString()));
}

void ListWindow::lineChanged(const QString& line) {
    const std::uint64_t serial = ++lineSerial_;
    lineThread_->post(
        [this, serial, line = zipsearch::fromUtf8(line.toStdString())](
            zipsearch::engine::Engine& engine, std::stop_token) {
            FailureText failure;
            std::optional<RecordMatch> match;
            if (!line.empty()) {
                match = zipsearch::engine::matchLine(engine, line, failure);
            }
            QMetaObject::invokeMethod(
                this, [this, serial, match = std::move(match)] { lineMatched(serial, match); },
                Qt::QueuedConnection);
        },
        EngineThread::Waiting::kLatestOnly);
}

void ListWindow::lineMatched(std::uint64_t serial, const std::optional<RecordMatch>& match) {
    if (serial != lineSerial_) {
        return;
    }
    lineCandidates_->clear();
    if (match) {
        const QString status = QString::fromUtf8(zipsearch::engine::listStatusName(match->status));
        for (const zipsearch::engine::ListCandidate& candidate : match->candidates) {
            lineCandidates_->addTopLevelItem(new QTreeWidgetItem(
                {QString::fromUtf8(candidate.code), QString::fromUtf8(candidate.address), status,
                 QString::fromUtf8(match->rest)}));
        }
        if (match->candidates.empty() && !lineEdit_->text().isEmpty()) {
            lineCandidates_->addTopLevelItem(new QTreeWidgetItem(
                {QString(), QStringLiteral("（該当する住所がありません）"), status}));
        }
        lineCandidates_->resizeColumnToContents(0);
    }
    emit lineAnswered();
}

void ListWindow::copyLineCode() {
    QTreeWidgetItem* first = lineCandidates_->topLevelItem(0);
    if (first == nullptr || first->text(0).isEmpty()) {
        return;
    }
    QGuiApplication::clipboard()->setText(first->text(0));
    // Where the line has several codes, the copy is only the first of them.
    QSet<QString> codes;
    for (int item = 0; item < lineCandidates_->topLevelItemCount(); ++item) {
        codes.insert(lineCandidates_->topLevelItem(item)->text(0));
    }
    statusBar()->showMessage(
        codes.size() > 1
            ? QStringLiteral("%1 をコピーしました（候補は%2件あります。確かめてください）")
                  .arg(first->text(0))
                  .arg(codes.size())
            : QStringLiteral("%1 をコピーしました").arg(first->text(0)),
        5000);
}
