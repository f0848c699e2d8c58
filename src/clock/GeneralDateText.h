#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <array>

// The general date form of the clock's time, tick after tick: the text
// clocktext::generalDate gives, made from what it keeps between calls. The
// date's text is kept for its date, the long time format is read from the
// locale once, and the time's text around its seconds is kept for the
// minute, so a new second in the same minute puts its digits between the
// two. A call in the same second as the last gives the same text.
class GeneralDateText
{
public:
    explicit GeneralDateText(const QLocale& locale);

    // The text of dateTime to the whole second.
    QString of(const QDateTime& dateTime);

private:
    QString timeOf(const QTime& time);

    QLocale m_locale;
    QString m_timeFormat;
    // The time format with its one seconds field replaced by a marker that
    // shows where the seconds stand in the text; empty where the format has
    // no seconds field or more than one.
    QString m_markedFormat;
    QString m_secondsField; // "s" or "ss"
    std::array<QString, 60> m_secondTexts;

    QDate m_date;
    QString m_dateText;
    int m_minute = -1; // of the day, for the two parts below
    QString m_beforeSeconds;
    QString m_afterSeconds;
    int m_second = -1; // of the day, for m_text
    QString m_text;
};
