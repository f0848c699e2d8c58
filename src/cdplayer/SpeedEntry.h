#pragma once

#include <QLocale>
#include <QString>
#include <cstdint>
#include <optional>

// Reads a fast-forward speed the user typed: a number in the given locale
// (blanks around it, a sign, a decimal separator and an exponent allowed),
// taken to the nearest whole number with halves going to the even neighbour.
// Nothing for text that is not a number or lies outside the 32-bit range.
std::optional<std::int32_t> readSpeedEntry(const QString& text, const QLocale& locale);
