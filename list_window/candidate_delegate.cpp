#include "list_window/candidate_delegate.h"

#include <QComboBox>

#include "list_window/list_model.h"

namespace {

QStringList candidatesAt(const QModelIndex& index) {
    return index.data(ListModel::kCandidatesRole).toStringList();
}

// A candidate's code, the first eight characters of its line.
QString codeOf(const QString& candidate) {
    return candidate.left(8);
}

}  // namespace

QWidget* CandidateDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const {
    const QStringList candidates = candidatesAt(index);
    if (candidates.size() < 2) {
        return QStyledItemDelegate::createEditor(parent, option, index);
    }
    auto* chooser = new QComboBox(parent);
    chooser->setAccessibleName(QStringLiteral("郵便番号の候補"));
    chooser->addItems(candidates);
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
    const QString code = index.data(Qt::EditRole).toString();
    const QStringList candidates = candidatesAt(index);
    for (int i = 0; i < candidates.size(); ++i) {
        if (codeOf(candidates[i]) == code) {
            chooser->setCurrentIndex(i);
            break;
        }
    }
}

void CandidateDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                     const QModelIndex& index) const {
    auto* chooser = qobject_cast<QComboBox*>(editor);
    if (chooser == nullptr) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    model->setData(index, codeOf(chooser->currentText()), Qt::EditRole);
}

void CandidateDelegate::commitAndCloseEditor() {
    auto* chooser = qobject_cast<QComboBox*>(sender());
    emit commitData(chooser);
    emit closeEditor(chooser);
}
