#pragma once

#include <QFont>
#include <QLocale>
#include <QString>

// The clock text laid out on one line or two (clocklines::laidOut) for a
// label that shows one text after another. Texts that differ only in their
// digits have the same widest form, so they break alike: the text is
// measured when its shape (what it holds besides digits), the font or the
// width changes, and a new second is laid out as the one before it.
class ClockLayout
{
public:
    explicit ClockLayout(const QLocale& locale);

    QString laidOut(const QString& text, const QFont& font, int width);

private:
    QLocale m_locale;
    // What the last measured text was measured for, with its digits masked.
    QString m_shape;
    QFont m_font;
    int m_width = -1;
    // Where that text broke onto its second line, or -1 for one line.
    qsizetype m_break = -1;
};
