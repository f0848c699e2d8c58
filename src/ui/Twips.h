#pragma once

#include <QPoint>
#include <QRect>
#include <cmath>

// Window geometry is designed in twips: 15 twips are one device-independent
// pixel (at 96 dots per inch), so Qt's own scaling takes care of HiDPI.
namespace twips {

constexpr int PerPixel = 15;

inline int toPixels(int value)
{
    return static_cast<int>(std::lround(static_cast<double>(value) / PerPixel));
}

inline QRect rect(int left, int top, int width, int height)
{
    return QRect(toPixels(left), toPixels(top), toPixels(width), toPixels(height));
}

inline QPoint point(int x, int y)
{
    return QPoint(toPixels(x), toPixels(y));
}

} // namespace twips
