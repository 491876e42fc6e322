/*
 * Builds the search window and ties its controls to the lookup. The constructor creates, places
 * and describes the controls, sets the tab order, switches off two buttons and connects the
 * handlers last, so that no handler runs during setup. Text changes switch the buttons on, and the
 * event filter lets Enter move from box to box and click buttons. A click on Command1 runs
 * LookupRun, for which the window supplies the prefecture and keyword and shows the records found.
 */
#include "window/frm_zip.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>

#include "engine/engine.h"
#include "engine/result_line.h"
#include "runtime/version.h"
#include "window/modal_message_boxes.h"
#include "window/zip_mark.xpm"

namespace {

// The layout is given in twips; 15 twips are one pixel at 96 dpi, and Qt
// scales pixels to the screen's device pixel ratio itself.
constexpr int px(int twips) {
    // Integer division would drop a remainder, but the measures used here are multiples of 15:
    // 8730 gives 582 and 375 gives 25.
    return twips / 15;
}

void place(QWidget* widget, int left, int top, int width, int height) {
    widget->setGeometry(px(left), px(top), px(width), px(height));
}

const QString kJapaneseFont = QStringLiteral("ＭＳ Ｐゴシック");

// Machines without the Windows font get a metric-compatible face first, then
// other Japanese sans faces, never empty boxes.
void registerJapaneseFontSubstitutes() {
    // The list holds for the whole application, and Qt tries the faces in this order.
    QFont::insertSubstitutions(
        kJapaneseFont,
        {QStringLiteral("IPAPGothic"), QStringLiteral("IPAexGothic"), QStringLiteral("VL PGothic"),
         QStringLiteral("Noto Sans CJK JP"), QStringLiteral("IPAGothic")});
}

QFont japaneseFont(qreal pointSize, bool bold) {
    QFont font(kJapaneseFont);
    // The F variant takes fractions, which the 11.25 points of Text3 need.
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

void describe(QWidget* widget, const QString& name, const QString& description) {
    widget->setAccessibleName(name);
    widget->setAccessibleDescription(description);
}

// Return, or Enter on the keypad.
bool isEnterKey(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

// With a null messages the window makes and owns message boxes of its own. A sink passed in is not
// owned and must outlive the window. messages_ is set from ownMessages_, so ownMessages_ must be
// declared first in the class: members are initialized in the order of their declaration.
frmZip::frmZip(std::string dataDirectory, zipsearch::MessageSink* messages, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      dataDirectory_(std::move(dataDirectory)),
      ownMessages_(messages == nullptr ? std::make_unique<ModalMessageBoxes>(this) : nullptr),
      messages_(messages == nullptr ? ownMessages_.get() : messages) {
    registerJapaneseFontSubstitutes();
    setWindowTitle(QStringLiteral("郵便番号検索 ver.%1 by velkaro").arg(zipsearch::kVersion));
    setWindowIcon(QIcon(QPixmap(kZipMarkXpm)));
    setFont(japaneseFont(9, false));
    // The controls have fixed places and no layout that could move them, so the window is fixed
    // too, at 582 by 502 pixels.
    setFixedSize(px(8730), px(7530));
    move(px(2640), px(2025));

    createControls();
    placeControls();
    describeForScreenReaders();
    // Each call puts its second widget right after its first, so the pairs must form one chain in
    // this order.
    setTabOrder(Text1, Text2);
    setTabOrder(Text2, Command1);
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, Command3);
    setTabOrder(Command3, Text3);
    Text1->setFocus();
    // Activation disables these; a desktop that never activates a new window
    // (no window manager, focus-stealing prevention) must not leave them on.
    Command1->setEnabled(false);
    Command2->setEnabled(false);
    connectHandlers();
}

// Each control is a child of the window, which deletes it, so the plain pointers are never freed
// by hand. This must run before placeControls and describeForScreenReaders, which use the pointers
// and captions set here.
void frmZip::createControls() {
    const QFont bold12 = japaneseFont(12, true);
    auto label = [this, &bold12](const char* name, const QString& caption) {
        auto* label = new QLabel(caption, this);
        label->setObjectName(name);
        label->setFont(bold12);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return label;
    };
    auto button = [this, &bold12](const char* name, const QString& caption) {
        auto* button = new QPushButton(caption, this);
        button->setObjectName(name);
        button->setFont(bold12);
        button->setAutoDefault(false);
        button->setFocusPolicy(Qt::StrongFocus);
        // eventFilter casts what it watches to QPushButton unless it is Text1 or Text2, so no
        // other kind of widget may install this filter.
        button->installEventFilter(this);
        return button;
    };
    auto lineEdit = [this, &bold12](const char* name) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(name);
        edit->setFont(bold12);
        edit->installEventFilter(this);
        return edit;
    };

    Label1 =
        label("Label1",
              QStringLiteral("下のテキストボックスに都道府県名を入力してください。（都・道・府・県"
                             "まで入力　　ex．長野県、京都府など)"));
    Label3 = label("Label3", QStringLiteral("1.都道府県名"));
    Text1 = lineEdit("Text1");
    Label2 = label("Label2", QStringLiteral("2.検索キーワード"));
    Text2 = lineEdit("Text2");
    Command1 = button("Command1", QStringLiteral("郵便番号検索クリック"));
    Command2 = button("Command2", QStringLiteral("CLEAR"));
    Command3 = button("Command3", QStringLiteral("END"));

    Text3 = new QPlainTextEdit(this);
    Text3->setObjectName("Text3");
    Text3->setFont(japaneseFont(11.25, true));
    Text3->setReadOnly(true);
    // Must follow setReadOnly, which sets these flags itself. Selection by keyboard lets a result
    // be copied without a mouse.
    Text3->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Text3->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text3->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab moves on to the next control, so the keyboard user is not held in the box.
    Text3->setTabChangesFocus(true);
    Text3->setFocusPolicy(Qt::StrongFocus);

    Label4 =
        new QLabel(QStringLiteral("* "
                                  "予想以上にデータ数が少なかったり、検索できない場合はキーワードの"
                                  "末尾に空白が入力されていないかチェックしてください。"),
                   this);
    Label4->setObjectName("Label4");
    Label4->setWordWrap(true);
    Label4->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void frmZip::placeControls() {
    place(Label1, 720, 120, 6015, 615);
    place(Label3, 240, 960, 1695, 495);
    place(Text1, 1920, 840, 1575, 375);
    place(Label2, 3960, 960, 1935, 375);
    place(Text2, 6000, 840, 2415, 375);
    place(Command1, 720, 1440, 2775, 375);
    place(Command2, 3840, 1440, 1335, 375);
    place(Command3, 5520, 1440, 1335, 375);
    place(Text3, 120, 1920, 8415, 4815);
    place(Label4, 240, 6960, 8175, 375);
}

// Screen readers name each box and button from its label and describe it
// from the window's hints; no caption changes and no access key is added.
void frmZip::describeForScreenReaders() {
    Label3->setBuddy(Text1);
    Label2->setBuddy(Text2);
    // The texts are read from the labels, so a changed caption is carried over to the accessible
    // names and hints.
    describe(Text1, Label3->text(), Label1->text());
    describe(Text2, Label2->text(), Label4->text());
    describe(Text3, QStringLiteral("検索結果"),
             QStringLiteral("見つかった住所の郵便番号の一覧です。"));
    describe(Command1, Command1->text(),
             QStringLiteral("都道府県名とキーワードで郵便番号を検索します。"));
    describe(Command2, Command2->text(), QStringLiteral("入力と検索結果を消します。"));
    describe(Command3, Command3->text(), QStringLiteral("郵便番号検索を終了します。"));
}

// textChanged is also sent when the program sets the text, so Command2_Click runs both change
// handlers while it empties the boxes.
void frmZip::connectHandlers() {
    connect(Text1, &QLineEdit::textChanged, this, &frmZip::Text1_Change);
    connect(Text2, &QLineEdit::textChanged, this, &frmZip::Text2_Change);
    connect(Command1, &QPushButton::clicked, this, &frmZip::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmZip::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &frmZip::Command3_Click);
}

frmZip::~frmZip() = default;

bool frmZip::event(QEvent* event) {
    // Qt activates the window again after every message box and program
    // switch; the form's own activation happens once, at start.
    if (event->type() == QEvent::WindowActivate && !activated_) {
        // Without this flag every return from a message box would switch both buttons off although
        // the input is still there.
        activated_ = true;
        Form_Activate();
    }
    return QWidget::event(event);
}

// Keys in the two text boxes are acted on and then passed on, so typing works as usual. Enter on a
// button ends here with true, so that the button does not get the key as well. Other keys, such as
// Space, go on to the button.
bool frmZip::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (watched == Text1) {
            Text1_KeyDown(key);
        } else if (watched == Text2) {
            Text2_KeyDown(key);
        } else if (isEnterKey(key)) {
            // Outside dialogs Qt buttons ignore Enter; here it clicks them.
            static_cast<QPushButton*>(watched)->click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmZip::Form_Activate() {
    Command1->setEnabled(false);
    Command2->setEnabled(false);
}

// Only switches buttons on; emptying a box by hand leaves them as they are. CLEAR needs just the
// prefecture, the search needs both boxes filled.
void frmZip::Text1_Change() {
    if (!Text1->text().isEmpty() && !Text2->text().isEmpty()) {
        Command1->setEnabled(true);
        Command2->setEnabled(true);
    } else if (!Text1->text().isEmpty()) {
        Command2->setEnabled(true);
    }
}

// A keyword alone switches nothing on. Both buttons follow once Text1 is filled, through
// Text1_Change if that comes second.
void frmZip::Text2_Change() {
    if (!Text1->text().isEmpty() && !Text2->text().isEmpty()) {
        Command1->setEnabled(true);
        Command2->setEnabled(true);
    }
}

void frmZip::Text1_KeyDown(int key) {
    if (isEnterKey(key)) {
        Text2->setFocus();
    }
}

void frmZip::Text2_KeyDown(int key) {
    // A disabled button cannot take the focus; it then stays in Text2.
    if (isEnterKey(key) && Command1->isEnabled()) {
        Command1->setFocus();
    }
}

// The engine lives for this one click, so nothing may keep a reference to it. The window is passed
// twice because it plays two parts, giving the input and showing the result.
void frmZip::Command1_Click() {
    zipsearch::engine::Engine engine(dataDirectory_);
    zipsearch::LookupRun(engine, *this, *this, *messages_);
}

void frmZip::Command2_Click() {
    Text1->setText(QString());
    Text2->setText(QString());
    Text3->setPlainText(QString());
    // The focus moves before the buttons are switched off. Disabling Command2 while it has the
    // focus would make Qt pass the focus on to another control.
    Text1->setFocus();
    Command1->setEnabled(false);
    Command2->setEnabled(false);
}

void frmZip::Command3_Click() {
    close();
    // Asks the event loop to end even if another window is still open, which close alone would not
    // do.
    QApplication::quit();
}

zipsearch::Text frmZip::prefectureText() {
    return Text1->text().toStdU32String();
}

// Handed on as typed, without trimming: a space at the end stays part of the keyword, which is
// what the hint in Label4 warns of.
zipsearch::Text frmZip::keyword() {
    return Text2->text().toStdU32String();
}

// Replaces the former result as a whole: the lines are gathered first and set in one step, and no
// records leave the box empty. Each record becomes the parts from resultLineParts, joined with
// nothing between them, and a line end.
void frmZip::showResult(std::span<const zipsearch::ZipRecord> records) {
    // Qt's text is UTF-16, as the records are, and ends a line with LF alone.
    QString lines;
    for (const zipsearch::ZipRecord& record : records) {
        for (const zipsearch::FileTextView part : zipsearch::resultLineParts(record)) {
            lines.append(QStringView(part.data(), static_cast<qsizetype>(part.size())));
        }
        lines.append(u'\n');
    }
    Text3->setPlainText(lines);
}
