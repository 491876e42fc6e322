#pragma once

#include "window/lookup_run.h"

class QWidget;

// Shows each message as a modal box over the window: no icon, OK only.
class ModalMessageBoxes : public zipsearch::MessageSink {
public:
    explicit ModalMessageBoxes(QWidget* parent) : parent_(parent) {}
    void showMessage(const zipsearch::Text& prompt, const zipsearch::Text& title) override;

private:
    QWidget* parent_;
};
