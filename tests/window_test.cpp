/*
 * Drives the real frmZip window with synthetic keys, input-method events and clicks, then checks
 * its controls, focus and messages. The fixture writes a small set of data files, builds the
 * window on them and looks up the controls by object name, so a renamed control fails in SetUp.
 * Messages go to a recording sink, which lets a search run to its end without a dialog waiting for
 * an answer. The last tests build their own windows, one to check start-up without activation and
 * one to answer the real message box.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QFontInfo>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "tests/test_support.h"
#include "window/frm_zip.h"

namespace {

using zipsearch::testing::TempDir;

// Stores each message as "title|prompt" and returns at once, so Command1->click() comes back with
// the search finished and its messages ready to compare.
class RecordingMessages : public zipsearch::MessageSink {
public:
    void showMessage(const zipsearch::Text& prompt, const zipsearch::Text& title) override {
        shown.push_back(QString::fromStdU32String(title) + "|" + QString::fromStdU32String(prompt));
    }
    QStringList shown;
};

// Gives null when no direct child has both this name and this type; SetUp turns that into a
// failure for the fixture's controls.
template <typename Control>
Control* control(const frmZip& window, const char* name) {
    return window.findChild<Control*>(name, Qt::FindDirectChildrenOnly);
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The second field is the data file's name without .txt, and the third equals the number
        // of records written to that file below: 3 for Nagano, 1 for Kyoto.
        data.writeCp932("pref.txt", "長野県,20nagano,3\r\n京都府,26kyoto,1\r\n");
        data.writeCp932("20nagano.txt",
                        "3800801,長野県,長野市,箱清水\r\n"
                        "3800802,長野県,長野市,上松\r\n"
                        "3994301,長野県,上伊那郡箕輪町,\r\n");
        data.writeCp932("26kyoto.txt", "6008216,京都府,京都市下京区,東塩小路町\r\n");
        window = std::make_unique<frmZip>(data.string(), &messages);
        Label1 = control<QLabel>(*window, "Label1");
        Label2 = control<QLabel>(*window, "Label2");
        Label3 = control<QLabel>(*window, "Label3");
        Label4 = control<QLabel>(*window, "Label4");
        Text1 = control<QLineEdit>(*window, "Text1");
        Text2 = control<QLineEdit>(*window, "Text2");
        Text3 = control<QPlainTextEdit>(*window, "Text3");
        Command1 = control<QPushButton>(*window, "Command1");
        Command2 = control<QPushButton>(*window, "Command2");
        Command3 = control<QPushButton>(*window, "Command3");
        window->show();
        window->activateWindow();
        // Focus and key tests depend on an active window. A failed ASSERT in SetUp also keeps the
        // test body from running, so no test goes on to use a null control.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        for (const QWidget* control :
             std::initializer_list<const QWidget*>{Label1, Label2, Label3, Label4, Text1, Text2,
                                                   Text3, Command1, Command2, Command3}) {
            ASSERT_NE(control, nullptr);
        }
    }

    // Japanese reaches a box the way an input method delivers it: composed
    // text committed to the focused box.
    void type(QWidget* widget, const QString& text) {
        // The commit string goes in at the cursor and leaves existing text in place; tests that
        // need to replace a box's content call setText instead.
        widget->setFocus();
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(widget, &commit);
    }
    void enter(QWidget* widget) { QTest::keyClick(widget, Qt::Key_Return); }

    void clearShown() { messages.shown.clear(); }

    // Order matters: members are destroyed in reverse, so the window goes before the message sink
    // it points to and before the directory it reads.
    TempDir data;
    RecordingMessages messages;
    std::unique_ptr<frmZip> window;
    // The controls, found by their names as a user's tools would find them.
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr;
    QLineEdit *Text1 = nullptr, *Text2 = nullptr;
    QPlainTextEdit* Text3 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr;
};

TEST_F(WindowTest, LaysOutEveryControlAsDesigned) {
    EXPECT_EQ(window->windowTitle(),
              QStringLiteral("郵便番号検索 ver." ZIPSEARCH_VERSION " by velkaro"));
    EXPECT_EQ(window->size(), QSize(582, 502));
    // Equal minimum and maximum sizes mean the user cannot resize the window, so the fixed
    // geometries below hold for as long as it is open.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(window->windowIcon().isNull());
    // QIcon may give a smaller pixmap than asked for but does not enlarge one, so this shows that
    // the icon has an image of at least 32 by 32.
    EXPECT_EQ(window->windowIcon().pixmap(32, 32).size(), QSize(32, 32));

    // Positions are relative to the window, since the controls are its direct children.
    struct Control {
        QWidget* widget;
        QRect geometry;
        QString text;
    } controls[] = {
        {Label1,
         {48, 8, 401, 41},
         QStringLiteral("下のテキストボックスに都道府県名を入力してください。（都・道・府・県まで入"
                        "力　　ex．長野県、京都府など)")},
        {Label3, {16, 64, 113, 33}, QStringLiteral("1.都道府県名")},
        {Text1, {128, 56, 105, 25}, QString()},
        {Label2, {264, 64, 129, 25}, QStringLiteral("2.検索キーワード")},
        {Text2, {400, 56, 161, 25}, QString()},
        {Command1, {48, 96, 185, 25}, QStringLiteral("郵便番号検索クリック")},
        {Command2, {256, 96, 89, 25}, QStringLiteral("CLEAR")},
        {Command3, {368, 96, 89, 25}, QStringLiteral("END")},
        {Text3, {8, 128, 561, 321}, QString()},
        {Label4,
         {16, 464, 545, 25},
         QStringLiteral("* "
                        "予想以上にデータ数が少なかったり、検索できない場合はキーワードの末尾に空白"
                        "が入力されていないかチェックしてください。")},
    };
    for (const Control& c : controls) {
        EXPECT_EQ(c.widget->geometry(), c.geometry) << c.widget->metaObject()->className();
        // QWidget has no common text accessor, so the text is read through the concrete type,
        // along with the focus or default-button rule for that type.
        QString text;
        if (auto* label = qobject_cast<QLabel*>(c.widget)) {
            text = label->text();
            EXPECT_EQ(label->focusPolicy(), Qt::NoFocus);
        } else if (auto* edit = qobject_cast<QLineEdit*>(c.widget)) {
            text = edit->text();
        } else if (auto* button = qobject_cast<QPushButton*>(c.widget)) {
            text = button->text();
            EXPECT_FALSE(button->isDefault() || button->autoDefault());
        } else if (auto* box = qobject_cast<QPlainTextEdit*>(c.widget)) {
            text = box->toPlainText();
        }
        EXPECT_EQ(text, c.text);
    }
}

TEST_F(WindowTest, AsksForTheJapaneseFontAndGetsAFaceThatHasIt) {
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, Label2, Label3, Text1, Text2,
                                                      Command1, Command2, Command3}) {
        // font() reports the family that was asked for, even when it is not installed; QFontInfo
        // below reports the face actually found. The test therefore needs IPAPGothic on the
        // machine.
        EXPECT_EQ(w->font().family(), QStringLiteral("ＭＳ Ｐゴシック"));
        EXPECT_TRUE(w->font().bold());
        EXPECT_EQ(w->font().pointSizeF(), 12.0);
    }
    EXPECT_EQ(Text3->font().pointSizeF(), 11.25);
    EXPECT_TRUE(Text3->font().bold());
    // Label4 has no font of its own and follows the window's.
    EXPECT_EQ(Label4->font(), window->font());
    // A machine without the Windows font gets a metric-compatible face.
    EXPECT_EQ(QFontInfo(Label1->font()).family(), QStringLiteral("IPAPGothic"));
}

TEST_F(WindowTest, StartsWithButtonsDisabledAndFocusInTheprefectureBox) {
    EXPECT_FALSE(Command1->isEnabled());
    EXPECT_FALSE(Command2->isEnabled());
    EXPECT_TRUE(Command3->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), Text1);
    EXPECT_TRUE(Text3->isReadOnly());
}

TEST_F(WindowTest, TabWalksTheControlsInOrder) {
    // Both boxes are filled first because Tab skips disabled buttons, and Command1 and Command2
    // start disabled.
    type(Text1, "長野県");
    type(Text2, "箱清水");
    Text1->setFocus();
    // The walk starts from Text1 and must come round to it again, so Text3 has to pass Tab on and
    // not keep it as input.
    const std::vector<QWidget*> order{Text2, Command1, Command2, Command3, Text3, Text1};
    for (QWidget* expected : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), expected)
            << QApplication::focusWidget()->metaObject()->className();
    }
}

TEST_F(WindowTest, EnterWalkEndsInASearch) {
    type(Text1, "長野県");
    enter(Text1);
    EXPECT_EQ(QApplication::focusWidget(), Text2);
    type(Text2, "箱清水");
    enter(Text2);
    EXPECT_EQ(QApplication::focusWidget(), Command1);
    // Qt::Key_Enter and Qt::Key_Return are different keys. The boxes above get Return, so the two
    // together cover both.
    QTest::keyClick(Command1, Qt::Key_Enter);  // the keypad's Enter
    EXPECT_EQ(messages.shown, QStringList{"検索結果|1件のデータが見つかりました。"});
    // The stored code 3800801 is shown as 380-0801, and the text box gives its line break back as
    // a plain \n.
    EXPECT_EQ(Text3->toPlainText(), "〒380-0801 住所 : 長野県長野市箱清水\n");
}

TEST_F(WindowTest, EnterInKeywordBoxStaysWhileSearchIsDisabled) {
    // With the prefecture box empty, Command1 is still disabled, so Enter has no button to move to
    // and must not start a search.
    type(Text2, "箱清水");
    enter(Text2);
    EXPECT_EQ(QApplication::focusWidget(), Text2);
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(WindowTest, ChangeRulesOnlyEverEnable) {
    // Keyword first: the search button comes on with the first prefecture character.
    type(Text2, "箱");
    // A keyword alone enables neither button; the first character in Text1 then enables both, as
    // the keyword is already there.
    EXPECT_FALSE(Command1->isEnabled());
    EXPECT_FALSE(Command2->isEnabled());
    type(Text1, "長");
    EXPECT_TRUE(Command1->isEnabled());
    EXPECT_TRUE(Command2->isEnabled());
    // Emptying a box disables nothing.
    Text2->clear();
    // With both boxes empty again the buttons stay on. Only Command2's clearing turns them off, as
    // ClearEmptiesEveryBoxAndDisablesTheButtons checks.
    Text1->clear();
    EXPECT_TRUE(Command1->isEnabled());
    EXPECT_TRUE(Command2->isEnabled());
}

TEST_F(WindowTest, OnlyThePrefectureBoxEnablesClearButNotSearch) {
    type(Text1, " ");  // blanks are text
    EXPECT_FALSE(Command1->isEnabled());
    EXPECT_TRUE(Command2->isEnabled());
}

TEST_F(WindowTest, NoHitsLeaveTheResultBoxAsItWas) {
    type(Text1, "長野県");
    type(Text2, "長野市");
    Command1->click();
    const QString before = Text3->toPlainText();
    // 長野市 is in two of the three Nagano records; the third is in 上伊那郡箕輪町. Each hit ends in one
    // line break, hence 2.
    EXPECT_EQ(before.count('\n'), 2);
    clearShown();

    Text2->setText("東京");
    Command1->click();
    // The count is reported even when it is zero, and the "not found" message follows it; the
    // order is part of the check.
    EXPECT_EQ(messages.shown, (QStringList{"検索結果|0件のデータが見つかりました。",
                                           "郵便番号検索|見つかりません。"}));
    EXPECT_EQ(Text3->toPlainText(), before);
}

TEST_F(WindowTest, FailedSearchReportsOnceAndTheWindowStaysUsable) {
    type(Text1, "長野県");
    type(Text2, "箱清水");
    Command1->click();
    const QString before = Text3->toPlainText();
    clearShown();

    // The file goes only after a search has succeeded, so the error below shows that a later
    // search reads it again and does not rely on what it loaded before.
    std::filesystem::remove(data.path() / "20nagano.txt");
    Command1->click();
    // ASSERT, not EXPECT, because the next line indexes the list. The prompt starts with the error
    // number on a line of its own, followed by the description.
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].startsWith("郵便番号検索|101\r\nファイル「"))
        << messages.shown[0].toStdString();
    EXPECT_EQ(Text3->toPlainText(), before);
    clearShown();

    Text1->setText("京都府");
    // The keyword is only part of the stored 東塩小路町, so a partial match is enough.
    Text2->setText("東塩小路");
    Command1->click();
    EXPECT_EQ(Text3->toPlainText(), "〒600-8216 住所 : 京都府京都市下京区東塩小路町\n");
}

TEST_F(WindowTest, ClearEmptiesEveryBoxAndDisablesTheButtons) {
    type(Text1, "長野県");
    type(Text2, "箱清水");
    Command1->click();
    // The key goes to the focused button, so this covers clearing from the keyboard. Focus must
    // then return to Text1, ready for the next entry.
    Command2->setFocus();
    QTest::keyClick(Command2, Qt::Key_Return);
    EXPECT_EQ(Text1->text(), QString());
    EXPECT_EQ(Text2->text(), QString());
    EXPECT_EQ(Text3->toPlainText(), QString());
    EXPECT_EQ(QApplication::focusWidget(), Text1);
    EXPECT_FALSE(Command1->isEnabled());
    EXPECT_FALSE(Command2->isEnabled());
}

TEST_F(WindowTest, ReactivationAfterAMessageBoxKeepsTheButtons) {
    type(Text1, "長野県");
    type(Text2, "箱清水");
    // Sent by hand, these events are what the window sees when a message box opens and closes. Any
    // start-up disabling of the buttons must not be repeated on the second activation.
    QEvent deactivate(QEvent::WindowDeactivate);
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(window.get(), &deactivate);
    QApplication::sendEvent(window.get(), &activate);
    EXPECT_TRUE(Command1->isEnabled());
    EXPECT_TRUE(Command2->isEnabled());
}

TEST_F(WindowTest, EndClosesTheWindow) {
    Command3->click();
    // The fixture still owns the window here, so closing must hide it and not delete it.
    EXPECT_FALSE(window->isVisible());
}

// The input boxes have no caption of their own: Text1 takes its name from Label3 and its
// description from Label1, Text2 from Label2 and Label4. Only the start of a description is
// compared, so its later wording can change without breaking this test.
TEST_F(WindowTest, ScreenReadersGetANameAndADescriptionForEveryControl) {
    struct Control {
        QWidget* widget;
        QString name;
        QString descriptionStart;
    } controls[] = {
        {Text1, "1.都道府県名", "下のテキストボックスに都道府県名を入力してください。"},
        {Text2, "2.検索キーワード", "* 予想以上にデータ数が少なかったり"},
        {Text3, "検索結果", "見つかった住所の郵便番号の一覧です。"},
        {Command1, "郵便番号検索クリック", "都道府県名とキーワードで郵便番号を検索します。"},
        {Command2, "CLEAR", "入力と検索結果を消します。"},
        {Command3, "END", "郵便番号検索を終了します。"},
    };
    for (const Control& c : controls) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(c.widget);
        ASSERT_NE(accessible, nullptr) << c.widget->objectName().toStdString();
        EXPECT_EQ(accessible->text(QAccessible::Name), c.name);
        EXPECT_TRUE(accessible->text(QAccessible::Description).startsWith(c.descriptionStart))
            << accessible->text(QAccessible::Description).toStdString();
    }
    // The labels keep their captions, with no access key.
    EXPECT_EQ(Label3->text(), "1.都道府県名");
    EXPECT_EQ(Label2->text(), "2.検索キーワード");
    // An ampersand in a caption would give the button a shortcut, so an empty key sequence shows
    // there is none.
    EXPECT_EQ(Command1->shortcut(), QKeySequence());
}

TEST(WindowStart, ButtonsAreOffEvenWhereTheDesktopNeverActivatesTheWindow) {
    // The directory does not exist, so the window must open without its data files.
    frmZip window("/nonexistent");
    window.show();  // shown but never activated, as without a window manager
    EXPECT_FALSE(control<QPushButton>(window, "Command1")->isEnabled());
    EXPECT_FALSE(control<QPushButton>(window, "Command2")->isEnabled());
}

TEST(WindowMessageBoxes, AreModalWithOkOnlyNoIconAndTheTitle) {
    TempDir data;
    data.writeCp932("pref.txt", "長野県,20nagano,1\r\n");
    data.writeCp932("20nagano.txt", "3800801,長野県,長野市,箱清水\r\n");
    // No message sink is passed, so the window shows real QMessageBox dialogs, which is what this
    // test is about.
    frmZip window(data.string());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    control<QLineEdit>(window, "Text1")->setText("長野県");
    control<QLineEdit>(window, "Text2")->setText("箱清水");

    QStringList seen;
    // Runs inside the message box's own event loop. It looks for the modal box and, if none is up
    // yet, tries again after 10 ms; it captures itself by reference for that, so it has to outlive
    // the click below.
    std::function<void()> answer = [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            QTimer::singleShot(10, answer);
            return;
        }
        seen << box->windowTitle() + "|" + box->text();
        EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
        EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
        EXPECT_TRUE(box->isModal());
        // Closing the box ends its event loop, which lets command1->click() return.
        box->button(QMessageBox::Ok)->click();
    };
    // Must be scheduled before the click, which blocks until the box is answered.
    QTimer::singleShot(0, answer);
    auto* const command1 = control<QPushButton>(window, "Command1");
    command1->click();
    // An exact list, so a second box would fail the test as well. It also shows that setText
    // enabled the button, since clicking a disabled one does nothing.
    EXPECT_EQ(seen, QStringList{"検索結果|1件のデータが見つかりました。"});
    EXPECT_TRUE(command1->isEnabled());
}

}  // namespace
