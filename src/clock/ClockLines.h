#pragma once

#include <QFont>
#include <QLocale>
#include <QString>

// Whether the clock's date and time stand on one line or on two. Decided
// from the widest text the clock could show at this font (each digit as the
// widest digit, the wider of AM and PM), so the text does not jump between
// one line and two as the seconds change its width by a few pixels.
namespace clocklines {

// The text as the label shows it: on one line when its widest form fits
// the width, otherwise with the time on a line below the date. A text
// without a time of day (midnight) stays as it is.
QString laidOut(const QString& text, const QFont& font, int width, const QLocale& locale);

} // namespace clocklines
