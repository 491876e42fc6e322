#pragma once

#include <QSortFilterProxyModel>

class ListModel;

// The records of a list that a user wants to see: all, or those of one
// status, or those changed by hand; never its blank lines.
class StatusFilter : public QSortFilterProxyModel {
    Q_OBJECT

public:
    enum class Shown {
        kAll,
        kDecided,
        kAmbiguous,
        kMunicipality,
        kNotFound,
        kCodeDiffers,
        kByHand
    };

    explicit StatusFilter(QObject* parent = nullptr);
    // A list's model: the filter shows only a ListModel's records.
    void setSourceModel(QAbstractItemModel* model) override;
    void setShown(Shown shown);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    Shown shown_ = Shown::kAll;
    ListModel* list_ = nullptr;
};
