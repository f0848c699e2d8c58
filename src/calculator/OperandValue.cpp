#include "calculator/OperandValue.h"

#include "calculator/NumberText.h"

double numericValue(const OperandValue& operand)
{
    if (const double* number = std::get_if<double>(&operand))
        return *number;
    if (const QString* text = std::get_if<QString>(&operand))
        return numbertext::readWhole(*text).value_or(0.0);
    return 0;
}

QString displayText(const OperandValue& operand)
{
    if (const double* number = std::get_if<double>(&operand))
        return numbertext::format(*number);
    if (const QString* text = std::get_if<QString>(&operand))
        return *text;
    return QString();
}

double leadingValue(const OperandValue& operand)
{
    return numbertext::readLeading(displayText(operand));
}
