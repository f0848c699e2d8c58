#pragma once

#include "calculator/CalculatorServices.h"
#include "calculator/OperandValue.h"

#include <QString>
#include <cstdint>

// What the last key did.
enum class LastKey
{
    NONE, // nothing yet, or C
    NUMS, // typed part of an entry
    OPS,  // an operator or percent
    NEG,  // started a negative entry that has no digits yet
    CE    // cleared the entry
};

// The calculator's state besides the display text.
struct CalculatorState
{
    // First operand of the waiting operation; after a computation, the
    // running result.
    OperandValue varFirstOperand;
    // Second operand of the last computation.
    OperandValue varSecondOperand;
    // The current entry contains a typed decimal point.
    bool intPointTyped = false;
    // Operands collected for the waiting operation: 0, 1, 2, and higher only
    // through the percent key.
    std::int16_t intOperandCount = 0;
    LastKey varLastKey = LastKey::NONE;
    // The waiting operator: a key's caption ("+", "-", "X", "/", "="), "%"
    // from the percent key, or a single blank for none.
    QString varPendingOp = QStringLiteral(" ");
};

// A pocket calculator with immediate execution from left to right: each
// operator key completes the waiting operation, shows its result and
// becomes the new waiting operation. The number being typed lives only as
// the display text; an operand is taken from it when an operator key is
// pressed. Knows no widgets: the keypad feeds it key captions and shows
// display().
class Calculator
{
public:
    explicit Calculator(const CalculatorServices& services);

    // The start state the main window's load handling sets.
    void setStartState();

    void digitKey(const QString& digit);
    void operatorKey(const QString& symbol);
    void pointKey();
    void percentKey();
    void cancelEntryKey();
    void cancelKey();

    const QString& display() const { return m_display; }
    const CalculatorState& state() const { return m_state; }

private:
    void compute(const QString& entry);
    void countOperand();

    CalculatorServices m_services;
    QString m_display = QStringLiteral("0.");
    CalculatorState m_state;
};
