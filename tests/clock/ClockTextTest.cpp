#include "clock/ClockText.h"

#include "clock/DateFormat.h"
#include "clock/DateValue.h"

#include <gtest/gtest.h>

namespace {

const QLocale us(QStringLiteral("en_US"));
const QLocale german(QStringLiteral("de_DE"));

TEST(ClockText, GeneralDateUnderTwoLocales)
{
    struct Case
    {
        QDateTime at;
        const char* us;
        const char* german;
    };
    const Case cases[] = {
        {QDateTime(QDate(1998, 12, 19), QTime(17, 25, 0)), "12/19/98 5:25:00 PM",
         "19.12.98 17:25:00"},
        {QDateTime(QDate(2026, 1, 5), QTime(9, 5, 7, 600)), "1/5/26 9:05:07 AM",
         "05.01.26 09:05:07"},
        // Exactly midnight gives the date alone, for the whole of that second.
        {QDateTime(QDate(1998, 12, 19), QTime(0, 0)), "12/19/98", "19.12.98"},
        {QDateTime(QDate(1998, 12, 19), QTime(0, 0, 0, 900)), "12/19/98", "19.12.98"},
        {QDateTime(QDate(1998, 12, 19), QTime(0, 0, 1)), "12/19/98 12:00:01 AM",
         "19.12.98 00:00:01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at.toString(Qt::ISODateWithMs).toStdString());
        EXPECT_EQ(clocktext::generalDate(c.at, us), QString::fromLatin1(c.us));
        EXPECT_EQ(clocktext::generalDate(c.at, german), QString::fromLatin1(c.german));
    }
}

TEST(ClockText, GeneralDateOfValues)
{
    // A time of day alone shows as the long time, 0 included.
    EXPECT_EQ(clocktext::generalDate(datevalue::timeOfDay(QTime(17, 25)), us), "5:25:00 PM");
    EXPECT_EQ(clocktext::generalDate(0.0, us), "12:00:00 AM");
    EXPECT_EQ(clocktext::generalDate(0.0, german), "00:00:00");
    const double old = datevalue::fromDateTime(QDate(1850, 7, 4), QTime(6, 0));
    EXPECT_EQ(clocktext::generalDate(old, us), "7/4/50 6:00:00 AM");
    EXPECT_EQ(clocktext::generalDate(old, us, true), "7/4/1850 6:00:00 AM");
    EXPECT_EQ(clocktext::generalDate(old, german, true), "04.07.1850 06:00:00");
}

TEST(ClockText, MediumTimeUnderTwoLocales)
{
    const std::pair<QTime, const char*> cases[] = {
        {QTime(17, 25, 59), "05:25 PM"}, {QTime(0, 5), "12:05 AM"},   {QTime(12, 0), "12:00 PM"},
        {QTime(9, 7), "09:07 AM"},       {QTime(23, 59), "11:59 PM"},
    };
    for (const auto& [time, text] : cases) {
        EXPECT_EQ(clocktext::mediumTime(time, us), QString::fromLatin1(text));
        // The designator is the locale's own.
        EXPECT_EQ(clocktext::mediumTime(time, german),
                  QString::fromLatin1(text).left(6) +
                      (time.hour() < 12 ? german.amText() : german.pmText()));
    }
    EXPECT_EQ(clocktext::mediumTime(QTime(17, 25), QLocale(QStringLiteral("fi_FI"))), "05:25 ip.");
}

TEST(DateFormat, RewritesOnlyUnquotedFields)
{
    using namespace dateformat;
    EXPECT_EQ(withoutTimeZone("h:mm:ss AP t"), "h:mm:ss AP");
    EXPECT_EQ(withoutTimeZone("t HH:mm:ss"), "HH:mm:ss");
    EXPECT_EQ(withoutTimeZone("HH 'at' mm tttt"), "HH 'at' mm");
    EXPECT_EQ(withoutTimeZone("H:mm:ss (t)"), "H:mm:ss");
    EXPECT_EQ(withFlexibleDigits("dd.MM.yy HH:mm:ss"), "d.M.yy H:m:s");
    EXPECT_EQ(withFlexibleDigits("dddd, MMMM d 'dd'"), "dddd, MMMM d 'dd'");
    EXPECT_EQ(withYearDigits("M/d/yy", 4), "M/d/yyyy");
    EXPECT_EQ(withYearDigits("d.M.yyyy", 2), "d.M.yy");
    EXPECT_TRUE(hasTwoDigitYear("M/d/yy"));
    EXPECT_FALSE(hasTwoDigitYear("M/d/yyyy 'yy'"));
    EXPECT_EQ(withoutWeekday("dddd, MMMM d, yyyy"), "MMMM d, yyyy");
    EXPECT_EQ(withoutWeekday("yyyy年M月d日dddd"), "yyyy年M月d日");
    EXPECT_EQ(withoutWeekday("M/d/yy"), "M/d/yy");
}

} // namespace
