#include <gtest/gtest.h>

#include <QApplication>

// The window tests drive real widgets on Qt's offscreen platform unless told
// otherwise, so they run without a display; they share one QApplication.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
