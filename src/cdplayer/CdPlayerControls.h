#pragma once

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

// The main window's controls that the CD pane drives, by their design names.
struct CdPlayerControls
{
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
    QTimer* Timer2 = nullptr;
};
