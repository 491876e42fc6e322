#pragma once

#include <QSortFilterProxyModel>

#include "list_window/status_tabs.h"

class ListModel;

// The records of a list that a user wants to see: those of one status tab;
// never its blank lines.
class StatusFilter : public QSortFilterProxyModel {
    Q_OBJECT

public:
    explicit StatusFilter(QObject* parent = nullptr);
    // A list's model: the filter shows only a ListModel's records.
    void setSourceModel(QAbstractItemModel* model) override;
    void setShown(const StatusTab& shown);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    StatusTab shown_;
    ListModel* list_ = nullptr;
};
