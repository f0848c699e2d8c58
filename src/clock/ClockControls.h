#pragma once

class QCheckBox;
class QLabel;
class QPushButton;
class QScrollBar;
class QTimer;

// The main window's controls that the clock and alarm drive, by their
// design names.
struct ClockControls
{
    QLabel* lblTime = nullptr;
    QPushButton* Command1 = nullptr;
    QScrollBar* hsbRed = nullptr;
    QScrollBar* hsbGreen = nullptr;
    QScrollBar* hsbBlue = nullptr;
    QCheckBox* chkbold = nullptr;
    QCheckBox* chkitalic = nullptr;
    QCheckBox* chkunderlined = nullptr;
    QTimer* Timer1 = nullptr;
};
