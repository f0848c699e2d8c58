#include "calculator/Calculator.h"

#include "calculator/NumberText.h"
#include "platform/Dialogs.h"

#include <limits>

namespace {

const QString Plus = QStringLiteral("+");
const QString Minus = QStringLiteral("-");
const QString Times = QStringLiteral("X");
const QString Divide = QStringLiteral("/");
const QString Equals = QStringLiteral("=");
const QString PercentOp = QStringLiteral("%");
const QString Point = QStringLiteral(".");
const QString Zero = QStringLiteral("0.");

} // namespace

Calculator::Calculator(const CalculatorServices& services) : m_services(services) {}

void Calculator::setStartState()
{
    m_state.intPointTyped = false;
    m_state.intOperandCount = 0;
    m_state.varLastKey = LastKey::NONE;
    m_state.varPendingOp = QStringLiteral(" ");
}

void Calculator::digitKey(const QString& digit)
{
    CalculatorState& s = m_state;
    if (s.varLastKey != LastKey::NUMS) {
        m_display = Point;
        s.intPointTyped = false;
    }
    if (s.intPointTyped)
        m_display += digit;
    else // whole digits keep a trailing point: 1., 12., 123.
        m_display = m_display.left(m_display.indexOf(u'.')) + digit + Point;
    if (s.varLastKey == LastKey::NEG)
        m_display.prepend(Minus);
    s.varLastKey = LastKey::NUMS;
}

void Calculator::pointKey()
{
    CalculatorState& s = m_state;
    if (s.varLastKey == LastKey::NEG)
        m_display = QStringLiteral("-0.");
    else if (s.varLastKey != LastKey::NUMS)
        m_display = Zero;
    s.intPointTyped = true;
    s.varLastKey = LastKey::NUMS;
}

void Calculator::operatorKey(const QString& symbol)
{
    CalculatorState& s = m_state;
    const QString entry = m_display;
    if (s.varLastKey == LastKey::NUMS)
        countOperand();

    switch (s.intOperandCount) {
    case 0:
        if (symbol == Minus && s.varLastKey != LastKey::NEG) {
            m_display.prepend(Minus);
            s.varLastKey = LastKey::NEG;
        }
        break;
    case 1:
        s.varFirstOperand = m_display;
        // A minus right after another operator starts a negative second
        // operand instead of replacing the waiting operator.
        if (symbol == Minus && s.varLastKey != LastKey::NUMS && s.varPendingOp != Equals) {
            m_display = Minus;
            s.varLastKey = LastKey::NEG;
        }
        break;
    case 2:
        compute(entry);
        m_display = displayText(s.varFirstOperand);
        s.intOperandCount = 1;
        break;
    default: // past 2 (only through the percent key) nothing is computed until C
        break;
    }

    if (s.varLastKey != LastKey::NEG) {
        s.varLastKey = LastKey::OPS;
        s.varPendingOp = symbol;
    }
}

void Calculator::compute(const QString& entry)
{
    CalculatorState& s = m_state;
    s.varSecondOperand = entry;
    const QString& op = s.varPendingOp;
    if (op == Plus) {
        // Addition reads both operands through their display texts.
        s.varFirstOperand = leadingValue(s.varFirstOperand) + leadingValue(s.varSecondOperand);
    } else if (op == Minus) {
        s.varFirstOperand = numericValue(s.varFirstOperand) - numericValue(s.varSecondOperand);
    } else if (op == Times || op == PercentOp) {
        s.varFirstOperand = numericValue(s.varFirstOperand) * numericValue(s.varSecondOperand);
    } else if (op == Divide) {
        const double divisor = numericValue(s.varSecondOperand);
        if (divisor == 0)
            m_services.dialogs.message(QStringLiteral("Can't divide by zero"),
                                       QStringLiteral("Calculator"), Dialogs::Icon::Exclamation);
        else
            s.varFirstOperand = numericValue(s.varFirstOperand) / divisor;
    } else if (op == Equals) {
        // The new entry itself, so it shows again exactly as typed.
        s.varFirstOperand = s.varSecondOperand;
    }
}

void Calculator::percentKey()
{
    CalculatorState& s = m_state;
    m_display = numbertext::format(numericValue(OperandValue(m_display)) / 100);
    s.varLastKey = LastKey::OPS;
    s.varPendingOp = PercentOp;
    countOperand();
}

void Calculator::cancelEntryKey()
{
    m_display = Zero;
    m_state.intPointTyped = false;
    m_state.varLastKey = LastKey::CE;
}

void Calculator::cancelKey()
{
    m_display = Zero;
    m_state.varFirstOperand = 0.0;
    m_state.varSecondOperand = 0.0;
    m_state.intPointTyped = false;
    m_state.intOperandCount = 0;
    m_state.varLastKey = LastKey::NONE;
    m_state.varPendingOp = QStringLiteral(" ");
}

// The count only matters up to 3 (nothing is computed past 2), so it stops
// at the top of its range instead of wrapping round to a count that would
// compute again.
void Calculator::countOperand()
{
    if (m_state.intOperandCount < std::numeric_limits<std::int16_t>::max())
        ++m_state.intOperandCount;
}
