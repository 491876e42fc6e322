/*
 * Narrows a list's table to the rows of one status tab. setShown stores the tab and has the rows
 * filtered again; filterAcceptsRow then drops blank records in every tab before applying the tab's
 * own test.
 */
#include "list_window/status_filter.h"

#include "list_window/list_model.h"

StatusFilter::StatusFilter(QObject* parent) : QSortFilterProxyModel(parent) {}

void StatusFilter::setShown(const StatusTab& shown) {
    shown_ = shown;
    invalidateRowsFilter();
}

void StatusFilter::setSourceModel(QAbstractItemModel* model) {
    // Set before the base class takes the model, whose reset can already lead to rows being
    // filtered through list_. The model must be a ListModel, as the cast gives null otherwise.
    list_ = qobject_cast<ListModel*>(model);
    QSortFilterProxyModel::setSourceModel(model);
}

bool StatusFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    // Asked of every row of a list (a million, for a long one): the
    // document is read directly.
    const std::size_t listed = list_->recordAt(sourceRow);
    if (list_->document()->isBlank(listed)) {
        return false;
    }
    const QModelIndex record = sourceModel()->index(sourceRow, 0, sourceParent);
    switch (shown_.holds) {
        case StatusTab::Holds::kAll:
            return true;
        case StatusTab::Holds::kStatus: {
            const QVariant status = record.data(ListModel::kStatusRole);
            // An invalid QVariant converts to 0, so without the isValid test a row with no status
            // would match the status numbered 0.
            return status.isValid() && status.toInt() == static_cast<int>(shown_.status);
        }
        case StatusTab::Holds::kChangedByHand:
            break;
    }
    return record.data(ListModel::kChangedByHandRole).toBool();
}
