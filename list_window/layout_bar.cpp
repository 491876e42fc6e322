#include "list_window/layout_bar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <algorithm>

using zipsearch::Encoding;
using zipsearch::engine::ListDocument;
using zipsearch::engine::ListLayout;

QString encodingName(Encoding encoding) {
    return encoding == Encoding::kCp932 ? QStringLiteral("Shift_JIS (CP932)")
                                        : QStringLiteral("UTF-8");
}

namespace {

// A column as a user knows it: by its header, or by what its first record
// holds.
QString columnName(const ListDocument& document, std::size_t column) {
    if (document.layout().header) {
        if (const std::optional<std::string> name = document.field(0, column);
            name && !name->empty()) {
            return QStringLiteral("%1: %2").arg(column).arg(QString::fromUtf8(*name));
        }
    }
    const std::size_t first = document.layout().header ? 1 : 0;
    std::optional<std::string> value;
    if (first < document.size()) {
        value = document.field(first, column);
    }
    const QString shown = value ? QString::fromUtf8(*value).left(12) : QString();
    return shown.isEmpty() ? QStringLiteral("%1列目").arg(column)
                           : QStringLiteral("%1列目（%2）").arg(column).arg(shown);
}

}  // namespace

LayoutBar::LayoutBar(QWidget* parent)
    : QWidget(parent),
      encodingBox_(new QComboBox(this)),
      headerBox_(new QCheckBox(QStringLiteral("1行目は見出し(&H)"), this)),
      addressColumnsButton_(new QPushButton(this)),
      codeColumnBox_(new QComboBox(this)),
      nameColumnBox_(new QComboBox(this)) {
    encodingBox_->setObjectName(QStringLiteral("encodingBox"));
    encodingBox_->setAccessibleName(QStringLiteral("一覧の文字コード"));
    encodingBox_->addItem(QStringLiteral("自動"), static_cast<int>(Encoding::kDetect));
    encodingBox_->addItem(encodingName(Encoding::kCp932), static_cast<int>(Encoding::kCp932));
    encodingBox_->addItem(encodingName(Encoding::kUtf8), static_cast<int>(Encoding::kUtf8));
    headerBox_->setObjectName(QStringLiteral("headerBox"));
    headerBox_->setAccessibleName(QStringLiteral("1行目は見出し"));
    addressColumnsButton_->setObjectName(QStringLiteral("addressColumnsButton"));
    addressColumnsButton_->setAccessibleName(QStringLiteral("住所の列"));
    addressColumnsButton_->setMenu(new QMenu(addressColumnsButton_));
    codeColumnBox_->setObjectName(QStringLiteral("codeColumnBox"));
    codeColumnBox_->setAccessibleName(QStringLiteral("郵便番号の列"));
    nameColumnBox_->setObjectName(QStringLiteral("nameColumnBox"));
    nameColumnBox_->setAccessibleName(QStringLiteral("会社・事業所名の列"));
    // The boxes' texts name the list's own columns and encoding: each box
    // is as wide as they need.
    for (QComboBox* box : {encodingBox_, codeColumnBox_, nameColumnBox_}) {
        box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    }

    auto* encodingLabel = new QLabel(QStringLiteral("文字コード(&K):"), this);
    encodingLabel->setBuddy(encodingBox_);
    auto* addressLabel = new QLabel(QStringLiteral("住所の列(&D):"), this);
    addressLabel->setBuddy(addressColumnsButton_);
    auto* codeLabel = new QLabel(QStringLiteral("郵便番号の列(&P):"), this);
    codeLabel->setBuddy(codeColumnBox_);
    auto* nameLabel = new QLabel(QStringLiteral("会社・事業所名の列(&N):"), this);
    nameLabel->setBuddy(nameColumnBox_);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(encodingLabel);
    layout->addWidget(encodingBox_);
    layout->addWidget(headerBox_);
    layout->addWidget(addressLabel);
    layout->addWidget(addressColumnsButton_);
    layout->addWidget(codeLabel);
    layout->addWidget(codeColumnBox_);
    layout->addWidget(nameLabel);
    layout->addWidget(nameColumnBox_);
    layout->addStretch(1);

    connect(encodingBox_, &QComboBox::activated, this, &LayoutBar::choose);
    connect(headerBox_, &QCheckBox::clicked, this, &LayoutBar::choose);
    connect(codeColumnBox_, &QComboBox::activated, this, &LayoutBar::choose);
    connect(nameColumnBox_, &QComboBox::activated, this, &LayoutBar::choose);
}

void LayoutBar::showLayout(const ListDocument& document) {
    shown_ = document.layout();
    addressColumns_ = shown_.columns;
    columnNames_.clear();
    for (std::size_t column = 1; column <= document.records()->widest(); ++column) {
        columnNames_.push_back(columnName(document, column));
    }
    encodingBox_->setItemText(
        0, QStringLiteral("自動（%1）").arg(encodingName(document.records()->detectedEncoding())));
    encodingBox_->setCurrentIndex(encodingBox_->findData(static_cast<int>(shown_.encoding)));
    headerBox_->setChecked(shown_.header);

    QMenu* menu = addressColumnsButton_->menu();
    menu->clear();
    QStringList chosen;
    for (const std::size_t column : shown_.columns) {
        if (column <= columnNames_.size()) {
            chosen << columnNames_[column - 1];
        }
    }
    for (std::size_t column = 1; column <= columnNames_.size(); ++column) {
        QAction* action = menu->addAction(columnNames_[column - 1]);
        action->setCheckable(true);
        action->setChecked(std::ranges::find(shown_.columns, column) != shown_.columns.end());
        connect(action, &QAction::triggered, this,
                [this, column](bool checked) { addressColumnToggled(column, checked); });
    }
    addressColumnsButton_->setText(chosen.join(QStringLiteral(" + ")));

    fillColumnBox(codeColumnBox_, QStringLiteral("なし（列を追加）"), shown_.codeColumn);
    fillColumnBox(nameColumnBox_, QStringLiteral("なし"), shown_.nameColumn);
}

void LayoutBar::fillColumnBox(QComboBox* box, const QString& none, std::size_t chosen) {
    box->clear();
    box->addItem(none, 0U);
    for (std::size_t column = 1; column <= columnNames_.size(); ++column) {
        box->addItem(columnNames_[column - 1], static_cast<uint>(column));
    }
    box->setCurrentIndex(static_cast<int>(chosen));
}

// A column checked is read after those chosen before it: an address whose
// parts stand in another order (番地 before 市区町村) is read as written.
void LayoutBar::addressColumnToggled(std::size_t column, bool checked) {
    std::erase(addressColumns_, column);
    if (checked) {
        addressColumns_.push_back(column);
    }
    choose();
}

void LayoutBar::choose() {
    ListLayout layout;
    layout.encoding = static_cast<Encoding>(encodingBox_->currentData().toInt());
    layout.header = headerBox_->isChecked();
    layout.columns = addressColumns_;
    layout.codeColumn = codeColumnBox_->currentData().toUInt();
    layout.nameColumn = nameColumnBox_->currentData().toUInt();
    if (layout.columns.empty()) {
        // An address must come from somewhere: the choice shown stays.
        addressColumns_ = shown_.columns;
        const QList<QAction*> actions = addressColumnsButton_->menu()->actions();
        for (qsizetype action = 0; action < actions.size(); ++action) {
            const auto column = static_cast<std::size_t>(action) + 1;
            actions[action]->setChecked(std::ranges::find(addressColumns_, column) !=
                                        addressColumns_.end());
        }
        emit told(QStringLiteral("住所の列を1つ以上選んでください"));
        return;
    }
    if (layout != shown_) {
        emit layoutChosen(layout);
    }
}
