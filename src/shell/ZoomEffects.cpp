#include "shell/ZoomEffects.h"

#include "platform/ScreenOverlay.h"
#include "ui/DevicePixels.h"

#include <QWidget>
#include <cmath>

namespace zoom {

namespace {

// Rounds to the nearest whole number, halves to the even neighbour (the
// default floating-point rounding mode).
int roundEven(double value)
{
    return static_cast<int>(std::nearbyint(value));
}

QRect stepRectangle(const QRect& window, int i, int steps)
{
    const int width = window.width();
    const int height = window.height();
    const double share = static_cast<double>(i) / steps;
    const int w = roundEven(width * share);
    const int h = roundEven(height * share);
    const int x = roundEven(window.left() + (width - w) / 2.0);
    const int y = roundEven(window.top() + (height - h) / 2.0);
    return QRect(x, y, w, h);
}

} // namespace

std::vector<QRect> expandSeries(const QRect& window, int steps)
{
    std::vector<QRect> series;
    for (int i = 1; i <= steps; ++i)
        series.push_back(stepRectangle(window, i, steps));
    return series;
}

std::vector<QRect> collapseSeries(const QRect& window, int steps)
{
    std::vector<QRect> series;
    for (int i = steps; i >= 1; --i)
        series.push_back(stepRectangle(window, i, steps));
    return series;
}

void ExpandEffect(ScreenOverlay& overlay, const QRect& window, const QColor& fill, int steps)
{
    overlay.drawRectangles(expandSeries(window, steps), fill.rgb() & 0xffffffu);
}

void CollapseEffect(ScreenOverlay& overlay, const QRect& window, const QColor& fill, int steps)
{
    overlay.drawRectangles(collapseSeries(window, steps), fill.rgb() & 0xffffffu);
}

QRect screenRectangle(const QWidget& window)
{
    // Qt gives the frame in device-independent pixels; the screen is drawn
    // in device pixels.
    return devicePixels::fromLogical(window.frameGeometry(), window.screen());
}

} // namespace zoom
