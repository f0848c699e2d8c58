#include "calculator/CalculatorKeypad.h"

#include "calculator/Calculator.h"

#include <QLabel>
#include <QPushButton>

CalculatorKeypad::CalculatorKeypad(Calculator& calculator, const KeypadControls& controls,
                                   QObject* parent)
    : QObject(parent), m_calculator(calculator), m_c(controls)
{
    for (QPushButton* key : m_c.Number)
        onClick(key, [this, key] { m_calculator.digitKey(key->text()); });
    for (QPushButton* key : m_c.Operator)
        onClick(key, [this, key] { m_calculator.operatorKey(key->text()); });
    onClick(m_c.Decimal, [this] { m_calculator.pointKey(); });
    onClick(m_c.Percent, [this] { m_calculator.percentKey(); });
    onClick(m_c.CancelEntry, [this] { m_calculator.cancelEntryKey(); });
    onClick(m_c.Cancel, [this] { m_calculator.cancelKey(); });
}

// The display is updated after the key's handling is complete, so during
// the division-by-zero box it still shows the entry.
template <typename Key> void CalculatorKeypad::onClick(QPushButton* button, Key key)
{
    connect(button, &QPushButton::clicked, this, [this, key] {
        key();
        m_c.Readout->setText(m_calculator.display());
    });
}
