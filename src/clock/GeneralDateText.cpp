#include "clock/GeneralDateText.h"

#include "clock/ClockText.h"
#include "clock/DateFormat.h"
#include "clock/DateValue.h"

namespace {

// Stands in the text where the seconds go: a control character that no
// locale's time format writes.
constexpr QChar Marker(0x1);

// The format with its seconds field quoted out as the marker, and that
// field; nothing where there is not exactly one seconds field outside the
// quotes. The rest of the format stays whole, so that an AM/PM field still
// makes the hours 12-hour ones.
std::pair<QString, QString> markSeconds(const QString& format)
{
    qsizetype at = -1;
    qsizetype length = 0;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
            ++i;
            continue;
        }
        if (quoted || c != QLatin1Char('s')) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < format.size() && format.at(end) == c)
            ++end;
        if (at >= 0 || end - i > 2)
            return {};
        at = i;
        length = end - i;
        i = end;
    }
    if (at < 0)
        return {};
    QString marked = format;
    marked.replace(at, length, QStringLiteral("'") + Marker + QLatin1Char('\''));
    return {marked, format.mid(at, length)};
}

} // namespace

GeneralDateText::GeneralDateText(const QLocale& locale)
    : m_locale(locale),
      m_timeFormat(dateformat::withoutTimeZone(locale.timeFormat(QLocale::LongFormat)))
{
    std::tie(m_markedFormat, m_secondsField) = markSeconds(m_timeFormat);
}

QString GeneralDateText::of(const QDateTime& dateTime)
{
    const QDate date = dateTime.date();
    const QTime exact = dateTime.time();
    const QTime time(exact.hour(), exact.minute(), exact.second());
    const int second = time.msecsSinceStartOfDay() / 1000;
    if (date == m_date && second == m_second)
        return m_text;
    if (date != m_date) {
        m_date = date;
        m_dateText = m_locale.toString(date, m_locale.dateFormat(QLocale::ShortFormat));
    }
    m_second = second;
    // Day 0 of the date values is shown as a time alone, as generalDate
    // shows it.
    if (date == datevalue::Epoch)
        m_text = clocktext::longTime(time, m_locale);
    else if (second == 0)
        m_text = m_dateText;
    else
        m_text = m_dateText + QLatin1Char(' ') + timeOf(time);
    return m_text;
}

QString GeneralDateText::timeOf(const QTime& time)
{
    if (m_markedFormat.isEmpty())
        return m_locale.toString(time, m_timeFormat);
    const int minute = time.hour() * 60 + time.minute();
    if (minute != m_minute) {
        m_minute = minute;
        const QString marked = m_locale.toString(time, m_markedFormat);
        const qsizetype at = marked.indexOf(Marker);
        if (at < 0) {
            // A locale that does not copy quoted text: formatted whole.
            m_markedFormat.clear();
            return m_locale.toString(time, m_timeFormat);
        }
        m_beforeSeconds = marked.left(at);
        m_afterSeconds = marked.mid(at + 1);
    }
    QString& seconds = m_secondTexts[static_cast<std::size_t>(time.second())];
    if (seconds.isNull())
        seconds = m_locale.toString(time, m_secondsField);
    return m_beforeSeconds + seconds + m_afterSeconds;
}
