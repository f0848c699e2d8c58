#include "clock/DateFormat.h"

#include <functional>

namespace dateformat {

namespace {

// Calls field(letter, count) for every unquoted run of one letter and
// builds the result from what it returns; everything else is copied.
QString mapFields(const QString& format, const std::function<QString(QChar, int)>& field)
{
    QString out;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
            out += c;
            ++i;
            continue;
        }
        if (quoted || !c.isLetter()) {
            out += c;
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < format.size() && format.at(end) == c)
            ++end;
        out += field(c, static_cast<int>(end - i));
        i = end;
    }
    return out;
}

QString run(QChar letter, int count)
{
    return QString(count, letter);
}

QString simplified(const QString& format)
{
    QString out = format;
    while (out.contains(QLatin1String("  ")))
        out.replace(QLatin1String("  "), QLatin1String(" "));
    return out.trimmed();
}

} // namespace

QString withoutTimeZone(const QString& format)
{
    QString out = mapFields(
        format, [](QChar c, int n) { return c == QLatin1Char('t') ? QString() : run(c, n); });
    // Some locales put the zone in brackets ("H:mm:ss (t)").
    out.remove(QLatin1String("()"));
    return simplified(out);
}

QString withFlexibleDigits(const QString& format)
{
    static const QString twoDigitFields = QStringLiteral("dMhHms");
    return mapFields(format, [](QChar c, int n) {
        return n == 2 && twoDigitFields.contains(c) ? QString(c) : run(c, n);
    });
}

QString withYearDigits(const QString& format, int digits)
{
    return mapFields(format, [digits](QChar c, int n) {
        return c == QLatin1Char('y') ? run(c, digits) : run(c, n);
    });
}

bool hasTwoDigitYear(const QString& format)
{
    bool found = false;
    mapFields(format, [&found](QChar c, int n) {
        found = found || (c == QLatin1Char('y') && n == 2);
        return QString();
    });
    return found;
}

QString withoutWeekday(const QString& format)
{
    // Marks the weekday with a character no format contains, then removes it
    // with the punctuation and blanks that follow it.
    const QChar mark(0xFFFF);
    QString marked = mapFields(format, [mark](QChar c, int n) {
        return c == QLatin1Char('d') && n >= 3 ? QString(mark) : run(c, n);
    });
    const qsizetype at = marked.indexOf(mark);
    if (at < 0)
        return format;
    qsizetype end = at + 1;
    while (end < marked.size() && marked.at(end) != QLatin1Char('\'') &&
           (marked.at(end).isSpace() || marked.at(end).isPunct()))
        ++end;
    marked.remove(at, end - at);
    return simplified(marked);
}

} // namespace dateformat
