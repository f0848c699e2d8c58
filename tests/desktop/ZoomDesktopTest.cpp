// The zoom effects drawn for real on a private Xvfb display, once straight on
// the root window and once on the overlay a compositing manager needs,
// watched from a second X connection while they are drawn.

#include "ChildProcess.h"
#include "Compositor.h"
#include "FakePlatform.h"
#include "PrivateDisplayTestMain.h"
#include "app/frmmain.h"
#include "platform/linux/X11ScreenOverlay.h"
#include "shell/ZoomEffects.h"
#include "ui/Look.h"

#include <QApplication>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <set>
#include <thread>
#include <xcb/xcb.h>

namespace {

constexpr uint32_t Navy = 0x000080;
constexpr uint32_t Black = 0x000000;
constexpr uint32_t White = 0xffffff;

using Span = std::pair<int, int>; // first and last pixel, outline included

struct Grab
{
    QRect area;
    std::vector<uint32_t> pixels;

    uint32_t at(QPoint p) const
    {
        return pixels[(p.y() - area.top()) * area.width() + (p.x() - area.left())] & 0xffffff;
    }
};

// Walks from centre both ways along step over navy; the span that a black
// pixel closes at both ends.
std::optional<Span> outlinedSpan(const Grab& g, QPoint centre, QPoint step)
{
    auto walk = [&](QPoint direction) -> std::optional<QPoint> {
        QPoint p = centre;
        while (g.area.contains(p) && g.at(p) == Navy)
            p += direction;
        if (p == centre || !g.area.contains(p) || g.at(p) != Black)
            return std::nullopt;
        return p;
    };
    const auto first = walk(-step), last = walk(step);
    if (!first || !last)
        return std::nullopt;
    return step.x() ? Span(first->x(), last->x()) : Span(first->y(), last->y());
}

// A navy rectangle around centre whose outline is black all the way round.
std::optional<QRect> outlinedNavyRectangle(const Grab& g, QPoint centre)
{
    const auto across = outlinedSpan(g, centre, QPoint(1, 0));
    const auto down = outlinedSpan(g, centre, QPoint(0, 1));
    if (!across || !down)
        return std::nullopt;
    const QRect r(QPoint(across->first, down->first), QPoint(across->second, down->second));
    for (int x = r.left(); x <= r.right(); ++x)
        if (g.at({x, r.top()}) != Black || g.at({x, r.bottom()}) != Black)
            return std::nullopt;
    for (int y = r.top(); y <= r.bottom(); ++y)
        if (g.at({r.left(), y}) != Black || g.at({r.right(), y}) != Black)
            return std::nullopt;
    return r;
}

// What the watcher saw of the rectangles while they were drawn.
struct Sightings
{
    std::vector<Span> across; // along the centre row
    std::vector<Span> down;   // along the centre column
    std::vector<QRect> whole; // outlined all round, where wholly on the screen
};

// A second client of the display: grabs the screen around a window's place
// again and again while the program draws, and keeps a plain white window
// of its own there to find out whether clicks reach it.
class ScreenWatcher
{
public:
    explicit ScreenWatcher(const QRect& area) : m_c(xcb_connect(nullptr, nullptr))
    {
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data;
        m_root = screen->root;
        m_area = area & QRect(0, 0, screen->width_in_pixels, screen->height_in_pixels);
        m_target = xcb_generate_id(m_c);
        const uint32_t values[] = {screen->white_pixel, 1, XCB_EVENT_MASK_BUTTON_PRESS};
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, m_target, m_root,
                          static_cast<int16_t>(m_area.left()), static_cast<int16_t>(m_area.top()),
                          static_cast<uint16_t>(m_area.width()),
                          static_cast<uint16_t>(m_area.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          screen->root_visual,
                          XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
        xcb_map_window(m_c, m_target);
        sync();
    }
    ~ScreenWatcher()
    {
        stop();
        xcb_disconnect(m_c);
    }

    Grab grab() { return grab(m_area); }

    Grab grab(const QRect& area)
    {
        Grab g{area, {}};
        auto* reply = xcb_get_image_reply(
            m_c,
            xcb_get_image(m_c, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root, static_cast<int16_t>(area.left()),
                          static_cast<int16_t>(area.top()), static_cast<uint16_t>(area.width()),
                          static_cast<uint16_t>(area.height()), ~0u),
            nullptr);
        if (!reply)
            return g;
        const auto* data = reinterpret_cast<const uint32_t*>(xcb_get_image_data(reply));
        g.pixels.assign(data, data + area.width() * area.height());
        free(reply);
        return g;
    }

    // Watches in a thread of its own. Each round holds the server for a
    // moment, so the drawing pauses while the area is grabbed, and then lets
    // the drawing go on for a few milliseconds. With clickOnce, the first
    // time navy shows one click goes to the centre, where the pointer
    // already is.
    void start(QPoint centre, bool clickOnce)
    {
        ChildProcess xdotool;
        xdotool.run(
            {"xdotool", "mousemove", std::to_string(centre.x()), std::to_string(centre.y())});
        m_thread = std::thread([=, this] {
            while (!m_stop) {
                xcb_grab_server(m_c);
                const Grab g = grab();
                xcb_ungrab_server(m_c);
                xcb_flush(m_c);
                if (!g.pixels.empty()) {
                    if (auto span = outlinedSpan(g, centre, QPoint(1, 0)))
                        m_seen.across.push_back(*span);
                    if (auto span = outlinedSpan(g, centre, QPoint(0, 1)))
                        m_seen.down.push_back(*span);
                    if (auto r = outlinedNavyRectangle(g, centre))
                        m_seen.whole.push_back(*r);
                    if (clickOnce && !m_clicked && g.at(centre) == Navy) {
                        m_clicked = true;
                        click(centre);
                    }
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(3));
            }
        });
    }

    void stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }

    const Sightings& seen() const { return m_seen; }
    bool clicked() const { return m_clicked; }
    bool clickReachedTheWindowBeneath() const { return m_clickArrived; }
    bool rectanglesStillUpAfterTheClick() const { return m_upAfterClick; }

private:
    void sync() { free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr)); }

    void click(QPoint at)
    {
        ChildProcess xdotool;
        xdotool.run({"xdotool", "click", "--delay", "0", "1"});
        // xdotool has had the server carry out the click before it ended.
        sync();
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_c)) {
            if ((event->response_type & 0x7f) == XCB_BUTTON_PRESS &&
                reinterpret_cast<xcb_button_press_event_t*>(event)->event == m_target)
                m_clickArrived = true;
            free(event);
        }
        const Grab g = grab(QRect(at, QSize(1, 1)));
        m_upAfterClick = !g.pixels.empty() && g.at(at) == Navy;
    }

    xcb_connection_t* m_c;
    xcb_window_t m_root = 0;
    xcb_window_t m_target = 0;
    QRect m_area;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    Sightings m_seen;
    bool m_clicked = false;
    bool m_clickArrived = false;
    bool m_upAfterClick = false;
};

struct ZoomOnScreen : ::testing::Test
{
    FakePlatform fakes;
    X11ScreenOverlay overlay;
    Platform platform = fakes.platform(&overlay);

    // Checks every sighting against the series as they lie on the screen.
    static void expectOnlyRectanglesOf(const std::vector<std::vector<QRect>>& series,
                                       const Sightings& seen)
    {
        std::set<Span> across, down;
        std::set<std::tuple<int, int, int, int>> whole;
        for (const auto& s : series) {
            for (const QRect& r : s) {
                const int right = r.left() + r.width() - 1, bottom = r.top() + r.height() - 1;
                across.insert({r.left(), right});
                down.insert({r.top(), bottom});
                whole.insert({r.left(), r.top(), right, bottom});
            }
        }
        for (const Span& s : seen.across)
            EXPECT_TRUE(across.count(s)) << "across " << s.first << "-" << s.second;
        for (const Span& s : seen.down)
            EXPECT_TRUE(down.count(s)) << "down " << s.first << "-" << s.second;
        for (const QRect& r : seen.whole)
            EXPECT_TRUE(whole.count({r.left(), r.top(), r.right(), r.bottom()}))
                << r.left() << "," << r.top() << " " << r.width() << "x" << r.height();
        // Caught at several sizes while growing, not only at the end.
        EXPECT_GE(std::set<Span>(seen.across.begin(), seen.across.end()).size(), 3u);
        EXPECT_GE(std::set<Span>(seen.down.begin(), seen.down.end()).size(), 3u);
    }

    static std::vector<std::vector<QRect>> startUpSeries(const QRect& frame)
    {
        std::vector<std::vector<QRect>> series;
        for (int steps : {3000, 2000, 1000, 600, 300})
            series.push_back(zoom::expandSeries(frame, steps));
        return series;
    }

    // Starts the main window up while the watcher looks on.
    void startUpWatched(frmmain& window, ScreenWatcher& watcher)
    {
        watcher.start(window.frameGeometry().center(), false);
        EXPECT_TRUE(window.load());
        watcher.stop();
    }
};

TEST_F(ZoomOnScreen, StartUpWithoutACompositorDrawsOnTheScreenItself)
{
    ASSERT_FALSE(Compositor::running());
    frmmain window(platform);
    const QRect frame = window.frameGeometry();
    ScreenWatcher watcher(frame);
    startUpWatched(window, watcher);
    expectOnlyRectanglesOf(startUpSeries(frame), watcher.seen());

    // Nothing erases them: the last, the whole window, stays until what lies
    // beneath repaints (here, the main window when it is shown).
    const Grab after = watcher.grab();
    EXPECT_EQ(outlinedSpan(after, frame.center(), QPoint(0, 1)), Span(frame.top(), frame.bottom()));
}

TEST_F(ZoomOnScreen, StartUpWithACompositorDrawsOnAnOverlayThatIsGoneAfterwards)
{
    if (!Compositor::installed())
        GTEST_SKIP() << "xcompmgr is not installed";
    Compositor compositor;
    ASSERT_TRUE(compositor.start()) << "xcompmgr could not be started";
    frmmain window(platform);
    const QRect frame = window.frameGeometry();
    ScreenWatcher watcher(frame);
    startUpWatched(window, watcher);
    expectOnlyRectanglesOf(startUpSeries(frame), watcher.seen());

    // The watcher's white window shows again everywhere once the compositor
    // has repainted.
    Grab after;
    for (int i = 0; i < 100; ++i) {
        after = watcher.grab();
        if (after.at(frame.center()) == White)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    int navy = 0;
    for (uint32_t p : after.pixels)
        navy += (p & 0xffffff) == Navy;
    EXPECT_EQ(navy, 0);
}

TEST_F(ZoomOnScreen, TheOverlayLetsClicksThroughWhileItIsUp)
{
    if (!Compositor::installed())
        GTEST_SKIP() << "xcompmgr is not installed";
    Compositor compositor;
    ASSERT_TRUE(compositor.start()) << "xcompmgr could not be started";
    // A series long enough for a click to land while it is drawn, in full
    // view, so whole rectangles can be checked too.
    const QRect frame(QPoint(200, 150), QSize(600, 401));
    ScreenWatcher watcher(frame);
    watcher.start(frame.center(), true);
    zoom::ExpandEffect(overlay, frame, QColor(0, 0, 128), 6000);
    watcher.stop();

    ASSERT_TRUE(watcher.clicked());
    EXPECT_TRUE(watcher.clickReachedTheWindowBeneath());
    EXPECT_TRUE(watcher.rectanglesStillUpAfterTheClick());
    expectOnlyRectanglesOf({zoom::expandSeries(frame, 6000)}, watcher.seen());
    EXPECT_FALSE(watcher.seen().whole.empty());
}

} // namespace

static void initResources()
{
    Q_INIT_RESOURCE(icons);
}

int main(int argc, char** argv)
{
    return runTestsOnPrivateDisplay(argc, argv, [] {
        initResources();
        look::installFontSubstitutions();
    });
}
