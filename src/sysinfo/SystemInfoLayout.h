#pragma once

class QPlainTextEdit;
class QPushButton;
class QWidget;

// Every control of the system information window, by its design name.
struct SystemInfoControls
{
    QPlainTextEdit* Text1 = nullptr;
    QPushButton* Command1 = nullptr;
};

// Creates every control of the window at its designed place, caption, font
// and colours, and places the window itself.
SystemInfoControls layoutSystemInfo(QWidget* window);
