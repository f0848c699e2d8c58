#pragma once

#include "platform/ScreenOverlay.h"

// Screen drawing on an X11 desktop. Where a compositing manager runs, the
// rectangles go on a frameless, click-through window above all others that
// is transparent elsewhere and removed when the series is done; without one
// (plain X) they are drawn straight onto the root window across every window
// on it, and stay until what lies beneath repaints. On any other platform
// (Wayland, offscreen) nothing is drawn.
class X11ScreenOverlay : public ScreenOverlay
{
public:
    void drawRectangles(const std::vector<QRect>& rectangles, std::uint32_t fill) override;
};
