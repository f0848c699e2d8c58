#include "clock/DateValue.h"

#include <cmath>

namespace datevalue {

namespace {

constexpr double SecondsPerDay = 86400.0;

int wholeSeconds(const QTime& time)
{
    return time.hour() * 3600 + time.minute() * 60 + time.second();
}

// The day number and the second of that day that a value names.
std::pair<qint64, int> split(double value)
{
    qint64 day = static_cast<qint64>(std::trunc(value));
    auto seconds = static_cast<int>(std::llround(std::fabs(value - day) * SecondsPerDay));
    if (seconds >= 86400) {
        seconds -= 86400;
        ++day;
    }
    return {day, seconds};
}

} // namespace

double timeOfDay(const QTime& time)
{
    return time.isValid() ? wholeSeconds(time) / SecondsPerDay : 0.0;
}

double fromDateTime(const QDate& date, const QTime& time)
{
    const auto day = static_cast<double>(Epoch.daysTo(date));
    const double fraction = timeOfDay(time);
    return day < 0 ? day - fraction : day + fraction;
}

double fromDateTime(const QDateTime& dateTime)
{
    return fromDateTime(dateTime.date(), dateTime.time());
}

QDate date(double value)
{
    return Epoch.addDays(split(value).first);
}

QTime time(double value)
{
    return QTime(0, 0).addSecs(split(value).second);
}

} // namespace datevalue
