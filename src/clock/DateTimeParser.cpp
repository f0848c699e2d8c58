#include "clock/DateTimeParser.h"

#include "clock/DateFormat.h"
#include "clock/DateValue.h"

#include <algorithm>

namespace {

// The character the locale puts between hours and minutes, if not a colon.
QString localeTimeSeparator(const QLocale& locale)
{
    const QString format = locale.timeFormat(QLocale::ShortFormat);
    const qsizetype hour = format.indexOf(QRegularExpression(QStringLiteral("[hH]")));
    if (hour < 0)
        return QString();
    for (qsizetype i = hour; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('h') || c == QLatin1Char('H'))
            continue;
        return c.isLetterOrNumber() || c.isSpace() || c == QLatin1Char(':') ? QString()
                                                                            : QString(c);
    }
    return QString();
}

QString alternatives(const QStringList& words)
{
    QStringList escaped;
    for (const QString& word : words)
        escaped << QRegularExpression::escape(word);
    return escaped.join(QLatin1Char('|'));
}

bool matchesAny(const QString& word, const QStringList& words)
{
    return words.contains(word, Qt::CaseInsensitive);
}

// The number written in decimal digits of any script: the locale's own
// digits (Arabic-Indic, Persian, ...) and full-width ones count as much as
// ASCII digits, which QString::toInt alone reads.
int digitsValue(const QString& digits)
{
    int value = 0;
    for (const QChar c : digits)
        value = value * 10 + c.digitValue();
    return value;
}

} // namespace

DateTimeParser::DateTimeParser(const QLocale& locale) : m_locale(locale)
{
    for (auto form : {QLocale::ShortFormat, QLocale::LongFormat, QLocale::NarrowFormat}) {
        const QString format = locale.dateFormat(form);
        addDateForms(format);
        addDateForms(dateformat::withoutWeekday(format));
    }
    m_dateForms.push_back({QStringLiteral("yyyy-M-d"), false});

    for (auto form : {QLocale::LongFormat, QLocale::ShortFormat}) {
        const QString format =
            dateformat::withFlexibleDigits(dateformat::withoutTimeZone(locale.timeFormat(form)));
        if (!m_timeFormats.contains(format))
            m_timeFormats << format;
    }

    // The English designators are understood in every locale, as on most
    // systems; the locale's own come first.
    m_am = QStringList{locale.amText(), QStringLiteral("AM")};
    m_pm = QStringList{locale.pmText(), QStringLiteral("PM")};
    const QString designator = QStringLiteral("(%1)").arg(alternatives(m_am + m_pm));
    const QString separator =
        QStringLiteral("[:%1]").arg(QRegularExpression::escape(localeTimeSeparator(locale)));
    const QString clock =
        QStringLiteral("(\\d{1,2})(?:%1(\\d{1,2})(?:%1(\\d{1,2}))?)?").arg(separator);
    m_time = QRegularExpression(QStringLiteral("^(?:%1\\s*)?%2(?:\\s*%1)?$").arg(designator, clock),
                                QRegularExpression::CaseInsensitiveOption |
                                    QRegularExpression::UseUnicodePropertiesOption);
}

void DateTimeParser::addDateForms(const QString& localeFormat)
{
    const QString format = dateformat::withFlexibleDigits(localeFormat);
    // Two digits first: a four-digit year field would also take "98" as the
    // year 98.
    for (const int digits : {2, 4}) {
        const QString candidate = dateformat::withYearDigits(format, digits);
        const bool known =
            std::any_of(m_dateForms.begin(), m_dateForms.end(),
                        [&candidate](const DateForm& form) { return form.format == candidate; });
        if (!known)
            m_dateForms.push_back({candidate, dateformat::hasTwoDigitYear(candidate)});
    }
}

std::optional<QTime> DateTimeParser::numericTime(const QString& text) const
{
    const QRegularExpressionMatch m = m_time.match(text);
    if (!m.hasMatch())
        return QTime();
    const QString before = m.captured(1);
    const QString after = m.captured(5);
    if (!before.isEmpty() && !after.isEmpty())
        return std::nullopt;
    const QString designator = before.isEmpty() ? after : before;
    const bool hasMinutes = m.capturedLength(3) > 0;
    if (designator.isEmpty() && !hasMinutes)
        return std::nullopt; // a bare number is not a time
    int hour = digitsValue(m.captured(2));
    const int minute = digitsValue(m.captured(3));
    const int second = digitsValue(m.captured(4));
    if (!designator.isEmpty()) {
        if (hour < 1 || hour > 12)
            return std::nullopt;
        const bool pm = matchesAny(designator, m_pm) && !matchesAny(designator, m_am);
        hour = hour % 12 + (pm ? 12 : 0);
    }
    const QTime time(hour, minute, second);
    if (!time.isValid())
        return std::nullopt;
    return time;
}

std::optional<QTime> DateTimeParser::time(const QString& text) const
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // A text of digits, separators and a designator is decided here; the
    // locale's own formats are for the forms that have other words in them.
    if (const auto numeric = numericTime(trimmed); !numeric || numeric->isValid())
        return numeric;
    for (const QString& format : m_timeFormats) {
        const QTime parsed = m_locale.toTime(trimmed, format);
        if (parsed.isValid())
            return parsed;
    }
    return std::nullopt;
}

std::optional<QDate> DateTimeParser::date(const QString& text) const
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    for (const DateForm& form : m_dateForms) {
        QDate parsed = m_locale.toDate(trimmed, form.format);
        if (!parsed.isValid())
            continue;
        if (form.twoDigitYear && parsed.year() < FirstTwoDigitYear)
            parsed = parsed.addYears(100);
        return parsed;
    }
    return std::nullopt;
}

std::optional<double> DateTimeParser::value(const QString& text) const
{
    const QString trimmed = text.trimmed();
    if (const auto t = time(trimmed))
        return datevalue::timeOfDay(*t);
    if (const auto d = date(trimmed))
        return datevalue::fromDateTime(*d, QTime(0, 0));
    // A date and a time: try each blank as the place where the time begins.
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        if (!trimmed.at(i).isSpace())
            continue;
        const auto d = date(trimmed.left(i));
        if (!d)
            continue;
        if (const auto t = time(trimmed.mid(i + 1)))
            return datevalue::fromDateTime(*d, *t);
    }
    return std::nullopt;
}
