#include "clock/DateTimeParser.h"

#include "clock/DateValue.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

struct Case
{
    const char* locale;
    const char* text;
    std::optional<QDate> date; // nothing: a time of day alone
    QTime time;
};

double expected(const Case& c)
{
    return c.date ? datevalue::fromDateTime(*c.date, c.time) : datevalue::timeOfDay(c.time);
}

const Case accepted[] = {
    // Times of day: 12-hour with the designator, 24-hour, with or without seconds.
    {"en_US", "5:25:00 PM", {}, QTime(17, 25)},
    {"en_US", "5:25 PM", {}, QTime(17, 25)},
    {"en_US", "5:25pm", {}, QTime(17, 25)},
    {"en_US", "  5 PM ", {}, QTime(17, 0)},
    {"en_US", "17:25", {}, QTime(17, 25)},
    {"en_US", "17:25:30", {}, QTime(17, 25, 30)},
    {"en_US", "12:00:00 AM", {}, QTime(0, 0)},
    {"en_US", "12:30 PM", {}, QTime(12, 30)},
    {"en_US", "05:25 PM", {}, QTime(17, 25)},
    {"de_DE", "17:25", {}, QTime(17, 25)},
    {"de_DE", "17:25:00", {}, QTime(17, 25)},
    {"de_DE", "5:25 PM", {}, QTime(17, 25)},
    {"fi_FI", "17.25", {}, QTime(17, 25)},
    {"ko_KR", "오후 5:25", {}, QTime(17, 25)},
    // Digits of other scripts: the locale's own, and full-width ones.
    {"ar_EG", "٥:٢٥:٠٠ م", {}, QTime(17, 25)},
    {"fa_IR", "۱۷:۲۵", {}, QTime(17, 25)},
    {"en_US", "１７:２５", {}, QTime(17, 25)},
    // Dates alone, in the locale's forms; two-digit years name 1930 to 2029.
    {"en_US", "12/19/98", QDate(1998, 12, 19), QTime(0, 0)},
    {"en_US", "12/19/1998", QDate(1998, 12, 19), QTime(0, 0)},
    {"en_US", "1/5/25", QDate(2025, 1, 5), QTime(0, 0)},
    {"en_US", "12/31/29", QDate(2029, 12, 31), QTime(0, 0)},
    {"en_US", "1/1/30", QDate(1930, 1, 1), QTime(0, 0)},
    {"en_US", "December 19, 1998", QDate(1998, 12, 19), QTime(0, 0)},
    {"en_US", "Saturday, December 19, 1998", QDate(1998, 12, 19), QTime(0, 0)},
    {"en_US", "1998-12-19", QDate(1998, 12, 19), QTime(0, 0)},
    {"en_US", "12/29/1899", QDate(1899, 12, 29), QTime(0, 0)},
    {"de_DE", "19.12.98", QDate(1998, 12, 19), QTime(0, 0)},
    {"de_DE", "5.3.2025", QDate(2025, 3, 5), QTime(0, 0)},
    {"de_DE", "19. Dezember 1998", QDate(1998, 12, 19), QTime(0, 0)},
    // A date with a time.
    {"en_US", "12/19/98 5:25:00 PM", QDate(1998, 12, 19), QTime(17, 25)},
    {"en_US", "December 19, 1998 17:25", QDate(1998, 12, 19), QTime(17, 25)},
    {"en_US", "12/29/1899 6:00 AM", QDate(1899, 12, 29), QTime(6, 0)},
    {"de_DE", "19.12.98 17:25:30", QDate(1998, 12, 19), QTime(17, 25, 30)},
    {"ar_EG", "١٩\u200F/١٢\u200F/١٩٩٨ ٥:٢٥:٠٠ م", QDate(1998, 12, 19), QTime(17, 25)},
};

TEST(DateTimeParser, ReadsTheLocalesDatesAndTimes)
{
    for (const Case& c : accepted) {
        SCOPED_TRACE(std::string(c.locale) + " \"" + c.text + "\"");
        const auto value =
            DateTimeParser(QLocale(QString::fromLatin1(c.locale))).value(QString::fromUtf8(c.text));
        ASSERT_TRUE(value.has_value());
        EXPECT_DOUBLE_EQ(*value, expected(c));
    }
}

TEST(DateTimeParser, RejectsWhatIsNotADateOrTime)
{
    const std::pair<const char*, const char*> rejected[] = {
        {"en_US", ""},           {"en_US", "   "},      {"en_US", "hello"},
        {"en_US", "5"},          {"en_US", "25:00"},    {"en_US", "5:60"},
        {"en_US", "13:00 PM"},   {"en_US", "0:30 AM"},  {"en_US", "12/32/98"},
        {"en_US", "19.12.98"},   {"en_US", "5:25 XM"},  {"en_US", "12/19/98 5:25 XM"},
        {"en_US", "PM 5:25 PM"}, {"de_DE", "12/19/98"}, {"de_DE", "31.02.98"},
    };
    for (const auto& [locale, text] : rejected) {
        SCOPED_TRACE(std::string(locale) + " \"" + text + "\"");
        EXPECT_FALSE(DateTimeParser(QLocale(QString::fromLatin1(locale)))
                         .value(QString::fromUtf8(text))
                         .has_value());
    }
}

} // namespace
