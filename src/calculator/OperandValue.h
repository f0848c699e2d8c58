#pragma once

#include <QString>
#include <variant>

// An operand of the calculator: unset, a text (always a copy of some
// display text) or a number produced by a computation.
using OperandValue = std::variant<std::monostate, QString, double>;

// A number is itself and unset is 0. A text is read as a whole number; a
// text without a value reads as 0 too. The only such text that can occur is
// the lone "-" of a negative entry that has no digits yet, so arithmetic on
// it treats it as the 0 that addition already reads it as.
double numericValue(const OperandValue& operand);

// A text is itself, a number is written in the number text form, unset is
// empty.
QString displayText(const OperandValue& operand);

// The number at the start of the display text; used by addition, which
// therefore works with a running result cut to its displayed digits.
double leadingValue(const OperandValue& operand);
