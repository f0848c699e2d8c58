#include "clock/ClockLayout.h"

#include "clock/ClockLines.h"

namespace {

// The text with every digit masked: two texts of the same shape differ in
// their digits alone, which their widest forms do not.
QString shapeOf(const QString& text)
{
    QString shape = text;
    for (QChar& c : shape)
        if (c.isDigit())
            c = QChar(u'#');
    return shape;
}

} // namespace

ClockLayout::ClockLayout(const QLocale& locale) : m_locale(locale) {}

QString ClockLayout::laidOut(const QString& text, const QFont& font, int width)
{
    QString shape = shapeOf(text);
    if (shape != m_shape || width != m_width || font != m_font) {
        const QString result = clocklines::laidOut(text, font, width, m_locale);
        m_shape = std::move(shape);
        m_font = font;
        m_width = width;
        // laidOut replaces one blank by a line break, or nothing.
        m_break = -1;
        for (qsizetype i = 0; i < text.size(); ++i)
            if (result[i] != text[i]) {
                m_break = i;
                break;
            }
        return result;
    }
    if (m_break < 0)
        return text;
    QString twoLines = text;
    twoLines[m_break] = QLatin1Char('\n');
    return twoLines;
}
