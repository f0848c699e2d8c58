#pragma once

#include <QRect>

class QScreen;

// Conversions between Qt's device-independent pixels and the screen's
// device pixels. Qt scales each screen about its own top-left corner, which
// keeps its device-pixel place, and rounds as QPoint and QSize do; these
// follow it, so places on every screen come out where Qt really puts them.
namespace devicePixels {

// A rectangle in Qt's pixels on screen, in device pixels.
QRect fromLogical(const QRect& rect, const QScreen* screen);

// The smallest rectangle in Qt's pixels that covers an area given in device
// pixels, on the screen that shows the area's centre.
QRect coveringLogical(const QRect& area);

} // namespace devicePixels
