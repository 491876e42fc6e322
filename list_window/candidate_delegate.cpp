#include "list_window/candidate_delegate.h"

#include <QComboBox>

#include "list_window/list_model.h"

QWidget* CandidateDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const {
    const QStringList candidates = index.data(ListModel::kCandidatesRole).toStringList();
    const QStringList codes = index.data(ListModel::kCandidateCodesRole).toStringList();
    if (candidates.size() < 2) {
        return QStyledItemDelegate::createEditor(parent, option, index);
    }
    auto* chooser = new QComboBox(parent);
    chooser->setAccessibleName(QStringLiteral("郵便番号の候補"));
    for (qsizetype candidate = 0; candidate < candidates.size(); ++candidate) {
        chooser->addItem(candidates[candidate], codes.value(candidate));
    }
    chooser->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // A candidate picked is the choice: no further key is needed.
    connect(chooser, &QComboBox::activated, this, &CandidateDelegate::commitAndCloseEditor);
    return chooser;
}

void CandidateDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* chooser = qobject_cast<QComboBox*>(editor);
    if (chooser == nullptr) {
        QStyledItemDelegate::setEditorData(editor, index);
        return;
    }
    const int chosen = chooser->findData(index.data(Qt::EditRole).toString());
    if (chosen >= 0) {
        chooser->setCurrentIndex(chosen);
    }
}

void CandidateDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                     const QModelIndex& index) const {
    auto* chooser = qobject_cast<QComboBox*>(editor);
    if (chooser == nullptr) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    model->setData(index, chooser->currentData(), Qt::EditRole);
}

void CandidateDelegate::commitAndCloseEditor() {
    auto* chooser = qobject_cast<QComboBox*>(sender());
    emit commitData(chooser);
    emit closeEditor(chooser);
}
