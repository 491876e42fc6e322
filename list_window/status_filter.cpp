#include "list_window/status_filter.h"

#include "engine/answers.h"
#include "list_window/list_model.h"

using zipsearch::engine::AddressStatus;

StatusFilter::StatusFilter(QObject* parent) : QSortFilterProxyModel(parent) {}

void StatusFilter::setShown(Shown shown) {
    shown_ = shown;
    invalidateRowsFilter();
}

void StatusFilter::setSourceModel(QAbstractItemModel* model) {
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
    if (shown_ == Shown::kAll) {
        return true;
    }
    const QModelIndex record = sourceModel()->index(sourceRow, 0, sourceParent);
    const QVariant status = record.data(ListModel::kStatusRole);
    const auto is = [&status](AddressStatus wanted) {
        return status.isValid() && status.toInt() == static_cast<int>(wanted);
    };
    switch (shown_) {
        case Shown::kAll:
            return true;
        case Shown::kDecided:
            return is(AddressStatus::kDecided);
        case Shown::kAmbiguous:
            return is(AddressStatus::kAmbiguous);
        case Shown::kMunicipality:
            return is(AddressStatus::kMunicipality);
        case Shown::kNotFound:
            return is(AddressStatus::kNotFound);
        case Shown::kCodeDiffers:
            return is(AddressStatus::kCodeDiffers);
        case Shown::kByHand:
            break;
    }
    return record.data(ListModel::kChangedByHandRole).toBool();
}
