#pragma once

#include <QString>
#include <QWidget>
#include <cstddef>
#include <vector>

#include "engine/list_document.h"

class QCheckBox;
class QComboBox;
class QPushButton;

QString encodingName(zipsearch::Encoding encoding);

// How a list is read, as a user sees and chooses it: its encoding, whether
// its first line names the columns, the columns its address is in (joined
// in the order they were chosen), its own code column and its addressees'
// column (a company's name, read after the address for offices' own
// codes). Emits the layout a user chose.
class LayoutBar : public QWidget {
    Q_OBJECT

public:
    explicit LayoutBar(QWidget* parent = nullptr);

    void showLayout(const zipsearch::engine::ListDocument& document);

signals:
    void layoutChosen(const zipsearch::engine::ListLayout& layout);
    // A word for the status bar.
    void told(const QString& message);

private:
    void addressColumnToggled(std::size_t column, bool checked);
    void choose();
    void fillColumnBox(QComboBox* box, const QString& none, std::size_t chosen);

    // The document's columns, named by its header or its first record.
    std::vector<QString> columnNames_;
    zipsearch::engine::ListLayout shown_;
    std::vector<std::size_t> addressColumns_;

    QComboBox* encodingBox_;
    QCheckBox* headerBox_;
    QPushButton* addressColumnsButton_;
    QComboBox* codeColumnBox_;
    QComboBox* nameColumnBox_;
};
