#pragma once

#include "platform/ScreenOverlay.h"

#include <QRect>
#include <cstdint>
#include <functional>
#include <vector>

// Records every series of rectangles the program asks to draw.
class FakeScreenOverlay : public ScreenOverlay
{
public:
    struct Series
    {
        std::vector<QRect> rectangles;
        std::uint32_t fill; // 0xRRGGBB
    };

    std::vector<Series> drawn;
    std::function<void()> onDraw; // runs while the series would be drawn

    void drawRectangles(const std::vector<QRect>& rectangles, std::uint32_t fill) override
    {
        drawn.push_back({rectangles, fill});
        if (onDraw)
            onDraw();
    }
};
