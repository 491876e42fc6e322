#include "list_window/line_box.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "list_window/list_matcher.h"

LineBox::LineBox(ListMatcher& matcher, QWidget* parent)
    : QWidget(parent),
      lineEdit_(new QLineEdit(this)),
      candidates_(new QTreeWidget(this)),
      copyButton_(new QPushButton(QStringLiteral("郵便番号をコピー"), this)) {
    lineEdit_->setObjectName(QStringLiteral("lineEdit"));
    lineEdit_->setPlaceholderText(
        QStringLiteral("住所を1行で入力または貼り付け（例: 長野市箱清水1-2-3）"));
    lineEdit_->setClearButtonEnabled(true);
    lineEdit_->setAccessibleName(QStringLiteral("住所1行"));
    copyButton_->setObjectName(QStringLiteral("copyButton"));
    copyButton_->setAccessibleName(QStringLiteral("郵便番号をコピー"));
    candidates_->setObjectName(QStringLiteral("lineCandidates"));
    candidates_->setAccessibleName(QStringLiteral("住所1行の候補"));
    candidates_->setRootIsDecorated(false);
    candidates_->setHeaderLabels({QStringLiteral("郵便番号"), QStringLiteral("住所"),
                                  QStringLiteral("状態"), QStringLiteral("地名以外の部分")});
    candidates_->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    candidates_->header()->setStretchLastSection(false);

    auto* label = new QLabel(QStringLiteral("住所1行(&J):"), this);
    label->setBuddy(lineEdit_);
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(lineEdit_, 1);
    row->addWidget(copyButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(candidates_);

    connect(lineEdit_, &QLineEdit::textChanged, &matcher, &ListMatcher::matchLine);
    connect(&matcher, &ListMatcher::lineMatched, this, &LineBox::showAnswer);
    connect(lineEdit_, &QLineEdit::returnPressed, this, &LineBox::copyCode);
    connect(copyButton_, &QPushButton::clicked, this, &LineBox::copyCode);
    connect(candidates_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        QGuiApplication::clipboard()->setText(item->text(0));
        emit told(QStringLiteral("%1 をコピーしました").arg(item->text(0)));
    });
}

void LineBox::focusLine() {
    lineEdit_->setFocus();
}

void LineBox::showAnswer(const std::optional<zipsearch::engine::RecordMatch>& match) {
    candidates_->clear();
    if (match) {
        const QString status = QString::fromUtf8(zipsearch::engine::listStatusName(match->status));
        for (const zipsearch::engine::ListCandidate& candidate : match->candidates) {
            candidates_->addTopLevelItem(new QTreeWidgetItem(
                {QString::fromUtf8(candidate.code), QString::fromUtf8(candidate.address), status,
                 QString::fromUtf8(match->rest)}));
        }
        if (match->candidates.empty() && !lineEdit_->text().isEmpty()) {
            candidates_->addTopLevelItem(new QTreeWidgetItem(
                {QString(), QStringLiteral("（該当する住所がありません）"), status}));
        }
        candidates_->resizeColumnToContents(0);
    }
    emit answered();
}

void LineBox::copyCode() {
    QTreeWidgetItem* first = candidates_->topLevelItem(0);
    if (first == nullptr || first->text(0).isEmpty()) {
        return;
    }
    QGuiApplication::clipboard()->setText(first->text(0));
    // Where the line has several codes, the copy is only the first of them.
    QSet<QString> codes;
    for (int item = 0; item < candidates_->topLevelItemCount(); ++item) {
        codes.insert(candidates_->topLevelItem(item)->text(0));
    }
    emit told(codes.size() > 1
                  ? QStringLiteral("%1 をコピーしました（候補は%2件あります。確かめてください）")
                        .arg(first->text(0))
                        .arg(codes.size())
                  : QStringLiteral("%1 をコピーしました").arg(first->text(0)));
}
