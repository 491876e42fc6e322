#include "list_window/list_table.h"

#include <QHeaderView>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <set>

#include "list_window/candidate_delegate.h"
#include "list_window/list_model.h"
#include "list_window/status_filter.h"
#include "list_window/status_tabs.h"

ListTable::ListTable(ListModel& model, QWidget* parent)
    : QWidget(parent),
      model_(model),
      filter_(new StatusFilter(this)),
      tabs_(new QTabBar(this)),
      table_(new QTableView(this)) {
    filter_->setSourceModel(&model_);
    tabs_->setObjectName(QStringLiteral("filterTabs"));
    tabs_->setAccessibleName(QStringLiteral("状態で絞り込み"));
    for (std::size_t tab = 0; tab < kStatusTabs.size(); ++tab) {
        tabs_->addTab(QString());
    }
    table_->setObjectName(QStringLiteral("table"));
    table_->setAccessibleName(QStringLiteral("一覧"));
    table_->setModel(filter_);
    table_->setContextMenuPolicy(Qt::ActionsContextMenu);
    table_->setItemDelegate(new CandidateDelegate(table_));
    table_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    table_->setAlternatingRowColors(true);
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    // Rows of one height: a list of a million records costs the header nothing.
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->horizontalHeader()->setDefaultSectionSize(140);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tabs_);
    layout->addWidget(table_, 1);

    connect(tabs_, &QTabBar::currentChanged, this,
            [this](int tab) { filter_->setShown(kStatusTabs[static_cast<std::size_t>(tab)]); });
    showCounts({});
}

void ListTable::addRecordActions(const QList<QAction*>& actions) {
    table_->addActions(actions);
}

void ListTable::showTab(int tab) {
    tabs_->setCurrentIndex(tab);
}

void ListTable::showCounts(const zipsearch::engine::ListCounts& counts) {
    for (std::size_t tab = 0; tab < kStatusTabs.size(); ++tab) {
        tabs_->setTabText(static_cast<int>(tab), QStringLiteral("%1 (%2)")
                                                     .arg(kStatusTabs[tab].name())
                                                     .arg(kStatusTabs[tab].count(counts)));
    }
}

void ListTable::focusTable() {
    table_->setFocus();
}

std::vector<std::size_t> ListTable::chosenRecords() const {
    std::set<int> rows;
    for (const QModelIndex& index : table_->selectionModel()->selectedIndexes()) {
        rows.insert(filter_->mapToSource(index).row());
    }
    if (rows.empty() && table_->currentIndex().isValid()) {
        rows.insert(filter_->mapToSource(table_->currentIndex()).row());
    }
    std::vector<std::size_t> records;
    for (const int row : rows) {
        records.push_back(model_.recordAt(row));
    }
    return records;
}

std::vector<std::size_t> ListTable::shownRecords() const {
    std::vector<std::size_t> records;
    for (int row = 0; row < filter_->rowCount(); ++row) {
        records.push_back(model_.recordAt(filter_->mapToSource(filter_->index(row, 0)).row()));
    }
    return records;
}

// The address's columns take the width the other columns leave, so that a
// long address shows whole in a wide window.
void ListTable::fitColumns() {
    const zipsearch::engine::ListDocument* document = model_.document();
    if (document == nullptr) {
        return;
    }
    QHeaderView* header = table_->horizontalHeader();
    const std::vector<std::size_t>& columns = document->layout().columns;
    std::vector<int> address;
    int others = 0;
    for (int column = 0; column < model_.columnCount(); ++column) {
        const std::size_t own = model_.listColumnAt(column);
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

void ListTable::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitColumns();
}
