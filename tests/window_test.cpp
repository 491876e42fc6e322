#include <gtest/gtest.h>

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

class RecordingMessages : public zipsearch::MessageSink {
public:
    void showMessage(const zipsearch::Text& prompt, const zipsearch::Text& title) override {
        shown.push_back(QString::fromStdU32String(title) + "|" + QString::fromStdU32String(prompt));
    }
    QStringList shown;
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        data.writeCp932("pref.txt", "長野県,20nagano,3\r\n京都府,26kyoto,1\r\n");
        data.writeCp932("20nagano.txt",
                        "3800801,長野県,長野市,箱清水\r\n"
                        "3800802,長野県,長野市,上松\r\n"
                        "3994301,長野県,上伊那郡箕輪町,\r\n");
        data.writeCp932("26kyoto.txt", "6008216,京都府,京都市下京区,東塩小路町\r\n");
        window = std::make_unique<frmZip>(data.string(), &messages);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // Japanese reaches a box the way an input method delivers it: composed
    // text committed to the focused box.
    void type(QWidget* widget, const QString& text) {
        widget->setFocus();
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(widget, &commit);
    }
    void enter(QWidget* widget) { QTest::keyClick(widget, Qt::Key_Return); }

    void clearShown() { messages.shown.clear(); }

    TempDir data;
    RecordingMessages messages;
    std::unique_ptr<frmZip> window;
};

TEST_F(WindowTest, LaysOutEveryControlAsDesigned) {
    EXPECT_EQ(window->windowTitle(), QStringLiteral("郵便番号検索 ver.0.1.2 by velkaro"));
    EXPECT_EQ(window->size(), QSize(582, 502));
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(window->windowIcon().isNull());
    EXPECT_EQ(window->windowIcon().pixmap(32, 32).size(), QSize(32, 32));

    struct Control {
        QWidget* widget;
        QRect geometry;
        QString text;
    } controls[] = {
        {window->Label1,
         {48, 8, 401, 41},
         QStringLiteral("下のテキストボックスに都道府県名を入力してください。（都・道・府・県まで入"
                        "力　　ex．長野県、京都府など)")},
        {window->Label3, {16, 64, 113, 33}, QStringLiteral("1.都道府県名")},
        {window->Text1, {128, 56, 105, 25}, QString()},
        {window->Label2, {264, 64, 129, 25}, QStringLiteral("2.検索キーワード")},
        {window->Text2, {400, 56, 161, 25}, QString()},
        {window->Command1, {48, 96, 185, 25}, QStringLiteral("郵便番号検索クリック")},
        {window->Command2, {256, 96, 89, 25}, QStringLiteral("CLEAR")},
        {window->Command3, {368, 96, 89, 25}, QStringLiteral("END")},
        {window->Text3, {8, 128, 561, 321}, QString()},
        {window->Label4,
         {16, 464, 545, 25},
         QStringLiteral("* "
                        "予想以上にデータ数が少なかったり、検索できない場合はキーワードの末尾に空白"
                        "が入力されていないかチェックしてください。")},
    };
    for (const Control& c : controls) {
        EXPECT_EQ(c.widget->geometry(), c.geometry) << c.widget->metaObject()->className();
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
    for (QWidget* w : std::initializer_list<QWidget*>{
             window->Label1, window->Label2, window->Label3, window->Text1, window->Text2,
             window->Command1, window->Command2, window->Command3}) {
        EXPECT_EQ(w->font().family(), QStringLiteral("ＭＳ Ｐゴシック"));
        EXPECT_TRUE(w->font().bold());
        EXPECT_EQ(w->font().pointSizeF(), 12.0);
    }
    EXPECT_EQ(window->Text3->font().pointSizeF(), 11.25);
    EXPECT_TRUE(window->Text3->font().bold());
    EXPECT_EQ(window->Label4->font(), window->font());
    // A machine without the Windows font gets a metric-compatible face.
    EXPECT_EQ(QFontInfo(window->Label1->font()).family(), QStringLiteral("IPAPGothic"));
}

TEST_F(WindowTest, StartsWithButtonsDisabledAndFocusInTheprefectureBox) {
    EXPECT_FALSE(window->Command1->isEnabled());
    EXPECT_FALSE(window->Command2->isEnabled());
    EXPECT_TRUE(window->Command3->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), window->Text1);
    EXPECT_TRUE(window->Text3->isReadOnly());
}

TEST_F(WindowTest, TabWalksTheControlsInOrder) {
    type(window->Text1, "長野県");
    type(window->Text2, "箱清水");
    window->Text1->setFocus();
    const std::vector<QWidget*> order{window->Text2,    window->Command1, window->Command2,
                                      window->Command3, window->Text3,    window->Text1};
    for (QWidget* expected : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), expected)
            << QApplication::focusWidget()->metaObject()->className();
    }
}

TEST_F(WindowTest, EnterWalkEndsInASearch) {
    type(window->Text1, "長野県");
    enter(window->Text1);
    EXPECT_EQ(QApplication::focusWidget(), window->Text2);
    type(window->Text2, "箱清水");
    enter(window->Text2);
    EXPECT_EQ(QApplication::focusWidget(), window->Command1);
    QTest::keyClick(window->Command1, Qt::Key_Enter);  // the keypad's Enter
    EXPECT_EQ(messages.shown, QStringList{"検索結果|1件のデータが見つかりました。"});
    EXPECT_EQ(window->Text3->toPlainText(), "〒380-0801 住所 : 長野県長野市箱清水\n");
}

TEST_F(WindowTest, EnterInKeywordBoxStaysWhileSearchIsDisabled) {
    type(window->Text2, "箱清水");
    enter(window->Text2);
    EXPECT_EQ(QApplication::focusWidget(), window->Text2);
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(WindowTest, ChangeRulesOnlyEverEnable) {
    // Keyword first: the search button comes on with the first prefecture character.
    type(window->Text2, "箱");
    EXPECT_FALSE(window->Command1->isEnabled());
    EXPECT_FALSE(window->Command2->isEnabled());
    type(window->Text1, "長");
    EXPECT_TRUE(window->Command1->isEnabled());
    EXPECT_TRUE(window->Command2->isEnabled());
    // Emptying a box disables nothing.
    window->Text2->clear();
    window->Text1->clear();
    EXPECT_TRUE(window->Command1->isEnabled());
    EXPECT_TRUE(window->Command2->isEnabled());
}

TEST_F(WindowTest, OnlyThePrefectureBoxEnablesClearButNotSearch) {
    type(window->Text1, " ");  // blanks are text
    EXPECT_FALSE(window->Command1->isEnabled());
    EXPECT_TRUE(window->Command2->isEnabled());
}

TEST_F(WindowTest, NoHitsLeaveTheResultBoxAsItWas) {
    type(window->Text1, "長野県");
    type(window->Text2, "長野市");
    window->Command1->click();
    const QString before = window->Text3->toPlainText();
    EXPECT_EQ(before.count('\n'), 2);
    clearShown();

    window->Text2->setText("東京");
    window->Command1->click();
    EXPECT_EQ(messages.shown, (QStringList{"検索結果|0件のデータが見つかりました。",
                                           "郵便番号検索|見つかりません。"}));
    EXPECT_EQ(window->Text3->toPlainText(), before);
}

TEST_F(WindowTest, FailedSearchReportsOnceAndTheWindowStaysUsable) {
    type(window->Text1, "長野県");
    type(window->Text2, "箱清水");
    window->Command1->click();
    const QString before = window->Text3->toPlainText();
    clearShown();

    std::filesystem::remove(data.path() / "20nagano.txt");
    window->Command1->click();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].startsWith("郵便番号検索|101\r\nファイル「"))
        << messages.shown[0].toStdString();
    EXPECT_EQ(window->Text3->toPlainText(), before);
    clearShown();

    window->Text1->setText("京都府");
    window->Text2->setText("東塩小路");
    window->Command1->click();
    EXPECT_EQ(window->Text3->toPlainText(), "〒600-8216 住所 : 京都府京都市下京区東塩小路町\n");
}

TEST_F(WindowTest, ClearEmptiesEveryBoxAndDisablesTheButtons) {
    type(window->Text1, "長野県");
    type(window->Text2, "箱清水");
    window->Command1->click();
    window->Command2->setFocus();
    QTest::keyClick(window->Command2, Qt::Key_Return);
    EXPECT_EQ(window->Text1->text(), QString());
    EXPECT_EQ(window->Text2->text(), QString());
    EXPECT_EQ(window->Text3->toPlainText(), QString());
    EXPECT_EQ(QApplication::focusWidget(), window->Text1);
    EXPECT_FALSE(window->Command1->isEnabled());
    EXPECT_FALSE(window->Command2->isEnabled());
}

TEST_F(WindowTest, ReactivationAfterAMessageBoxKeepsTheButtons) {
    type(window->Text1, "長野県");
    type(window->Text2, "箱清水");
    QEvent deactivate(QEvent::WindowDeactivate);
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(window.get(), &deactivate);
    QApplication::sendEvent(window.get(), &activate);
    EXPECT_TRUE(window->Command1->isEnabled());
    EXPECT_TRUE(window->Command2->isEnabled());
}

TEST_F(WindowTest, EndClosesTheWindow) {
    window->Command3->click();
    EXPECT_FALSE(window->isVisible());
}

TEST(WindowStart, ButtonsAreOffEvenWhereTheDesktopNeverActivatesTheWindow) {
    frmZip window("/nonexistent");
    window.show();  // shown but never activated, as without a window manager
    EXPECT_FALSE(window.Command1->isEnabled());
    EXPECT_FALSE(window.Command2->isEnabled());
}

TEST(WindowMessageBoxes, AreModalWithOkOnlyNoIconAndTheTitle) {
    TempDir data;
    data.writeCp932("pref.txt", "長野県,20nagano,1\r\n");
    data.writeCp932("20nagano.txt", "3800801,長野県,長野市,箱清水\r\n");
    frmZip window(data.string());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.Text1->setText("長野県");
    window.Text2->setText("箱清水");

    QStringList seen;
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
        box->button(QMessageBox::Ok)->click();
    };
    QTimer::singleShot(0, answer);
    window.Command1->click();
    EXPECT_EQ(seen, QStringList{"検索結果|1件のデータが見つかりました。"});
    EXPECT_TRUE(window.Command1->isEnabled());
}

}  // namespace
