/*
 * Keeps what a user chose for each list in QSettings, so that it can be found again from the
 * file's path. listGroup turns the path into a group name, and the other functions come in pairs,
 * one writing the keys its partner reads. Each reader first tests for one key its writer always
 * sets, and returns nothing when it is absent, so a list never seen before differs from one saved
 * with everything off.
 */
#include "list_window/remembered_layouts.h"

#include <QFileInfo>
#include <QSettings>
#include <QStringList>

using zipsearch::Encoding;
using zipsearch::engine::ListLayout;

QString listGroup(const QString& path) {
    QString key = QFileInfo(path).absoluteFilePath();
    // QSettings takes a slash as a step into a subgroup, so the path must hold none to stay one
    // group: /data/a.csv becomes lists/|data|a.csv. A file moved elsewhere gets a new group.
    key.replace(u'/', u'|');
    return QStringLiteral("lists/") + key;
}

std::optional<ListLayout> rememberedLayout(const QString& path) {
    QSettings settings;
    settings.beginGroup(listGroup(path));
    if (!settings.contains(QStringLiteral("columns"))) {
        return std::nullopt;
    }
    ListLayout layout;
    // Emptied first so that columns a new ListLayout may start with do not mix with the stored
    // ones.
    layout.columns.clear();
    for (const QString& column :
         settings.value(QStringLiteral("columns")).toString().split(u',', Qt::SkipEmptyParts)) {
        // Columns count from 1, and toInt gives 0 for text that is no number, so 3,x,0,5 yields 3
        // and 5.
        if (const int number = column.toInt(); number > 0) {
            layout.columns.push_back(static_cast<std::size_t>(number));
        }
    }
    // A layout without a single usable column counts as not remembered, which also covers one
    // saved with no columns.
    if (layout.columns.empty()) {
        return std::nullopt;
    }
    layout.header = settings.value(QStringLiteral("header")).toBool();
    const QString encoding = settings.value(QStringLiteral("encoding")).toString();
    // A missing or unknown name falls back to detection. The names must match those rememberLayout
    // writes.
    layout.encoding = encoding == QStringLiteral("cp932")  ? Encoding::kCp932
                      : encoding == QStringLiteral("utf8") ? Encoding::kUtf8
                                                           : Encoding::kDetect;
    layout.codeColumn = settings.value(QStringLiteral("codeColumn")).toUInt();
    layout.nameColumn = settings.value(QStringLiteral("nameColumn")).toUInt();
    return layout;
}

void rememberLayout(const QString& path, const ListLayout& layout) {
    QSettings settings;
    settings.beginGroup(listGroup(path));
    QStringList columns;
    for (const std::size_t column : layout.columns) {
        columns << QString::number(column);
    }
    settings.setValue(QStringLiteral("columns"), columns.join(u','));
    settings.setValue(QStringLiteral("header"), layout.header);
    settings.setValue(QStringLiteral("encoding"), layout.encoding == Encoding::kCp932  ? "cp932"
                                                  : layout.encoding == Encoding::kUtf8 ? "utf8"
                                                                                       : "detect");
    settings.setValue(QStringLiteral("codeColumn"), static_cast<uint>(layout.codeColumn));
    settings.setValue(QStringLiteral("nameColumn"), static_cast<uint>(layout.nameColumn));
}

std::optional<zipsearch::engine::AddedColumns> rememberedColumns(const QString& path) {
    QSettings settings;
    settings.beginGroup(listGroup(path));
    // Present once rememberColumns has run, even with both columns off.
    if (!settings.contains(QStringLiteral("barcode"))) {
        return std::nullopt;
    }
    return zipsearch::engine::AddedColumns{settings.value(QStringLiteral("barcode")).toBool(),
                                           settings.value(QStringLiteral("parts")).toBool()};
}

void rememberColumns(const QString& path, const zipsearch::engine::AddedColumns& added) {
    QSettings settings;
    settings.beginGroup(listGroup(path));
    settings.setValue(QStringLiteral("barcode"), added.barcode);
    settings.setValue(QStringLiteral("parts"), added.parts);
}
