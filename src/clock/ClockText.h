#pragma once

#include <QLocale>
#include <QString>
#include <QTime>

// The texts the clock shows, in the user's locale.
namespace clocktext {

// "Medium Time": 12-hour clock with two-digit hours, minutes, and the
// locale's AM or PM designator, as in 05:25 PM.
QString mediumTime(const QTime& time, const QLocale& locale);

} // namespace clocktext
