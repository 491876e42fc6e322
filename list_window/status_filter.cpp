#include "list_window/status_filter.h"

#include "engine/answers.h"
#include "list_window/list_model.h"

using zipsearch::engine::AddressStatus;

StatusFilter::StatusFilter(QObject* parent) : QSortFilterProxyModel(parent) {}

void StatusFilter::setShown(Shown shown) {
    shown_ = shown;
    invalidateRowsFilter();
}

bool StatusFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    const QModelIndex record = sourceModel()->index(sourceRow, 0, sourceParent);
    if (record.data(ListModel::kBlankRole).toBool()) {
        return false;
    }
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
