#pragma once

#include <QSortFilterProxyModel>

// The records of a list that a user wants to see: all, or those of one
// status, or those changed by hand; never its blank lines.
class StatusFilter : public QSortFilterProxyModel {
    Q_OBJECT

public:
    enum class Shown { kAll, kDecided, kAmbiguous, kMunicipality, kNotFound, kCodeDiffers, kByHand };

    explicit StatusFilter(QObject* parent = nullptr);
    void setShown(Shown shown);
    Shown shown() const { return shown_; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    Shown shown_ = Shown::kAll;
};
