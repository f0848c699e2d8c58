#pragma once

#include <QString>

// Rewrites of the locale's date and time format strings (QLocale's format
// letters; text in single quotes is literal and left alone).
namespace dateformat {

// Without the time zone fields ("h:mm:ss AP t" gives "h:mm:ss AP").
QString withoutTimeZone(const QString& format);

// Two-letter day, month, hour, minute and second fields made one-letter, so
// that parsing takes one or two digits ("dd.MM.yy" gives "d.M.yy").
QString withFlexibleDigits(const QString& format);

// Every year field made two or four digits.
QString withYearDigits(const QString& format, int digits);

// Whether the format has a two-digit year field.
bool hasTwoDigitYear(const QString& format);

// Without the weekday name and the separator after it
// ("dddd, MMMM d, yyyy" gives "MMMM d, yyyy").
QString withoutWeekday(const QString& format);

} // namespace dateformat
