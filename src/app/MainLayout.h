#pragma once

#include "calculator/KeypadControls.h"
#include "cdplayer/CdPlayerControls.h"
#include "clock/ClockControls.h"

#include <array>

class QAction;
class QIcon;
class QLabel;
class QLineEdit;
class QMainWindow;
class QPushButton;
class QWidget;

// Every control of the main window, by its design name. The controls that
// each tool's glue drives come from that tool's own struct.
struct MainControls : ClockControls, KeypadControls, CdPlayerControls
{
    // Menu bar
    QAction* shrink = nullptr;
    QAction* seek = nullptr;
    QAction* about = nullptr;
    QAction* saver = nullptr;
    QAction* help = nullptr;

    // Clock and alarm labels (the rest are ClockControls)
    QLabel* Label1 = nullptr;
    QLabel* lblRed = nullptr;
    QLabel* lblGreen = nullptr;
    QLabel* lblBlue = nullptr;

    // Note boxes
    std::array<QLabel*, 5> noLabels{};
    std::array<QLineEdit*, 5> noteBoxes{}; // Text1 to Text5

    // Tray icon holders
    QLabel* Picture1 = nullptr;
    QLabel* Picture2 = nullptr;

    // CD player labels (the rest are CdPlayerControls)
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;

    // System information
    QPushButton* Command2 = nullptr;
};

// Creates every control of the main window at its designed place, caption,
// font and colours, in its start state, and returns them by name.
MainControls layoutMain(QMainWindow* window, const QIcon& icon);
