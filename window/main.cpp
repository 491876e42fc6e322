// zipsearch: the postal code search window.

#include <QApplication>

#include "runtime/application_directory.h"
#include "window/frm_zip.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    frmZip window(zipsearch::applicationDirectory());
    window.show();
    return app.exec();
}
