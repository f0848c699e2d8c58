#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTime>

// The texts the clock shows, in the user's locale.
namespace clocktext {

// "Medium Time": 12-hour clock with two-digit hours, minutes, and the
// locale's AM or PM designator, as in 05:25 PM.
QString mediumTime(const QTime& time, const QLocale& locale);

// The locale's long time form with seconds, without the time zone.
QString longTime(const QTime& time, const QLocale& locale);

// The general date form of a date-time value: the short date, a blank and
// the long time; the date alone when the time of day is exactly midnight,
// the time alone when the day part is 0. With fullYear the date shows the
// year in four digits even where the locale's short date has two.
QString generalDate(double value, const QLocale& locale, bool fullYear = false);

// The general date form of a date and time, to the whole second.
QString generalDate(const QDateTime& dateTime, const QLocale& locale);

} // namespace clocktext
