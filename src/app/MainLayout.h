#pragma once

#include <array>

class QAction;
class QCheckBox;
class QIcon;
class QLabel;
class QLineEdit;
class QMainWindow;
class QPushButton;
class QScrollBar;
class QTimer;
class QWidget;

// Every control of the main window, by its design name.
struct MainControls
{
    // Menu bar
    QAction* shrink = nullptr;
    QAction* seek = nullptr;
    QAction* about = nullptr;
    QAction* saver = nullptr;
    QAction* help = nullptr;

    // Clock and alarm
    QLabel* lblTime = nullptr;
    QPushButton* Command1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* lblRed = nullptr;
    QScrollBar* hsbRed = nullptr;
    QLabel* lblGreen = nullptr;
    QScrollBar* hsbGreen = nullptr;
    QLabel* lblBlue = nullptr;
    QScrollBar* hsbBlue = nullptr;
    QCheckBox* chkbold = nullptr;
    QCheckBox* chkitalic = nullptr;
    QCheckBox* chkunderlined = nullptr;

    // Note boxes
    std::array<QLabel*, 5> noLabels{};
    std::array<QLineEdit*, 5> noteBoxes{}; // Text1 to Text5

    // Tray icon holders
    QLabel* Picture1 = nullptr;
    QLabel* Picture2 = nullptr;

    // Calculator
    QLabel* Readout = nullptr;
    std::array<QPushButton*, 10> Number{};
    std::array<QPushButton*, 5> Operator{}; // "/", "+", "X", "-", "="
    QPushButton* Decimal = nullptr;
    QPushButton* Percent = nullptr;
    QPushButton* CancelEntry = nullptr;
    QPushButton* Cancel = nullptr;

    // CD player
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* timeWindow = nullptr;
    QPushButton* play = nullptr;
    QPushButton* pause = nullptr;
    QPushButton* stopbtn = nullptr;
    QPushButton* btrack = nullptr;
    QPushButton* ftrack = nullptr;
    QPushButton* rew = nullptr;
    QPushButton* ff = nullptr;
    QPushButton* eject = nullptr;
    QPushButton* Command4 = nullptr;
    QLabel* totalplay = nullptr;
    QLabel* tracktime = nullptr;

    // System information
    QPushButton* Command2 = nullptr;

    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;
};

// Creates every control of the main window at its designed place, caption,
// font and colours, in its start state, and returns them by name.
MainControls layoutMain(QMainWindow* window, const QIcon& icon);
