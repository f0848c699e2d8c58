#include "clock/ClockLines.h"

#include "clock/ClockText.h"

#include <QFontMetricsF>
#include <QTime>

namespace clocklines {

namespace {

// The digit of the locale's set that the font draws widest.
QString widestDigit(const QFontMetricsF& metrics, const QLocale& locale)
{
    QString widest;
    qreal widestAdvance = -1;
    for (int digit = 0; digit <= 9; ++digit) {
        const QString shown = locale.toString(digit);
        const qreal advance = metrics.horizontalAdvance(shown);
        if (advance > widestAdvance) {
            widest = shown;
            widestAdvance = advance;
        }
    }
    return widest;
}

QString widestForm(const QString& text, const QFontMetricsF& metrics, const QLocale& locale)
{
    const QString digit = widestDigit(metrics, locale);
    QString widest;
    for (const QChar c : text)
        widest += c.isDigit() ? digit : QString(c);
    const QString am = locale.amText();
    const QString pm = locale.pmText();
    if (!am.isEmpty() && !pm.isEmpty()) {
        const QString& wider =
            metrics.horizontalAdvance(am) >= metrics.horizontalAdvance(pm) ? am : pm;
        widest.replace(am, wider).replace(pm, wider);
    }
    return widest;
}

// Where the time of day begins: after the blank that comes before as many
// blanks as the locale's long time form holds itself.
qsizetype timeStart(const QString& text, const QLocale& locale)
{
    const qsizetype blanksInTime =
        clocktext::longTime(QTime(12, 0, 0), locale).count(QLatin1Char(' '));
    qsizetype at = text.size();
    for (qsizetype seen = 0; seen <= blanksInTime; ++seen) {
        at = text.lastIndexOf(QLatin1Char(' '), at - 1);
        if (at <= 0)
            return -1;
    }
    return at + 1;
}

} // namespace

QString laidOut(const QString& text, const QFont& font, int width, const QLocale& locale)
{
    const qsizetype start = timeStart(text, locale);
    if (start < 0)
        return text;
    const QFontMetricsF metrics(font);
    if (metrics.horizontalAdvance(widestForm(text, metrics, locale)) <= width)
        return text;
    QString twoLines = text;
    twoLines[start - 1] = QLatin1Char('\n');
    return twoLines;
}

} // namespace clocklines
