#include "list_window/data_description.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <optional>
#include <vector>

#include "engine/data_folder.h"

QString dataDescription(const std::string& dataDirectory) {
    const std::vector<zipsearch::DataSource> given = zipsearch::readDataSources(dataDirectory);
    QStringList sources;
    for (const zipsearch::DataSource& source : given) {
        QString origin = QFileInfo(QString::fromUtf8(source.origin)).fileName();
        if (origin.isEmpty()) {
            origin = QString::fromUtf8(source.origin);
        }
        sources << (source.date.empty()
                        ? origin
                        : QStringLiteral("%1 %2").arg(origin, QString::fromUtf8(source.date)));
    }
    // A folder in the user's home is named from there, as a shell names it.
    QString folder = QDir::cleanPath(QString::fromUtf8(dataDirectory));
    const QString home = QDir::homePath();
    if (folder.startsWith(home + u'/') && home != QStringLiteral("/")) {
        folder = QStringLiteral("~") + folder.mid(home.size());
    }
    folder = QDir::toNativeSeparators(folder);
    if (sources.isEmpty()) {
        return QStringLiteral("データ: %1").arg(folder);
    }
    QString stale;
    if (const std::optional<zipsearch::DataAge> age =
            zipsearch::oldestSource(given, zipsearch::today())) {
        sources << QStringLiteral("%1日前のデータ").arg(age->days);
        if (age->days > zipsearch::kStaleAfterDays) {
            stale = QStringLiteral("。日本郵便の最新のデータにするには: %1")
                        .arg(QString::fromStdString(zipsearch::refreshCommand(dataDirectory)));
        }
    }
    return QStringLiteral("データ: %1（%2）%3").arg(folder, sources.join(u'、'), stale);
}
