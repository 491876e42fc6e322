#pragma once

#include <QMainWindow>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/list_document.h"
#include "list_window/engine_thread.h"

class CandidateDelegate;
class ListModel;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabBar;
class QTimer;
class QTableView;
class QTreeWidget;
class QUndoStack;
class StatusFilter;

// The address list window: a box for one address line, whose candidates
// appear as it is typed, and an address list (a CSV file) matched whole,
// its records with their codes and statuses in a table, to be sorted out
// by hand and saved. Matching runs on threads of its own; the window only
// presents what the engine answers.
class ListWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit ListWindow(std::string dataDirectory, QWidget* parent = nullptr);
    ~ListWindow() override;

    // Opens a list, after asking about unsaved changes, and matches it in
    // the layout remembered for it or guessed, off the window's thread;
    // false when it cannot be opened (the user was told why). A list that
    // turns out not to be one is said when it has been read, and the list
    // open before stays.
    bool openList(const QString& path);
    // Writes the list with its codes to a file; false when it could not
    // (the user was told why, and nothing was lost).
    bool saveTo(const QString& path);
    // The file Save offers first: NAME-郵便番号.csv beside the list.
    QString suggestedSavePath() const;

signals:
    // The whole list is matched (again).
    void listMatched();
    // The candidates of the line typed last are shown.
    void lineAnswered();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void createActions();
    void createMenus();
    QWidget* createLineBox();
    QWidget* createListBox();
    void createStatusBar();
    void describeForScreenReaders();

    void open();
    void save();
    void copyLineCode();
    void cancelMatching();
    void rematchList();
    void lineChanged(const QString& line);
    void layoutChosen();
    void fieldEdited(std::size_t record, std::size_t column, const QString& value);
    // A field a user wrote, matched on the line's thread with the record's
    // values and the list's layout as they were then.
    struct MatchedEdit {
        std::shared_ptr<const zipsearch::engine::ListRecords> records;
        std::size_t record;
        std::size_t column;
        std::optional<std::string> value;  // none: the record's own value again
        zipsearch::engine::ListLayout layout;
        zipsearch::engine::FieldValues values;
        std::optional<zipsearch::engine::RecordMatch> match;
        QString failure;
    };
    void editMatched(MatchedEdit edit);
    void takePendingEdits();
    void updateUndoActions();
    void codeChosen(std::size_t record, const QString& code);
    void takeFoundCodes();
    void filterChosen(int tab);
    void showCounts();
    void markModified();

    // Values a user gave, by record, for a match of the list on its thread.
    void startMatching();
    // On the list's thread: matches the records in order, reporting them
    // to the window a batch at a time.
    void matchRecords(zipsearch::engine::Engine& engine, const std::stop_token& stop,
                      std::uint64_t generation,
                      const std::shared_ptr<const zipsearch::engine::ListRecords>& records,
                      const zipsearch::engine::ListLayout& layout,
                      const zipsearch::engine::ChangedRecords& changed);
    void listOpened(std::uint64_t generation, const QString& path,
                    const std::shared_ptr<const zipsearch::engine::ListRecords>& records,
                    const zipsearch::engine::ListLayout& layout);
    void matchesArrived(std::uint64_t generation, std::size_t firstRecord,
                        std::vector<zipsearch::engine::RecordMatch> matches, bool last);
    void matchingFailed(std::uint64_t generation, const QString& message);
    void lineMatched(std::uint64_t serial,
                     const std::optional<zipsearch::engine::RecordMatch>& match);
    void showLayout();
    void fitColumns();
    void setMatchingShown(bool matching);
    bool maybeSave();
    void updateTitle();
    QString columnName(std::size_t column) const;
    QString dataDescription() const;

    std::string dataDirectory_;
    QString path_;
    bool modified_ = false;
    std::uint64_t listGeneration_ = 0;
    std::uint64_t lineSerial_ = 0;
    // Edits matched while the list's matching had not reached their record.
    std::vector<MatchedEdit> pendingEdits_;

    ListModel* model_;
    StatusFilter* filter_;
    QUndoStack* undoStack_;
    QTimer* countsTimer_;

    QLineEdit* lineEdit_;
    QTreeWidget* lineCandidates_;
    QPushButton* copyButton_;
    QComboBox* encodingBox_;
    QCheckBox* headerBox_;
    QPushButton* addressColumnsButton_;
    QComboBox* codeColumnBox_;
    QTabBar* filterTabs_;
    QTableView* table_;
    CandidateDelegate* delegate_;
    QProgressBar* progress_;
    QPushButton* cancelButton_;
    QLabel* dataLabel_;

    QAction* openAction_;
    QAction* saveAction_;
    QAction* quitAction_;
    QAction* undoAction_;
    QAction* redoAction_;
    QAction* copyCodeAction_;
    QAction* takeFoundCodeAction_;
    QAction* rematchAction_;
    QAction* cancelAction_;
    QAction* focusLineAction_;
    QAction* focusTableAction_;

    // Last: stopped and joined before anything their jobs post to goes.
    std::unique_ptr<EngineThread> listThread_;
    std::unique_ptr<EngineThread> lineThread_;
};
