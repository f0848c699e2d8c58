#pragma once

#include <QString>
#include <QStringView>
#include <optional>

// How the calculator writes numbers into its display and reads them back.
namespace numbertext {

// Texts for results outside the range of double-precision numbers. They
// read back as the values they stand for, so an overflowed result carries
// on through later keys instead of silently turning into 0.
inline constexpr char16_t Infinity[] = u"Infinity";
inline constexpr char16_t NegativeInfinity[] = u"-Infinity";
inline constexpr char16_t NotANumber[] = u"Not a number";

// The number text form: 15 significant digits, no trailing zeros and no
// trailing point, a 0 before the point below 1, always "." as the point.
// The exponent form (mantissa, "E", a sign, at least two digits) is used
// from 1E+15 up and below 0.0001: wherever the plain form would need a
// 16th digit before the point or more than four zeros after it. -0 is
// written as 0.
QString format(double value);

// Reads a whole text: an optional "-", decimal digits with at most one "."
// (which may stand last, as in "12."), an optional exponent part, or one of
// the out-of-range texts above. Anything else has no value.
std::optional<double> readWhole(QStringView text);

// Reads a number from the start of a text, as far as it goes: an optional
// sign, digits with at most one point, an optional exponent part (or an
// out-of-range text). No digit read gives 0, so "-" reads as 0.
double readLeading(QStringView text);

} // namespace numbertext
