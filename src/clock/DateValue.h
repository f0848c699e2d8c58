#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

// The date-time value: days since 30 December 1899 00:00, the fraction being
// the time of day. Before that day the number is negative and the fraction
// still counts forward from midnight (-1.25 is 29 December 1899, 06:00).
namespace datevalue {

inline const QDate Epoch(1899, 12, 30);

// The value of a date and a time of day, in whole seconds.
double fromDateTime(const QDate& date, const QTime& time);
double fromDateTime(const QDateTime& dateTime);

// The value of a time of day alone (day part 0), in whole seconds.
double timeOfDay(const QTime& time);

// The day part as a date, and the fraction as a time rounded to the second.
QDate date(double value);
QTime time(double value);

} // namespace datevalue
