#pragma once

#include "calculator/KeypadControls.h"

#include <QObject>

class Calculator;
class QPushButton;

// Wires the keypad to the calculator: each key's click goes to the
// calculator, with the key's caption as its digit or operator, and the
// display text is then shown in Readout. The keys work as buttons only;
// there is no keyboard handling of the calculator's own.
class CalculatorKeypad : public QObject
{
    Q_OBJECT
public:
    CalculatorKeypad(Calculator& calculator, const KeypadControls& controls,
                     QObject* parent = nullptr);

private:
    template <typename Key> void onClick(QPushButton* button, Key key);

    Calculator& m_calculator;
    KeypadControls m_c;
};
