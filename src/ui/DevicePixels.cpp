#include "ui/DevicePixels.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace devicePixels {

QRect fromLogical(const QRect& rect, const QScreen* screen)
{
    const QPoint origin = screen ? screen->geometry().topLeft() : QPoint();
    const double ratio = screen ? screen->devicePixelRatio() : 1.0;
    return QRect((rect.topLeft() - origin) * ratio + origin, rect.size() * ratio);
}

QRect coveringLogical(const QRect& area)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    for (const QScreen* candidate : QGuiApplication::screens()) {
        const QRect geometry = candidate->geometry();
        const QRect device(geometry.topLeft(), geometry.size() * candidate->devicePixelRatio());
        if (device.contains(area.center())) {
            screen = candidate;
            break;
        }
    }
    const QPoint origin = screen ? screen->geometry().topLeft() : QPoint();
    const double ratio = screen ? screen->devicePixelRatio() : 1.0;
    const auto down = [ratio](int value, int from) {
        return from + static_cast<int>(std::floor((value - from) / ratio));
    };
    const auto up = [ratio](int value, int from) {
        return from + static_cast<int>(std::ceil((value - from) / ratio));
    };
    // One pixel more on the far sides: Qt rounds each place it scales.
    const QPoint topLeft(down(area.left(), origin.x()), down(area.top(), origin.y()));
    const QPoint farCorner(up(area.left() + area.width(), origin.x()) + 1,
                           up(area.top() + area.height(), origin.y()) + 1);
    return QRect(topLeft, QSize(farCorner.x() - topLeft.x(), farCorner.y() - topLeft.y()));
}

} // namespace devicePixels
