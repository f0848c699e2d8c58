#pragma once

#include <QDate>
#include <QLocale>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTime>
#include <optional>
#include <vector>

// Reads dates and times as a user of the given locale writes them: a time
// of day in 12-hour form with the AM/PM designator or in 24-hour form, with
// or without seconds; a date in the locale's short or long form, or
// year-month-day; or a date followed by a time.
class DateTimeParser
{
public:
    // Two-digit years name the hundred years from this one on (30 is 1930,
    // 29 is 2029).
    static constexpr int FirstTwoDigitYear = 1930;

    explicit DateTimeParser(const QLocale& locale);

    // The date-time value the text denotes (a time alone has day part 0,
    // a date alone is at midnight), or nothing if it is not a date or time.
    std::optional<double> value(const QString& text) const;

    std::optional<QTime> time(const QString& text) const;
    std::optional<QDate> date(const QString& text) const;

private:
    struct DateForm
    {
        QString format;
        bool twoDigitYear;
    };

    void addDateForms(const QString& localeFormat);
    // The time of a text of digits, separators and a designator; nothing if
    // such a text is not a time, an invalid QTime if the text is another form.
    std::optional<QTime> numericTime(const QString& text) const;

    QLocale m_locale;
    std::vector<DateForm> m_dateForms;
    QStringList m_timeFormats;
    QRegularExpression m_time;
    QStringList m_am;
    QStringList m_pm;
};
