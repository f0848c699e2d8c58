#pragma once

#include <QRect>
#include <cstdint>
#include <vector>

// Draws transient rectangles above every window on the screen.
class ScreenOverlay
{
public:
    virtual ~ScreenOverlay() = default;

    // Draws the rectangles one after another, each filled with fill (an
    // opaque colour as 0xRRGGBB, so that the interface needs no Qt Gui) and
    // outlined by a 1-pixel black line, and presents each as it is drawn;
    // returns when the last one is drawn. Rectangles are in screen pixels:
    // a rectangle covers left to left + width - 1 and top to top + height - 1,
    // so an empty one draws nothing. Where the desktop gives no way to draw
    // above other windows, nothing is drawn.
    virtual void drawRectangles(const std::vector<QRect>& rectangles, std::uint32_t fill) = 0;
};
