#include "clock/DateValue.h"

#include <gtest/gtest.h>

namespace {

struct Case
{
    QDate date;
    QTime time;
    double value;
};

// Values as the date-time value defines them; -1.25 is a day and a quarter
// before the start, but its fraction still counts from that day's midnight.
const Case cases[] = {
    {QDate(1899, 12, 30), QTime(0, 0), 0.0},
    {QDate(1899, 12, 31), QTime(12, 0), 1.5},
    {QDate(1899, 12, 29), QTime(6, 0), -1.25},
    {QDate(1998, 12, 19), QTime(0, 0), 36148.0},
    {QDate(1998, 12, 19), QTime(17, 25, 0), 36148.0 + 62700.0 / 86400.0},
    {QDate(1899, 12, 30), QTime(23, 59, 59), 86399.0 / 86400.0},
};

TEST(DateValue, ConvertsBothWays)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString() + " " +
                     c.time.toString().toStdString());
        EXPECT_DOUBLE_EQ(datevalue::fromDateTime(c.date, c.time), c.value);
        EXPECT_EQ(datevalue::date(c.value), c.date);
        EXPECT_EQ(datevalue::time(c.value), c.time);
    }
}

TEST(DateValue, TimeOfDayIsInWholeSecondsWithDayPartZero)
{
    EXPECT_DOUBLE_EQ(datevalue::timeOfDay(QTime(17, 25, 0, 999)), 62700.0 / 86400.0);
    EXPECT_DOUBLE_EQ(datevalue::fromDateTime(QDateTime(QDate(2026, 1, 1), QTime(0, 0, 0, 500))),
                     datevalue::fromDateTime(QDate(2026, 1, 1), QTime(0, 0)));
}

} // namespace
