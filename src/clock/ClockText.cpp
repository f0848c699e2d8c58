#include "clock/ClockText.h"

#include "clock/DateFormat.h"
#include "clock/DateValue.h"

#include <cmath>

namespace clocktext {

QString mediumTime(const QTime& time, const QLocale& locale)
{
    const int hour12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    const QString designator = time.hour() < 12 ? locale.amText() : locale.pmText();
    return QStringLiteral("%1:%2 %3")
        .arg(hour12, 2, 10, QLatin1Char('0'))
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(designator);
}

QString longTime(const QTime& time, const QLocale& locale)
{
    return locale.toString(time,
                           dateformat::withoutTimeZone(locale.timeFormat(QLocale::LongFormat)));
}

QString generalDate(double value, const QLocale& locale, bool fullYear)
{
    const QTime time = datevalue::time(value);
    if (std::trunc(value) == 0)
        return longTime(time, locale);
    QString dateFormat = locale.dateFormat(QLocale::ShortFormat);
    if (fullYear)
        dateFormat = dateformat::withYearDigits(dateFormat, 4);
    const QString date = locale.toString(datevalue::date(value), dateFormat);
    if (time == QTime(0, 0))
        return date;
    return date + QLatin1Char(' ') + longTime(time, locale);
}

QString generalDate(const QDateTime& dateTime, const QLocale& locale)
{
    return generalDate(datevalue::fromDateTime(dateTime), locale);
}

} // namespace clocktext
