// zipsearch-list: postal codes for an address line and for address lists.

#include <QApplication>
#include <QStringList>

#include "engine/data_folder.h"
#include "list_window/list_window.h"
#include "list_window/qt_translations.h"

// Starts the Qt application, names it, shows the list window over the engine's data directory and,
// when the command line has an argument, opens the first one as a list once the window shows;
// further arguments are not used.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    installQtTranslations(app);
    QApplication::setOrganizationName(QStringLiteral("zipsearch"));
    QApplication::setApplicationName(QStringLiteral("zipsearch-list"));
    QApplication::setDesktopFileName(QStringLiteral("jp.velkaro.zipsearch.list"));
    ListWindow window(zipsearch::dataDirectory());
    window.show();
    if (const QStringList arguments = QApplication::arguments(); arguments.size() > 1) {
        window.openList(arguments[1]);
    }
    return app.exec();
}
