#include "platform/linux/X11ScreenOverlay.h"

#include "ui/DevicePixels.h"

#include <QColor>
#include <QGuiApplication>
#include <QSurfaceFormat>
#include <QWindow>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace {

struct FreeDeleter
{
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter>;

xcb_screen_t* defaultScreen(xcb_connection_t* c)
{
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data;
}

// A compositing manager owns the _NET_WM_CM_S0 selection while it runs.
bool compositing(xcb_connection_t* c)
{
    static const char name[] = "_NET_WM_CM_S0";
    Reply<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr));
    if (!atom)
        return false;
    Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom->atom), nullptr));
    return owner && owner->owner != XCB_NONE;
}

xcb_visualtype_t* findVisual(xcb_screen_t* screen, xcb_visualid_t id)
{
    for (auto depths = xcb_screen_allowed_depths_iterator(screen); depths.rem;
         xcb_depth_next(&depths)) {
        for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem;
             xcb_visualtype_next(&visuals)) {
            if (visuals.data->visual_id == id)
                return visuals.data;
        }
    }
    return nullptr;
}

// Places an 8-bit channel value into the bits a true-colour visual gives it.
uint32_t channel(int value, uint32_t mask)
{
    if (mask == 0)
        return 0;
    int shift = 0;
    while (!((mask >> shift) & 1))
        ++shift;
    const uint32_t max = mask >> shift;
    return ((static_cast<uint32_t>(value) * max + 127) / 255) << shift;
}

uint32_t rootPixel(xcb_connection_t* c, xcb_screen_t* screen, const QColor& colour)
{
    const xcb_visualtype_t* visual = findVisual(screen, screen->root_visual);
    if (visual && (visual->_class == XCB_VISUAL_CLASS_TRUE_COLOR ||
                   visual->_class == XCB_VISUAL_CLASS_DIRECT_COLOR)) {
        return channel(colour.red(), visual->red_mask) |
               channel(colour.green(), visual->green_mask) |
               channel(colour.blue(), visual->blue_mask);
    }
    Reply<xcb_alloc_color_reply_t> allocated(
        xcb_alloc_color_reply(c,
                              xcb_alloc_color(c, screen->default_colormap, colour.red() * 257,
                                              colour.green() * 257, colour.blue() * 257),
                              nullptr));
    return allocated ? allocated->pixel : screen->black_pixel;
}

// Waits until the server has carried out every request sent so far.
void sync(xcb_connection_t* c)
{
    Reply<xcb_get_input_focus_reply_t>(
        xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

// Draws the series with one graphics context for the fill and one for the
// outline. Each rectangle is on the screen before the next is sent: the
// client never runs ahead of the server, so the series shows as it grows
// and the call returns when the last one is drawn.
void drawSeries(xcb_connection_t* c, xcb_drawable_t target, QPoint origin,
                const std::vector<QRect>& rectangles, uint32_t fillPixel, uint32_t blackPixel,
                bool acrossChildren)
{
    const uint32_t mask = XCB_GC_FOREGROUND | XCB_GC_SUBWINDOW_MODE | XCB_GC_GRAPHICS_EXPOSURES;
    const uint32_t mode =
        acrossChildren ? XCB_SUBWINDOW_MODE_INCLUDE_INFERIORS : XCB_SUBWINDOW_MODE_CLIP_BY_CHILDREN;
    const xcb_gcontext_t fill = xcb_generate_id(c);
    const uint32_t fillValues[] = {fillPixel, mode, 0};
    xcb_create_gc(c, fill, target, mask, fillValues);
    const xcb_gcontext_t outline = xcb_generate_id(c);
    const uint32_t outlineValues[] = {blackPixel, mode, 0};
    xcb_create_gc(c, outline, target, mask, outlineValues);

    for (const QRect& r : rectangles) {
        if (r.width() <= 0 || r.height() <= 0)
            continue;
        const auto x = static_cast<int16_t>(r.left() - origin.x());
        const auto y = static_cast<int16_t>(r.top() - origin.y());
        const xcb_rectangle_t area{x, y, static_cast<uint16_t>(r.width()),
                                   static_cast<uint16_t>(r.height())};
        xcb_poly_fill_rectangle(c, target, fill, 1, &area);
        // An X outline of width w covers w + 1 pixels; the rectangle's
        // border lies on its outermost pixels.
        const xcb_rectangle_t border{x, y, static_cast<uint16_t>(r.width() - 1),
                                     static_cast<uint16_t>(r.height() - 1)};
        xcb_poly_rectangle(c, target, outline, 1, &border);
        sync(c);
    }
    xcb_free_gc(c, fill);
    xcb_free_gc(c, outline);
    xcb_flush(c);
}

QRect bounds(const std::vector<QRect>& rectangles)
{
    QRect all;
    for (const QRect& r : rectangles)
        all |= r;
    return all;
}

// The overlay for a composited desktop: an input-transparent window above
// every other, with an alpha channel so only the rectangles show. False when
// the server offers no window with an alpha channel.
bool drawOnOverlay(xcb_connection_t* c, const std::vector<QRect>& rectangles, const QColor& fill)
{
    const QRect area = bounds(rectangles);
    if (area.isEmpty())
        return true;
    QWindow window;
    QSurfaceFormat format;
    format.setAlphaBufferSize(8);
    window.setFormat(format);
    window.setFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                    Qt::WindowTransparentForInput | Qt::X11BypassWindowManagerHint |
                    Qt::WindowDoesNotAcceptFocus);
    // The series is in device pixels; the window is placed in Qt's
    // device-independent ones and then read back where it landed.
    window.setGeometry(devicePixels::coveringLogical(area));
    window.create();
    const auto id = static_cast<xcb_window_t>(window.winId());

    // Start fully transparent: the server paints this background on mapping.
    Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr));
    if (!geometry || geometry->depth != 32)
        return false;
    const uint32_t transparent = 0;
    xcb_change_window_attributes(c, id, XCB_CW_BACK_PIXEL, &transparent);

    window.show();
    xcb_flush(c);
    Reply<xcb_translate_coordinates_reply_t> position(xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, id, defaultScreen(c)->root, 0, 0), nullptr));
    const QPoint origin =
        position ? QPoint(position->dst_x, position->dst_y) : QPoint(geometry->x, geometry->y);
    // The window's visual is 32-bit ARGB; opaque colours need no
    // premultiplying.
    const uint32_t fillPixel = 0xff000000u | (fill.rgb() & 0xffffffu);
    drawSeries(c, id, origin, rectangles, fillPixel, 0xff000000u, false);
    window.destroy();
    xcb_flush(c);
    return true;
}

} // namespace

void X11ScreenOverlay::drawRectangles(const std::vector<QRect>& rectangles, std::uint32_t rgb)
{
    const QColor fill = QColor::fromRgb(rgb);
    // Other platforms (Wayland, offscreen) may answer the X11 interface
    // without a connection behind it: there is nothing to draw on then.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c || rectangles.empty())
        return;
    if (compositing(c) && drawOnOverlay(c, rectangles, fill))
        return;
    xcb_screen_t* screen = defaultScreen(c);
    drawSeries(c, screen->root, QPoint(0, 0), rectangles, rootPixel(c, screen, fill),
               screen->black_pixel, true);
}
