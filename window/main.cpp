// zipsearch: the postal code search window.

#include <QApplication>

#include "engine/data_folder.h"
#include "window/frm_zip.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    frmZip window(zipsearch::dataDirectory());
    window.show();
    return app.exec();
}
