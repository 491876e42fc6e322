#pragma once

#include <QMainWindow>
#include <QString>
#include <string>
#include <vector>

#include "list_window/list_matcher.h"

class LayoutBar;
class ListEdits;
class LineBox;
class ListModel;
class ListTable;
class QAction;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class QUndoStack;

// The address list window: a box for one address line, whose candidates
// appear as it is typed, and an address list (a CSV file) matched whole,
// its records with their codes and statuses in a table, to be sorted out
// by hand and saved. The matcher runs the engine off the window's thread;
// the window keeps the files, the user's changes and their undo.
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
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void createActions();
    void createMenus();
    QWidget* createListBox();
    void createStatusBar();

    void open();
    void save();
    bool maybeSave();
    void updateTitle();
    void markModified();

    void listRead(const QString& path);
    void layoutChosen(const zipsearch::engine::ListLayout& layout);
    void startMatching();
    void cancelMatching();
    void rematchList();
    void matchingProgressed();
    void matchingDone();
    void matchingFailed(const QString& message);
    void setMatchingShown(bool matching);

    void updateUndoActions();

    void addedColumnsChosen();
    void showAddedColumns();
    void copyBarcodes();
    void printList();

    void showCounts();

    std::string dataDirectory_;
    QString path_;
    bool modified_ = false;

    ListModel* model_;
    QUndoStack* undoStack_;
    QTimer* countsTimer_;
    ListMatcher* matcher_;
    ListEdits* edits_;

    LineBox* lineBox_;
    LayoutBar* layoutBar_;
    ListTable* table_;
    QProgressBar* progress_;
    QPushButton* cancelButton_;
    QLabel* dataLabel_;

    QAction* openAction_;
    QAction* saveAction_;
    QAction* printAction_;
    QAction* quitAction_;
    QAction* undoAction_;
    QAction* redoAction_;
    QAction* copyCodeAction_;
    QAction* takeFoundCodeAction_;
    QAction* takeRevisedAddressAction_;
    QAction* copyBarcodesAction_;
    QAction* barcodeColumnAction_;
    QAction* partsColumnsAction_;
    QAction* rematchAction_;
    QAction* cancelAction_;
    QAction* focusLineAction_;
    QAction* focusTableAction_;
};
