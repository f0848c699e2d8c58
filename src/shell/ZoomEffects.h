#pragma once

#include <QColor>
#include <QRect>
#include <vector>

class QWidget;
class ScreenOverlay;

// The zoom animation: a series of rectangles centred on a window's screen
// rectangle, growing from its centre to its full size or shrinking back.
namespace zoom {

// Rectangle i of n has the window's size times i / n, rounded half to even,
// and its corner at the window's corner plus half the difference in size,
// rounded the same way. Expand draws i = 1 to n, collapse n down to 1.
std::vector<QRect> expandSeries(const QRect& window, int steps);
std::vector<QRect> collapseSeries(const QRect& window, int steps);

void ExpandEffect(ScreenOverlay& overlay, const QRect& window, const QColor& fill, int steps);
void CollapseEffect(ScreenOverlay& overlay, const QRect& window, const QColor& fill, int steps);

// The window's outer rectangle, frame included, in screen pixels.
QRect screenRectangle(const QWidget& window);

} // namespace zoom
