#pragma once

#include <QStyledItemDelegate>

// The code of a record with several candidates is chosen in its row, from
// a list of the candidates, each with its full address and Japan Post's
// note; other cells are edited as text.
class CandidateDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

private:
    void commitAndCloseEditor();
};
