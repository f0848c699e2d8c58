#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QWidget;

// Fonts and colours as the windows are designed, by the design's font names.
namespace look {

const QColor Navy(0, 0, 128);
const QColor Yellow(255, 255, 0);

// Maps the design fonts (MS Sans Serif, Comic Sans MS, Courier New, Arial)
// onto installed metric-compatible faces. Call once before any window exists.
void installFontSubstitutions();

// A design font in the installed face it maps onto (the family itself when
// installed); call after installFontSubstitutions().
QFont font(const QString& family, double points, bool bold = false);

// The window's default font, which controls without a font of their own use.
QFont defaultFont();

// Sets the text and background colours of a control, for every state
// (a disabled control keeps the designed colours).
void setColors(QWidget* widget, const QColor& text, const QColor& background);

void setBackground(QWidget* widget, const QColor& background);

} // namespace look
