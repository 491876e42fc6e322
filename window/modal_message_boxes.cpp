/*
 * Converts each message to Qt strings and blocks in exec() until the box closes, so the caller's
 * next step waits.
 */
#include "window/modal_message_boxes.h"

#include <QMessageBox>
#include <QString>

void ModalMessageBoxes::showMessage(const zipsearch::Text& prompt, const zipsearch::Text& title) {
    QMessageBox box(QMessageBox::NoIcon, QString::fromStdU32String(title),
                    QString::fromStdU32String(zipsearch::withUnixLineEnds(prompt)), QMessageBox::Ok,
                    parent_);
    box.exec();
}
