// The address list window, driven through its real widgets on the
// national data: a list opened, matched, sorted out by hand, undone and
// saved as the command line writes it; a line typed; a match cancelled;
// files that cannot be read or written.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QDropEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>

#include "list_window/list_window.h"
#include "list_window/page_preview.h"
#include "list_window/print_dialog.h"
#include "list_window/qt_translations.h"
#include "tests/pdf_reading.h"
#include "tests/test_support.h"

namespace {

using zipsearch::testing::readBytes;
using zipsearch::testing::TempDir;
using zipsearch::testing::toCp932;

constexpr int kMatchTimeoutMs = 60000;

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

// The text of the next message box the window shows, answered with the
// button given; empty when none came.
class MessageBoxAnswer {
public:
    explicit MessageBoxAnswer(QMessageBox::StandardButton button) {
        QObject::connect(&timer_, &QTimer::timeout, [this, button] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                text = box->text();
                for (QAbstractButton* shown : box->buttons()) {
                    buttons << shown->text();
                }
                timer_.stop();
                box->button(button)->click();
            }
        });
        timer_.start(10);
    }
    QString text;
    QStringList buttons;

private:
    QTimer timer_;
};

// Answers the next file dialog with a file name. The dialog fills its name
// box itself once it has read its folder, which may come late: the name is
// written until it has stayed for a few rounds, then Enter pressed.
class FileDialogAnswer {
public:
    explicit FileDialogAnswer(const QString& name) {
        QObject::connect(&timer_, &QTimer::timeout, [this, name] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr) {
                return;
            }
            auto* box = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (box->text() != name) {
                box->setText(name);
                steady_ = 0;
            } else if (++steady_ == 5) {
                timer_.stop();
                QTest::keyClick(box, Qt::Key_Return);
            }
        });
        timer_.start(20);
    }

private:
    QTimer timer_;
    int steady_ = 0;
};

class ListWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Layouts are remembered in this test's own settings.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, qs(settings.string()));
        QCoreApplication::setOrganizationName(QStringLiteral("zipsearch-tests"));
    }

    QString listPath(const std::string& name) const { return qs((scratch.path() / name).string()); }

    static bool matched(ListWindow& window, const QString& path) {
        QSignalSpy matchedSpy(&window, &ListWindow::listMatched);
        return window.openList(path) &&
               (matchedSpy.count() > 0 || matchedSpy.wait(kMatchTimeoutMs));
    }

    static QTableView* table(ListWindow& window) {
        return window.findChild<QTableView*>(QStringLiteral("table"));
    }

    // The value a column (by its header) shows in a row of the table.
    static QString cell(ListWindow& window, int row, const QString& header) {
        const QAbstractItemModel* model = table(window)->model();
        for (int column = 0; column < model->columnCount(); ++column) {
            if (model->headerData(column, Qt::Horizontal).toString() == header) {
                return model->index(row, column).data().toString();
            }
        }
        return QStringLiteral("no column ") + header;
    }

    static QModelIndex indexOf(ListWindow& window, int row, const QString& header) {
        const QAbstractItemModel* model = table(window)->model();
        for (int column = 0; column < model->columnCount(); ++column) {
            if (model->headerData(column, Qt::Horizontal).toString() == header) {
                return model->index(row, column);
            }
        }
        return {};
    }

    TempDir scratch;
    TempDir settings;
    const std::string data = ZIPSEARCH_NATIONAL_DATA;
};

const std::string kList =
    "氏名,住所,電話\r\n"
    "山田,長野県長野市箱清水1-2,026\r\n"
    "鈴木,京都府京都市中京区下丸屋町,075\r\n"
    "佐藤,東京都千代田区丸の打1-1,03\r\n";

// The command line's answer for a list, its standard output.
std::string commandLineList(const std::filesystem::path& list, const TempDir& scratch,
                            const std::vector<std::string>& more = {}) {
    std::vector<std::string> args{"--batch", "--address", "--csv-column=2", "--csv-header"};
    args.insert(args.end(), more.begin(), more.end());
    args.push_back(list.string());
    return zipsearch::testing::runProgram(ZIPSEARCH_CLI, args, scratch).out;
}

// Open, match, filter, choose a candidate, correct an address, undo and
// redo, save: the saved bytes are the command line's with the two
// records the user changed.
TEST_F(ListWindowTest, AListIsMatchedSortedOutByHandAndSaved) {
    scratch.writeBytes("名簿.csv", toCp932(kList));
    ListWindow window(data);
    window.show();
    ASSERT_TRUE(matched(window, listPath("名簿.csv")));

    EXPECT_TRUE(window.windowTitle().startsWith(QStringLiteral("名簿.csv")));
    EXPECT_TRUE(window.findChild<QCheckBox*>(QStringLiteral("headerBox"))->isChecked());
    EXPECT_EQ(window.findChild<QPushButton*>(QStringLiteral("addressColumnsButton"))->text(),
              QStringLiteral("2: 住所"));
    EXPECT_TRUE(window.findChild<QComboBox*>(QStringLiteral("encodingBox"))
                    ->itemText(0)
                    .contains(QStringLiteral("CP932")));
    EXPECT_TRUE(window.findChild<QLabel*>(QStringLiteral("dataLabel"))
                    ->text()
                    .contains(QStringLiteral("ken_all.zip")));
    ASSERT_EQ(table(window)->model()->rowCount(), 3);
    EXPECT_EQ(cell(window, 0, QStringLiteral("郵便番号")), QStringLiteral("380-0801"));
    EXPECT_EQ(cell(window, 0, QStringLiteral("状態")), QStringLiteral("決定"));
    EXPECT_EQ(cell(window, 1, QStringLiteral("状態")), QStringLiteral("複数候補"));
    EXPECT_EQ(cell(window, 2, QStringLiteral("状態")), QStringLiteral("要確認"));

    // Unchanged, the list is saved as the command line writes it.
    const std::filesystem::path list = scratch.path() / "名簿.csv";
    const std::string byCommandLine = commandLineList(list, scratch);
    ASSERT_FALSE(byCommandLine.empty());
    ASSERT_TRUE(window.saveTo(listPath("unchanged.csv")));
    EXPECT_EQ(readBytes(scratch.path() / "unchanged.csv"), byCommandLine);

    auto* tabs = window.findChild<QTabBar*>(QStringLiteral("filterTabs"));
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("複数候補 (1)"));
    tabs->setCurrentIndex(2);
    ASSERT_EQ(table(window)->model()->rowCount(), 1);

    // The second candidate, chosen in the row.
    const QModelIndex code = indexOf(window, 0, QStringLiteral("郵便番号"));
    table(window)->setCurrentIndex(code);
    table(window)->edit(code);
    auto* chooser = table(window)->viewport()->findChild<QComboBox*>();
    ASSERT_NE(chooser, nullptr);
    ASSERT_EQ(chooser->count(), 2);
    EXPECT_TRUE(chooser->itemText(1).contains(QStringLiteral("河原町通御池下る")));
    QTest::keyClick(chooser, Qt::Key_Down);
    tabs->setCurrentIndex(0);
    EXPECT_EQ(cell(window, 1, QStringLiteral("郵便番号")), QStringLiteral("604-8006"));
    EXPECT_EQ(cell(window, 1, QStringLiteral("状態")), QStringLiteral("手動選択"));
    EXPECT_EQ(tabs->tabText(8), QStringLiteral("手動で変更 (1)"));
    EXPECT_TRUE(window.isWindowModified());

    // An address corrected in place is matched again.
    const QModelIndex address = indexOf(window, 2, QStringLiteral("住所"));
    table(window)->setCurrentIndex(address);
    table(window)->edit(address);
    auto* editor = table(window)->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("東京都千代田区丸の内1-1"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return cell(window, 2, QStringLiteral("状態")) == QStringLiteral("決定"); }, 5000));
    EXPECT_EQ(cell(window, 2, QStringLiteral("郵便番号")), QStringLiteral("100-0005"));

    // Undone and redone from the keyboard.
    QTest::keyClick(table(window), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(cell(window, 2, QStringLiteral("状態")), QStringLiteral("要確認"));
    EXPECT_EQ(cell(window, 2, QStringLiteral("住所")), QStringLiteral("東京都千代田区丸の打1-1"));
    QTest::keyClick(table(window), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(cell(window, 2, QStringLiteral("状態")), QStringLiteral("決定"));

    ASSERT_TRUE(window.saveTo(listPath("changed.csv")));
    EXPECT_EQ(readBytes(scratch.path() / "changed.csv"),
              toCp932("氏名,住所,電話,郵便番号,候補数,状態\r\n"
                      "山田,長野県長野市箱清水1-2,026,380-0801,1,決定\r\n"
                      "鈴木,京都府京都市中京区下丸屋町,075,604-8006,2,手動選択\r\n"
                      "佐藤,東京都千代田区丸の内1-1,03,100-0005,1,決定\r\n"));
    EXPECT_FALSE(window.isWindowModified());
}

// Ctrl+S offers NAME-郵便番号.csv beside the list and Enter takes it;
// saving over the open list asks first; a failing write (a full disk)
// says so and leaves the list, its changes and the old file as they were;
// closing with unsaved changes asks.
TEST_F(ListWindowTest, SavingAsksWhereItMustAndLosesNothingWhenItFails) {
    scratch.writeBytes("名簿.csv", toCp932(kList));
    ListWindow window(data);
    window.show();
    ASSERT_TRUE(matched(window, listPath("名簿.csv")));
    EXPECT_EQ(window.suggestedSavePath(), listPath("名簿-郵便番号.csv"));

    {
        // The name the dialog offers, taken by Enter.
        const FileDialogAnswer offered(QStringLiteral("名簿-郵便番号.csv"));
        QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    }
    EXPECT_EQ(readBytes(scratch.path() / "名簿-郵便番号.csv"),
              commandLineList(scratch.path() / "名簿.csv", scratch));

    // Over the open list: asked, and No leaves it alone.
    {
        MessageBoxAnswer no(QMessageBox::No);
        const FileDialogAnswer openList(QStringLiteral("名簿.csv"));
        // The offscreen platform gives activation back only when asked.
        QApplication::setActiveWindow(&window);
        QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(no.text.contains(QStringLiteral("元の一覧は残りません")))
            << no.text.toStdString();
        EXPECT_EQ(readBytes(scratch.path() / "名簿.csv"), toCp932(kList));
    }

    window.findChild<QLineEdit*>(QStringLiteral("lineEdit"))->setFocus();
    const QModelIndex code = indexOf(window, 1, QStringLiteral("郵便番号"));
    table(window)->model()->setData(code, QStringLiteral("604-8006"));
    ASSERT_TRUE(window.isWindowModified());
    {
        MessageBoxAnswer ok(QMessageBox::Ok);
        EXPECT_FALSE(window.saveTo(QStringLiteral("/dev/full")));
        EXPECT_TRUE(ok.text.contains(QStringLiteral("/dev/full に保存できませんでした")));
        EXPECT_TRUE(ok.text.contains(QStringLiteral("変更はこのウィンドウに残っています")));
    }
    EXPECT_TRUE(window.isWindowModified());
    EXPECT_EQ(cell(window, 1, QStringLiteral("郵便番号")), QStringLiteral("604-8006"));

    // A file that cannot grow past a few bytes: the old file stays whole.
    scratch.writeBytes("old.csv", "old contents\r\n");
    {
        rlimit before{};
        getrlimit(RLIMIT_FSIZE, &before);
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = before;
        small.rlim_cur = 64;
        setrlimit(RLIMIT_FSIZE, &small);
        MessageBoxAnswer ok(QMessageBox::Ok);
        const bool saved = window.saveTo(listPath("old.csv"));
        setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, previous);
        EXPECT_FALSE(saved);
        EXPECT_FALSE(ok.text.isEmpty());
    }
    EXPECT_EQ(readBytes(scratch.path() / "old.csv"), "old contents\r\n");

    {
        MessageBoxAnswer cancel(QMessageBox::Cancel);
        EXPECT_FALSE(window.close());
        EXPECT_TRUE(cancel.text.contains(QStringLiteral("保存されていません")));
        EXPECT_TRUE(window.isVisible());
    }
    {
        MessageBoxAnswer discard(QMessageBox::Discard);
        EXPECT_TRUE(window.close());
    }
}

// Files that are not address lists are refused with a message that says
// why, and the list already open stays.
TEST_F(ListWindowTest, FilesThatAreNotListsAreRefusedWithAMessage) {
    scratch.writeBytes("名簿.csv", kList);
    scratch.writeBytes("picture.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    std::filesystem::create_directory(scratch.path() / "folder.csv");
    ListWindow window(data);
    ASSERT_TRUE(matched(window, listPath("名簿.csv")));
    struct Case {
        std::string name;
        QString says;
    };
    for (const Case& c : {Case{"picture.png", QStringLiteral("CSV の一覧として読めません")},
                          Case{"missing.csv", QStringLiteral("を開けません")},
                          Case{"folder.csv", QStringLiteral("フォルダーです")}}) {
        MessageBoxAnswer ok(QMessageBox::Ok);
        window.openList(listPath(c.name));
        EXPECT_TRUE(QTest::qWaitFor([&ok] { return !ok.text.isEmpty(); }, kMatchTimeoutMs));
        EXPECT_TRUE(ok.text.contains(c.says)) << ok.text.toStdString();
        EXPECT_TRUE(window.windowTitle().startsWith(QStringLiteral("名簿.csv")));
        EXPECT_EQ(table(window)->model()->rowCount(), 3);
    }
}

// The window and the command line match a list through one pipeline: the
// same statuses and the same bytes saved, whatever the list holds; a file
// one of them refuses, the other refuses too.
TEST_F(ListWindowTest, TheWindowAndTheCommandLineGiveAListTheSameAnswer) {
    using namespace std::string_literals;
    struct Case {
        const char* name;
        std::string list;
        std::vector<std::string> options = {};  // the command line's for what the window guesses
    };
    const std::string header = "氏名,住所\r\n";
    for (const Case& c : {
             Case{"minus sign in a code", header + "山田,〒380−0801 長野県長野市箱清水1-2\r\n" +
                                              "鈴木,長野県長野市箱清水1-2 〒100−0001\r\n"},
             Case{"blank line", header + "山田,長野県長野市箱清水1-2\r\n\r\n" +
                                    "鈴木,東京都千代田区丸の打1-1\r\n"},
             Case{"short record", header + "山田\r\n鈴木,長野県長野市箱清水1-2\r\n"},
             Case{"long record", header + "山田,長野県長野市箱清水1-2,026,x\r\n"},
             Case{"not text", toCp932(header) + "\x8E\x52\x93\x63,\xFF\r\n" +
                                  toCp932("鈴木,長野県長野市箱清水1-2\r\n")},
             Case{"NUL byte", header + "山\0田,長野県長野市箱清水1-2\r\n"s},
             Case{"company list",
                  "会社名,住所\r\nトヨタ自動車株式会社,愛知県豊田市トヨタ町1\r\n"
                  "東京商事,東京都千代田区丸の内1-1\r\n",
                  {"--name-column=1"}},
             Case{"code column",
                  "氏名,住所,郵便番号\r\n山田,長野県長野市箱清水1-2,\r\n"
                  "鈴木,長野県長野市箱清水1-2,未定\r\n佐藤,長野県長野市,\r\n",
                  {"--code-column=3"}},
         }) {
        SCOPED_TRACE(c.name);
        scratch.writeBytes("list.csv", c.list);
        const std::string byCommandLine =
            commandLineList(scratch.path() / "list.csv", scratch, c.options);
        ListWindow window(data);
        if (c.list.find('\0') != std::string::npos) {
            MessageBoxAnswer ok(QMessageBox::Ok);
            window.openList(listPath("list.csv"));
            EXPECT_TRUE(QTest::qWaitFor([&ok] { return !ok.text.isEmpty(); }, kMatchTimeoutMs));
            EXPECT_TRUE(ok.text.contains(QStringLiteral("CSV の一覧として読めません")));
            EXPECT_EQ(byCommandLine, "");
            continue;
        }
        ASSERT_TRUE(matched(window, listPath("list.csv")));
        ASSERT_TRUE(window.saveTo(listPath("saved.csv")));
        EXPECT_NE(byCommandLine, "");
        EXPECT_EQ(readBytes(scratch.path() / "saved.csv"), byCommandLine);
    }
}

// A long list is matched off the window's thread: the window answers
// while it runs, and Esc stops it; matched again, it ends whole.
TEST_F(ListWindowTest, MatchingALongListCanBeCancelled) {
    std::string list = "住所\n";
    for (int record = 0; record < 200000; ++record) {
        list += record % 2 == 0 ? "長野県長野市箱清水1-2\n" : "京都府京都市中京区下丸屋町\n";
    }
    scratch.writeBytes("long.csv", list);
    ListWindow window(data);
    window.show();
    ASSERT_TRUE(window.openList(listPath("long.csv")));
    auto* progress = window.findChild<QProgressBar*>(QStringLiteral("progress"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return progress->value() > 0; }, kMatchTimeoutMs));
    EXPECT_TRUE(progress->isVisible());
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(progress->isVisible());
    EXPECT_TRUE(window.statusBar()->currentMessage().contains(QStringLiteral("中止")));
    EXPECT_LT(progress->value(), 200001);

    QSignalSpy matchedSpy(&window, &ListWindow::listMatched);
    QTest::keyClick(&window, Qt::Key_F5);
    ASSERT_TRUE(matchedSpy.wait(kMatchTimeoutMs));
    auto* tabs = window.findChild<QTabBar*>(QStringLiteral("filterTabs"));
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("すべて (200000)"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("決定 (100000)"));
}

// An edit outlives a rematch that is cancelled: F5 then Esc then Ctrl+Z
// undoes nothing of the rematch's (the history went with it) and the window
// stays up with the edit in place; matched again, the record answers to it.
TEST_F(ListWindowTest, AnEditOutlivesACancelledRematchAndItsUndo) {
    std::string list = "住所\n";
    for (int record = 0; record < 100000; ++record) {
        list += "長野県長野市箱清水1-2\n";
    }
    scratch.writeBytes("long.csv", list);
    ListWindow window(data);
    window.show();
    ASSERT_TRUE(matched(window, listPath("long.csv")));
    const int last = table(window)->model()->rowCount() - 1;
    table(window)->model()->setData(indexOf(window, last, QStringLiteral("住所")),
                                    QStringLiteral("東京都千代田区丸の内1-1"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return cell(window, last, QStringLiteral("郵便番号")) == "100-0005"; }, 5000));

    QTest::keyClick(&window, Qt::Key_F5);
    QTest::keyClick(&window, Qt::Key_Escape);
    // The rows matching had not reached come back a batch at a time.
    ASSERT_TRUE(QTest::qWaitFor([&] { return table(window)->model()->rowCount() > last; }, 5000));
    for (const Qt::KeyboardModifiers modifiers :
         {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::ControlModifier | Qt::ShiftModifier,
          Qt::KeyboardModifiers(Qt::ControlModifier)}) {
        QTest::keyClick(table(window), Qt::Key_Z, modifiers);
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(cell(window, last, QStringLiteral("住所")), "東京都千代田区丸の内1-1");
    }

    QSignalSpy matchedSpy(&window, &ListWindow::listMatched);
    QTest::keyClick(&window, Qt::Key_F5);
    ASSERT_TRUE(matchedSpy.wait(kMatchTimeoutMs));
    EXPECT_EQ(cell(window, last, QStringLiteral("郵便番号")), "100-0005");
    EXPECT_EQ(cell(window, 0, QStringLiteral("郵便番号")), "380-0801");
}

// A list without a header row: its first record, which holds an ID, a
// phone number and an address, is a customer like the others.
TEST_F(ListWindowTest, AListWithoutAHeaderKeepsItsFirstRecord) {
    scratch.writeBytes("customers.csv",
                       "1001,山田,090-1234-5678,東京都千代田区丸の内1-9-1\n"
                       "1002,鈴木,026-123-4567,長野県長野市箱清水1-2\n");
    ListWindow window(data);
    ASSERT_TRUE(matched(window, listPath("customers.csv")));
    EXPECT_FALSE(window.findChild<QCheckBox*>(QStringLiteral("headerBox"))->isChecked());
    ASSERT_EQ(table(window)->model()->rowCount(), 2);
    EXPECT_EQ(cell(window, 0, QStringLiteral("郵便番号")), "100-0005");
    EXPECT_EQ(cell(window, 1, QStringLiteral("郵便番号")), "380-0801");
}

// A list saved here opens where it was left: the fields the save added
// are known by their names and replaced, not added again, and the code
// chosen by hand is kept; saved again, it is the same, byte for byte, and
// so is the command line's answer for it.
TEST_F(ListWindowTest, ASavedListReopensWhereItWasLeft) {
    scratch.writeBytes("名簿.csv", toCp932(kList));
    std::string saved;
    {
        ListWindow window(data);
        ASSERT_TRUE(matched(window, listPath("名簿.csv")));
        table(window)->model()->setData(indexOf(window, 1, QStringLiteral("郵便番号")),
                                        QStringLiteral("604-8006"));
        ASSERT_EQ(cell(window, 1, QStringLiteral("状態")), "手動選択");
        ASSERT_TRUE(window.saveTo(listPath("名簿-郵便番号.csv")));
        saved = readBytes(scratch.path() / "名簿-郵便番号.csv");
    }
    ListWindow again(data);
    ASSERT_TRUE(matched(again, listPath("名簿-郵便番号.csv")));
    EXPECT_EQ(again.findChild<QComboBox*>(QStringLiteral("codeColumnBox"))->currentIndex(), 0);
    EXPECT_EQ(cell(again, 1, QStringLiteral("状態")), "手動選択");
    ASSERT_TRUE(again.saveTo(listPath("again.csv")));
    EXPECT_EQ(readBytes(scratch.path() / "again.csv"), saved);
    EXPECT_EQ(commandLineList(scratch.path() / "名簿-郵便番号.csv", scratch), saved);
}

// Rows are numbered as the list's records, a cell of two lines or not, and
// a list opened after another shows all its records whatever tab the last
// one was on.
TEST_F(ListWindowTest, RowsAreNumberedAndANewListIsShownWhole) {
    scratch.writeBytes("first.csv",
                       "氏名,住所\n山田,\"長野県長野市\n箱清水1-2\"\n鈴木,長野県長野市箱清水1-2\n");
    scratch.writeBytes("second.csv", kList);
    ListWindow window(data);
    ASSERT_TRUE(matched(window, listPath("first.csv")));
    const QAbstractItemModel* model = table(window)->model();
    EXPECT_EQ(model->headerData(0, Qt::Vertical).toInt(), 1);
    EXPECT_EQ(model->headerData(1, Qt::Vertical).toInt(), 2);
    window.findChild<QTabBar*>(QStringLiteral("filterTabs"))->setCurrentIndex(2);
    ASSERT_TRUE(matched(window, listPath("second.csv")));
    EXPECT_EQ(window.findChild<QTabBar*>(QStringLiteral("filterTabs"))->currentIndex(), 0);
    EXPECT_EQ(table(window)->model()->rowCount(), 3);
}

// The status bar says how old the data are, and past 400 days how to make
// them current, as the command line does.
TEST_F(ListWindowTest, TheDataAgeIsSaid) {
    TempDir old;
    old.writeBytes("sources.txt", "addresses\t124511\tken_all.zip\t2020-01-31\n");
    ListWindow window(old.string());
    const QString said = window.findChild<QLabel*>(QStringLiteral("dataLabel"))->text();
    EXPECT_TRUE(said.contains(QStringLiteral("ken_all.zip 2020-01-31"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("日前のデータ"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("zipdata --download"))) << said.toStdString();
}

// In a wide window the address's column takes the width the others leave.
TEST_F(ListWindowTest, TheAddressTakesAWideWindowsSpareWidth) {
    scratch.writeBytes("名簿.csv", kList);
    ListWindow window(data);
    window.resize(1600, 800);
    window.show();
    ASSERT_TRUE(matched(window, listPath("名簿.csv")));
    QHeaderView* header = table(window)->horizontalHeader();
    const int address = indexOf(window, 0, QStringLiteral("住所")).column();
    EXPECT_GT(header->sectionSize(address), 500);
    EXPECT_GE(header->length(), table(window)->viewport()->width() - 20);
}

// Quick edits of one record's fields, each matched before the last is
// taken, end matched with every one of them.
TEST_F(ListWindowTest, QuickEditsOfOneRecordAreMatchedTogether) {
    scratch.writeBytes("split.csv",
                       "氏名,都道府県,市区町村,番地\n"
                       "山田,東京都,千代田区,丸の内1-1\n");
    ListWindow window(data);
    window.show();
    ASSERT_TRUE(matched(window, listPath("split.csv")));
    ASSERT_EQ(cell(window, 0, QStringLiteral("郵便番号")), "100-0005");
    QAbstractItemModel* model = table(window)->model();
    model->setData(indexOf(window, 0, QStringLiteral("都道府県")), QStringLiteral("長野県"));
    model->setData(indexOf(window, 0, QStringLiteral("市区町村")), QStringLiteral("長野市"));
    model->setData(indexOf(window, 0, QStringLiteral("番地")), QStringLiteral("箱清水1-2"));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return cell(window, 0, QStringLiteral("郵便番号")) == "380-0801"; }, 5000));
    // Nothing later takes it back.
    QTest::qWait(300);
    EXPECT_EQ(cell(window, 0, QStringLiteral("郵便番号")), "380-0801");
    EXPECT_EQ(cell(window, 0, QStringLiteral("状態")), "決定");
}

// A code that differs from the address's is shown beside it, and taken
// into the list's own column for the selected rows with one action, which
// one undo takes back.
TEST_F(ListWindowTest, AFoundCodeIsTakenWithOneAction) {
    scratch.writeBytes("codes.csv",
                       "氏名,住所,郵便番号\n"
                       "山田,長野県長野市箱清水1-2,100-0005\n"
                       "鈴木,東京都千代田区丸の内1-1,未定\n"
                       "佐藤,長野県長野市箱清水1-2,380-0801\n");
    ListWindow window(data);
    window.show();
    ASSERT_TRUE(matched(window, listPath("codes.csv")));
    EXPECT_EQ(window.findChild<QComboBox*>(QStringLiteral("codeColumnBox"))->currentIndex(), 3);
    EXPECT_EQ(cell(window, 0, QStringLiteral("見つかった郵便番号")), "380-0801");
    EXPECT_EQ(cell(window, 1, QStringLiteral("見つかった郵便番号")), "100-0005");
    EXPECT_EQ(cell(window, 1, QStringLiteral("状態")), "郵便番号相違");
    EXPECT_EQ(cell(window, 2, QStringLiteral("見つかった郵便番号")), "");

    table(window)->selectAll();
    QTest::keyClick(table(window), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(cell(window, 0, QStringLiteral("郵便番号")), "380-0801");
    EXPECT_EQ(cell(window, 1, QStringLiteral("郵便番号")), "100-0005");
    EXPECT_EQ(cell(window, 2, QStringLiteral("郵便番号")), "380-0801");
    EXPECT_EQ(cell(window, 0, QStringLiteral("状態")), "手動選択");
    QTest::keyClick(table(window), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(cell(window, 0, QStringLiteral("郵便番号")), "100-0005");
    EXPECT_EQ(cell(window, 1, QStringLiteral("郵便番号")), "未定");
}

// An old name's address today and the address a slip was read as are
// shown by the status and written into the list's address with one action
// (in a list whose address has several columns, into the first, the others
// emptied); a decided record is left as it is.
TEST_F(ListWindowTest, ARevisedAddressIsTakenWithOneAction) {
    scratch.writeBytes("old.csv",
                       "氏名,住所\n"
                       "山田,岩手県東磐井郡東山町長坂字町1-2-3\n"
                       "鈴木,東京都千代田区丸の打1-1\n"
                       "佐藤,長野県長野市箱清水1-2\n");
    scratch.writeBytes("split.csv",
                       "氏名,都道府県,市区町村,番地\n"
                       "山田,東京都,千代田区,丸の打1-1\n");
    for (const char* name : {"old.csv", "split.csv"}) {
        ListWindow window(data);
        window.show();
        ASSERT_TRUE(matched(window, listPath(name))) << name;
        table(window)->selectAll();
        const QString status =
            indexOf(window, 0, QStringLiteral("状態")).data(Qt::ToolTipRole).toString();
        QTest::keyClick(table(window), Qt::Key_U, Qt::ControlModifier | Qt::ShiftModifier);
        if (name == std::string("old.csv")) {
            EXPECT_EQ(status, QStringLiteral("今日の住所: 岩手県一関市東山町長坂字町1-2-3"));
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return cell(window, 1, QStringLiteral("状態")) == "決定"; }, 5000));
            EXPECT_EQ(cell(window, 0, QStringLiteral("住所")), "岩手県一関市東山町長坂字町1-2-3");
            EXPECT_EQ(cell(window, 0, QStringLiteral("状態")), "決定");
            EXPECT_EQ(cell(window, 1, QStringLiteral("住所")), "東京都千代田区丸の内1-1");
            EXPECT_EQ(cell(window, 2, QStringLiteral("住所")), "長野県長野市箱清水1-2");
        } else {
            EXPECT_EQ(status, QStringLiteral("読み取った住所: 東京都千代田区丸の内1-1"));
            EXPECT_TRUE(QTest::qWaitFor(
                [&] {
                    return cell(window, 0, QStringLiteral("市区町村")).isEmpty() &&
                           cell(window, 0, QStringLiteral("番地")).isEmpty();
                },
                5000));
            EXPECT_EQ(cell(window, 0, QStringLiteral("都道府県")), "東京都千代田区丸の内1-1");
            EXPECT_EQ(cell(window, 0, QStringLiteral("状態")), "決定");
        }
    }
}

// Qt's own dialogs and buttons speak Japanese, as the window does: the
// prompt on closing with unsaved changes asks with 保存, 破棄 and キャンセル.
TEST_F(ListWindowTest, QtsOwnButtonsSpeakJapanese) {
    installQtTranslations(*QCoreApplication::instance());
    scratch.writeBytes("名簿.csv", kList);
    ListWindow window(data);
    window.show();
    ASSERT_TRUE(matched(window, listPath("名簿.csv")));
    table(window)->model()->setData(indexOf(window, 2, QStringLiteral("住所")),
                                    QStringLiteral("東京都千代田区丸の内1-1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.isWindowModified(); }, 5000));
    MessageBoxAnswer cancel(QMessageBox::Cancel);
    window.close();
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(cancel.buttons.join(' ').contains(QStringLiteral("キャンセル")))
        << cancel.buttons.join(' ').toStdString();
    EXPECT_TRUE(cancel.buttons.join(' ').contains(QStringLiteral("保存")))
        << cancel.buttons.join(' ').toStdString();
}

// The address over several columns and a code column of the list's own,
// chosen by the user, are remembered for the file; the code column is
// filled and checked instead of a code being added.
TEST_F(ListWindowTest, ChoicesAreRememberedPerFile) {
    scratch.writeBytes("split.csv",
                       "山田,長野県,長野市,箱清水1-2,\n"
                       "鈴木,東京都,千代田区,丸の内1-1,100-0001\n");
    {
        ListWindow window(data);
        ASSERT_TRUE(matched(window, listPath("split.csv")));
        EXPECT_FALSE(window.findChild<QCheckBox*>(QStringLiteral("headerBox"))->isChecked());
        EXPECT_TRUE(window.findChild<QPushButton*>(QStringLiteral("addressColumnsButton"))
                        ->text()
                        .startsWith(QStringLiteral("2列目（長野県） + 3列目")));
        auto* codeColumn = window.findChild<QComboBox*>(QStringLiteral("codeColumnBox"));
        QSignalSpy matchedSpy(&window, &ListWindow::listMatched);
        codeColumn->setCurrentIndex(5);
        emit codeColumn->activated(5);
        ASSERT_TRUE(matchedSpy.wait(kMatchTimeoutMs));
        ASSERT_TRUE(window.saveTo(listPath("split-out.csv")));
    }
    EXPECT_EQ(readBytes(scratch.path() / "split-out.csv"),
              "山田,長野県,長野市,箱清水1-2,380-0801,,1,決定\n"
              "鈴木,東京都,千代田区,丸の内1-1,100-0001,100-0005,1,郵便番号相違\n");

    ListWindow again(data);
    ASSERT_TRUE(matched(again, listPath("split.csv")));
    EXPECT_EQ(again.findChild<QComboBox*>(QStringLiteral("codeColumnBox"))->currentIndex(), 5);
    EXPECT_EQ(cell(again, 0, QStringLiteral("5列目")), QStringLiteral("380-0801"));
}

// The address's columns are read in the order a user checks them (the
// town after the street here), and the addressees' column a user chooses
// (one no name guesses) is read after the address, for an office's own code.
TEST_F(ListWindowTest, AddressColumnsInAnyOrderAndAnAddresseesColumnAreChosen) {
    scratch.writeBytes("取引先.csv",
                       "取引先,番地,市区町村\r\nトヨタ自動車株式会社,トヨタ町1,愛知県豊田市\r\n");
    ListWindow window(data);
    ASSERT_TRUE(matched(window, listPath("取引先.csv")));
    auto* button = window.findChild<QPushButton*>(QStringLiteral("addressColumnsButton"));
    ASSERT_EQ(button->menu()->actions().size(), 3);
    // Each choice lays the list out anew, and the menu with it.
    const auto set = [button](int column, bool checked) {
        QAction* action = button->menu()->actions()[column - 1];
        if (action->isChecked() != checked) {
            action->trigger();
        }
    };
    set(3, true);
    set(1, false);
    set(2, false);
    set(2, true);
    auto* names = window.findChild<QComboBox*>(QStringLiteral("nameColumnBox"));
    QSignalSpy matchedSpy(&window, &ListWindow::listMatched);
    names->setCurrentIndex(1);
    emit names->activated(1);
    ASSERT_TRUE(matchedSpy.wait(kMatchTimeoutMs));
    EXPECT_EQ(button->text(), QStringLiteral("3: 市区町村 + 2: 番地"));
    EXPECT_EQ(cell(window, 0, QStringLiteral("郵便番号")), "471-8571");
    EXPECT_EQ(cell(window, 0, QStringLiteral("状態")), "決定");
}

// A line typed shows its candidates without a button; Enter copies the
// first code.
TEST_F(ListWindowTest, ALineShowsItsCandidatesAsItIsTyped) {
    ListWindow window(data);
    window.show();
    auto* line = window.findChild<QLineEdit*>(QStringLiteral("lineEdit"));
    auto* candidates = window.findChild<QTreeWidget*>(QStringLiteral("lineCandidates"));
    line->setFocus();
    QSignalSpy answered(&window, &ListWindow::lineAnswered);
    // Typed as an input method commits text, a character at a time.
    for (const QChar character : QStringLiteral("長野市箱清水1-2")) {
        QInputMethodEvent typed;
        typed.setCommitString(character);
        QApplication::sendEvent(line, &typed);
    }
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return candidates->topLevelItemCount() == 1 &&
                   candidates->topLevelItem(0)->text(0) == QStringLiteral("380-0801");
        },
        kMatchTimeoutMs));
    EXPECT_EQ(candidates->topLevelItem(0)->text(1), QStringLiteral("長野県長野市箱清水"));
    EXPECT_EQ(candidates->topLevelItem(0)->text(2), QStringLiteral("決定"));
    EXPECT_EQ(candidates->topLevelItem(0)->text(3), QStringLiteral("1-2"));
    QTest::keyClick(line, Qt::Key_Return);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("380-0801"));
}

// The customer barcode and the address in its parts are columns a user
// adds from the menu: shown, drawn in the barcode's tooltip, copied with
// one action, saved with the list as the command line writes them, and
// there again when the list, or the list saved, is opened.
TEST_F(ListWindowTest, BarcodesAndAddressPartsAreColumnsAUserAdds) {
    scratch.writeBytes("mail.csv",
                       "氏名,住所\n"
                       "山田,東京都千代田区霞が関1丁目3番2号 郵便プラザ503室\n"
                       "鈴木,府中市1-2\n");
    const auto action = [](ListWindow& window, const QString& text) {
        for (QAction* action : window.findChildren<QAction*>()) {
            if (action->text() == text) {
                return action;
            }
        }
        return static_cast<QAction*>(nullptr);
    };
    {
        ListWindow window(data);
        window.show();
        ASSERT_TRUE(matched(window, listPath("mail.csv")));
        EXPECT_EQ(cell(window, 0, QStringLiteral("カスタマバーコード")),
                  QStringLiteral("no column カスタマバーコード"));
        action(window, QStringLiteral("カスタマバーコード(&B)"))->trigger();
        action(window, QStringLiteral("都道府県・市区町村・町域・番地以降(&P)"))->trigger();
        EXPECT_EQ(cell(window, 0, QStringLiteral("カスタマバーコード")), "10000131-3-2-503");
        EXPECT_EQ(cell(window, 1, QStringLiteral("カスタマバーコード")), "");
        EXPECT_EQ(cell(window, 0, QStringLiteral("都道府県")), "東京都");
        EXPECT_EQ(cell(window, 0, QStringLiteral("町域")), "霞が関");
        EXPECT_EQ(cell(window, 0, QStringLiteral("番地以降")), "1丁目3番2号 郵便プラザ503室");
        EXPECT_EQ(cell(window, 1, QStringLiteral("市区町村")), "");
        const QString drawn = indexOf(window, 0, QStringLiteral("カスタマバーコード"))
                                  .data(Qt::ToolTipRole)
                                  .toString();
        EXPECT_TRUE(drawn.startsWith(QStringLiteral("<img src=\"data:image/png;base64,")));
        EXPECT_TRUE(drawn.endsWith(QStringLiteral("10000131-3-2-503")));
        EXPECT_TRUE(indexOf(window, 1, QStringLiteral("カスタマバーコード"))
                        .data(Qt::ToolTipRole)
                        .toString()
                        .contains(QStringLiteral("決定していない")));

        table(window)->selectAll();
        QTest::keyClick(table(window), Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("10000131-3-2-503\n"));

        ASSERT_TRUE(window.saveTo(listPath("mail-郵便番号.csv")));
        EXPECT_EQ(readBytes(scratch.path() / "mail-郵便番号.csv"),
                  commandLineList(scratch.path() / "mail.csv", scratch,
                                  {"--barcode", "--split-address"}));
    }
    for (const char* name : {"mail.csv", "mail-郵便番号.csv"}) {
        ListWindow again(data);
        ASSERT_TRUE(matched(again, listPath(name)));
        EXPECT_TRUE(action(again, QStringLiteral("カスタマバーコード(&B)"))->isChecked()) << name;
        EXPECT_EQ(cell(again, 0, QStringLiteral("カスタマバーコード")), "10000131-3-2-503") << name;
        EXPECT_EQ(cell(again, 0, QStringLiteral("番地以降")), "1丁目3番2号 郵便プラザ503室")
            << name;
    }
}

// A decided line's customer barcode is drawn under its candidates at its
// printed size, with its data; a line not decided shows none.
TEST_F(ListWindowTest, ADecidedLineShowsItsBarcode) {
    ListWindow window(data);
    window.show();
    auto* line = window.findChild<QLineEdit*>(QStringLiteral("lineEdit"));
    auto* picture = window.findChild<QLabel*>(QStringLiteral("barcodePicture"));
    auto* shownData = window.findChild<QLabel*>(QStringLiteral("barcodeData"));
    line->setText(QStringLiteral("東京都千代田区霞が関1丁目3番2号 郵便プラザ503室"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return picture->isVisible(); }, kMatchTimeoutMs));
    EXPECT_EQ(shownData->text(), QStringLiteral("カスタマバーコード: 10000131-3-2-503"));
    // 83.8 mm, margins included, at 96 dots an inch.
    EXPECT_NEAR(picture->pixmap().deviceIndependentSize().width(), 83.8 / 25.4 * 96, 1.5);
    line->setText(QStringLiteral("府中市1-2"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !picture->isVisible(); }, kMatchTimeoutMs));
    EXPECT_FALSE(shownData->isVisible());
}

// 印刷 (Ctrl+P): the decided records on the paper chosen, the addressee's
// columns guessed from the header, a preview that pages through them, the
// records left out listed with why and printed on request, a PDF beside the
// list; the choices remembered for the list.
TEST_F(ListWindowTest, AListIsPrintedWithAPreview) {
    scratch.writeBytes("mail.csv",
                       "氏名,会社名,住所\n"
                       "山田,,東京都千代田区霞が関1丁目3番2号 郵便プラザ503室\n"
                       ",株式会社サンプル,長野県長野市箱清水1-2\n"
                       "鈴木,,府中市1-2\n");
    ListWindow window(data);
    window.show();
    ASSERT_TRUE(matched(window, listPath("mail.csv")));
    const auto inDialog = [&](const std::function<void(PrintDialog&)>& check) {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<PrintDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            seen = true;
            check(*dialog);
            dialog->reject();
        });
        QAction* print = nullptr;
        for (QAction* action : window.findChildren<QAction*>()) {
            if (action->text() == QStringLiteral("印刷(&P)...")) {
                print = action;
            }
        }
        ASSERT_NE(print, nullptr);
        EXPECT_EQ(print->shortcut(), QKeySequence(QKeySequence::Print));
        print->trigger();
        EXPECT_TRUE(seen);
    };
    inDialog([&](PrintDialog& dialog) {
        EXPECT_EQ(dialog.findChild<QComboBox*>(QStringLiteral("nameColumnBox"))->currentData(), 1u);
        EXPECT_EQ(dialog.findChild<QComboBox*>(QStringLiteral("companyColumnBox"))->currentData(),
                  2u);
        EXPECT_EQ(dialog.printed(), (std::vector<std::size_t>{1, 2}));
        EXPECT_TRUE(dialog.leftOutText().startsWith(QStringLiteral("行 4: ")))
            << dialog.leftOutText().toStdString();
        auto* preview = dialog.findChild<PagePreview*>(QStringLiteral("preview"));
        auto* page = dialog.findChild<QLabel*>(QStringLiteral("pageLabel"));
        EXPECT_EQ(page->text(), QStringLiteral("1 / 1 ページ"));
        QSignalSpy drawn(preview, &PagePreview::pageDrawn);
        const QString shot = QStringLiteral(ZIPSEARCH_SCREENSHOT_DIR "/print-dialog.png");
        EXPECT_TRUE(dialog.grab().save(shot)) << shot.toStdString();
        EXPECT_EQ(drawn.count(), 1);
        EXPECT_FALSE(preview->image().isNull());

        ASSERT_TRUE(dialog.exportPdf(dialog.suggestedPdfPath()));
        EXPECT_EQ(dialog.suggestedPdfPath(), listPath("mail-a4-12.pdf"));
        const std::vector<zipsearch::testing::PdfPage> pages =
            zipsearch::testing::pdfPages(scratch.path() / "mail-a4-12.pdf", scratch);
        ASSERT_EQ(pages.size(), 1u);
        const zipsearch::print::Rectangle first =
            zipsearch::print::pieceArea(*zipsearch::print::layoutNamed("a4-12"), 0);
        EXPECT_EQ(zipsearch::testing::rowsIn(pages[0], first.x, first.y, first.width, first.height),
                  (std::vector<std::string>{"〒100-0013", "東京都千代田区霞が関1丁目3番2号",
                                            "郵便プラザ503室", "山田 様"}));

        // A sheet half used: two records from its twelfth label on two pages.
        auto* firstLabel = dialog.findChild<QSpinBox*>(QStringLiteral("firstLabelBox"));
        firstLabel->setValue(12);
        EXPECT_EQ(page->text(), QStringLiteral("1 / 2 ページ"));
        firstLabel->setValue(1);

        // A postcard a record, the one left out printed on request.
        auto* layout = dialog.findChild<QComboBox*>(QStringLiteral("layoutBox"));
        layout->setCurrentIndex(layout->findData(QStringLiteral("postcard")));
        dialog.findChild<QCheckBox*>(QStringLiteral("undecidedTooBox"))->setChecked(true);
        EXPECT_EQ(dialog.printed().size(), 3u);
        EXPECT_EQ(page->text(), QStringLiteral("1 / 3 ページ"));
        EXPECT_FALSE(firstLabel->isEnabled());
        dialog.findChild<QAbstractButton*>(QStringLiteral("nextPage"))->click();
        EXPECT_EQ(page->text(), QStringLiteral("2 / 3 ページ"));
        preview->grab();
        EXPECT_EQ(drawn.count(), 2);

        // A range of the list's records, counted from 1.
        auto* records = dialog.findChild<QComboBox*>(QStringLiteral("recordsBox"));
        records->setCurrentIndex(3);
        dialog.findChild<QSpinBox*>(QStringLiteral("firstBox"))->setValue(2);
        dialog.findChild<QSpinBox*>(QStringLiteral("lastBox"))->setValue(3);
        EXPECT_EQ(dialog.printed(), (std::vector<std::size_t>{2, 3}));
        records->setCurrentIndex(0);

        // A sheet of the user's own, refused while its labels overlap.
        layout->setCurrentIndex(layout->findData(QStringLiteral("custom")));
        auto* pitch = dialog.findChild<QDoubleSpinBox*>(QStringLiteral("columnPitchBox"));
        pitch->setValue(50);
        EXPECT_FALSE(dialog.findChild<QPushButton*>(QStringLiteral("pdfButton"))->isEnabled());
        pitch->setValue(90);
        EXPECT_TRUE(dialog.findChild<QPushButton*>(QStringLiteral("pdfButton"))->isEnabled());
        EXPECT_EQ(dialog.settings().paper().sheet.columnPitch, 90);
    });
    // The choices are the list's the next time.
    inDialog([&](PrintDialog& dialog) {
        EXPECT_EQ(dialog.settings().layout, QStringLiteral("custom"));
        EXPECT_EQ(dialog.settings().custom.columnPitch, 90);
        EXPECT_TRUE(dialog.settings().undecidedToo);
        EXPECT_EQ(dialog.printed().size(), 3u);
    });
}

// A list dropped on the window opens.
TEST_F(ListWindowTest, AListDroppedOnTheWindowOpens) {
    scratch.writeBytes("名簿.csv", kList);
    ListWindow window(data);
    window.show();
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(listPath("名簿.csv"))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QSignalSpy matchedSpy(&window, &ListWindow::listMatched);
    QApplication::sendEvent(&window, &drop);
    ASSERT_TRUE(matchedSpy.wait(kMatchTimeoutMs));
    EXPECT_EQ(table(window)->model()->rowCount(), 3);
}

// The picture of the window the README shows: a list with its codes, and
// the data in a folder of the user's own, named from their home.
TEST_F(ListWindowTest, Screenshot) {
    const std::filesystem::path home = scratch.path() / "home";
    const std::filesystem::path folder = home / "郵便番号データ";
    std::filesystem::create_directories(folder);
    for (const auto& file : std::filesystem::directory_iterator(data)) {
        if (file.is_regular_file() && (file.path().extension() == ".txt" ||
                                       file.path().filename().string().starts_with("sources"))) {
            std::filesystem::copy_file(file.path(), folder / file.path().filename());
        }
    }
    const QByteArray ownHome = qgetenv("HOME");
    qputenv("HOME", QByteArray::fromStdString(home.string()));
    const auto restoreHome = qScopeGuard([&] { qputenv("HOME", ownHome); });
    scratch.writeBytes("顧客一覧.csv",
                       toCp932("氏名,住所,電話\r\n"
                               "山田 太郎,長野県長野市箱清水1-2-3,026-000-0001\r\n"
                               "鈴木 花子,京都府京都市中京区下丸屋町,075-000-0002\r\n"
                               "佐藤 一郎,〒100-0005 東京都千代田区丸の内1-1,03-0000-0003\r\n"
                               "田中 次郎,港区港明1-1,052-000-0004\r\n"
                               "高橋 三郎,東京都千代田区丸の打1-1,03-0000-0005\r\n"
                               "伊藤 四郎,長野市篠ノ井布施高田826,026-000-0006\r\n"
                               "渡辺 五郎,東京都府中市本町1-1,042-000-0007\r\n"));
    ListWindow window(folder.string());
    window.resize(1100, 620);
    window.show();
    ASSERT_TRUE(matched(window, listPath("顧客一覧.csv")));
    auto* line = window.findChild<QLineEdit*>(QStringLiteral("lineEdit"));
    line->setText(QStringLiteral("長野市箱清水1-2-3"));
    auto* candidates = window.findChild<QTreeWidget*>(QStringLiteral("lineCandidates"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return candidates->topLevelItemCount() > 0; }, 10000));
    table(window)->resizeColumnsToContents();
    // The layout takes the barcode drawn under the candidates.
    QApplication::processEvents();
    EXPECT_TRUE(window.findChild<QLabel*>(QStringLiteral("dataLabel"))
                    ->text()
                    .startsWith(QStringLiteral("データ: ~/郵便番号データ（")));
    const QString shot = QStringLiteral(ZIPSEARCH_SCREENSHOT_DIR "/list-window.png");
    EXPECT_TRUE(window.grab().save(shot)) << shot.toStdString();
}

}  // namespace
