#pragma once

#include <QWidget>
#include <cstddef>
#include <vector>

#include "engine/list_document.h"

class ListModel;
class QTabBar;
class QTableView;
class StatusFilter;

// An open list's records as a table under tabs, one a status (each with
// its count), whose address columns take the width a wide window leaves.
class ListTable : public QWidget {
    Q_OBJECT

public:
    ListTable(ListModel& model, QWidget* parent = nullptr);

    // The list's own actions, on the table's context menu.
    void addRecordActions(const QList<QAction*>& actions);
    void showTab(int tab);
    void showCounts(const zipsearch::engine::ListCounts& counts);
    void fitColumns();
    void focusTable();
    // The records of the selected rows, or of the current one.
    std::vector<std::size_t> chosenRecords() const;
    // The records of the tab shown, in its order.
    std::vector<std::size_t> shownRecords() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    ListModel& model_;
    StatusFilter* filter_;
    QTabBar* tabs_;
    QTableView* table_;
};
