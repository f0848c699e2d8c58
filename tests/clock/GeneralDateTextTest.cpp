#include "clock/GeneralDateText.h"

#include "QStringPrinter.h"
#include "clock/ClockText.h"
#include "clock/DateValue.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Seconds one after the other from a start, as the clock's ticks see them.
void addRun(std::vector<QDateTime>& times, const QDateTime& from, int seconds)
{
    for (int i = 0; i < seconds; ++i)
        times.push_back(from.addSecs(i));
}

// The kept date, minute and seconds texts give what generalDate gives, in
// locales with 12- and 24-hour clocks, the designator before or after the
// time, and digits of their own, across the turns of a minute, of noon, of
// a day (midnight shows the date alone) and day 0 of the date values, and
// for times that go back or jump to the same minute of another hour or day.
TEST(GeneralDateText, GivesTheGeneralDateSecondAfterSecond)
{
    const QDate day(2026, 12, 21);
    std::vector<QDateTime> times;
    addRun(times, QDateTime(day, QTime(9, 5, 55)), 10);
    addRun(times, QDateTime(day, QTime(11, 59, 50)), 20);
    addRun(times, QDateTime(day, QTime(23, 59, 50)), 20);
    addRun(times, QDateTime(datevalue::Epoch.addDays(-1), QTime(23, 59, 58)), 5);
    for (const QTime at : {QTime(17, 25, 30), QTime(18, 25, 31), QTime(17, 25, 31)})
        times.push_back(QDateTime(day, at));
    times.push_back(QDateTime(day.addDays(1), QTime(17, 25, 31)));
    times.push_back(QDateTime(day, QTime(17, 25, 31, 999)));
    for (int minute = 0; minute < 24 * 60; minute += 7)
        addRun(times, QDateTime(day, QTime(minute / 60, minute % 60, 59)), 2);

    for (const char* name : {"en_US", "de_DE", "ko_KR", "ar_EG", "fa_IR"}) {
        SCOPED_TRACE(name);
        const QLocale locale{QString::fromLatin1(name)};
        GeneralDateText text(locale);
        for (const QDateTime& at : times) {
            ASSERT_EQ(text.of(at), clocktext::generalDate(at, locale))
                << at.toString(Qt::ISODateWithMs).toStdString();
        }
    }
}

TEST(GeneralDateText, TheSameSecondGivesTheSameText)
{
    const QLocale us(QStringLiteral("en_US"));
    GeneralDateText text(us);
    const QDate day(1998, 12, 19);
    EXPECT_EQ(text.of(QDateTime(day, QTime(17, 25, 0, 100))), "12/19/98 5:25:00 PM");
    EXPECT_EQ(text.of(QDateTime(day, QTime(17, 25, 0, 900))), "12/19/98 5:25:00 PM");
    EXPECT_EQ(text.of(QDateTime(day.addDays(1), QTime(17, 25, 0, 900))), "12/20/98 5:25:00 PM");
    EXPECT_EQ(text.of(QDateTime(day.addDays(1), QTime(0, 0, 0, 500))), "12/20/98");
}

} // namespace
