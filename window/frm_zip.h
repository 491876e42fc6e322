#pragma once

#include <QWidget>
#include <memory>
#include <span>
#include <string>

#include "window/lookup_run.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The search window: a prefecture box, a keyword box, search, CLEAR and END,
// and the result box. The search itself is LookupRun's; the window only
// supplies the two texts and presents what the run shows. Each control
// carries its name (Text1, Command1, ...) as its object name.
class frmZip : public QWidget, private zipsearch::LookupSource, private zipsearch::ResultSink {
    Q_OBJECT

public:
    // Data are read from dataDirectory. Messages go to modal message boxes
    // unless another sink is given.
    explicit frmZip(std::string dataDirectory, zipsearch::MessageSink* messages = nullptr,
                    QWidget* parent = nullptr);
    ~frmZip() override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void placeControls();
    void describeForScreenReaders();
    void connectHandlers();

    void Form_Activate();
    void Text1_Change();
    void Text2_Change();
    void Text1_KeyDown(int key);
    void Text2_KeyDown(int key);
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();

    zipsearch::Text prefectureText() override;
    zipsearch::Text keyword() override;
    void showResult(std::span<const zipsearch::ZipRecord> records) override;

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLineEdit* Text1;
    QLineEdit* Text2;
    QPlainTextEdit* Text3;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;

    std::string dataDirectory_;
    std::unique_ptr<zipsearch::MessageSink> ownMessages_;
    zipsearch::MessageSink* messages_;
    bool activated_ = false;
};
