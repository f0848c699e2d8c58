#pragma once

#include <array>

class QLabel;
class QPushButton;

// The calculator's controls on the main window.
struct KeypadControls
{
    QLabel* Readout = nullptr;
    std::array<QPushButton*, 10> Number{};
    std::array<QPushButton*, 5> Operator{}; // "/", "+", "X", "-", "="
    QPushButton* Decimal = nullptr;
    QPushButton* Percent = nullptr;
    QPushButton* CancelEntry = nullptr;
    QPushButton* Cancel = nullptr;
};
