// The XEmbed tray icon on a private Xvfb display, against a tray manager
// played by the test on an X connection of its own: what the dock request
// and the icon's window carry, the icon drawn once embedded, which pointer
// events count as activity, and a tray that goes, one that comes late and
// one that replaces the last.

#include "platform/linux/XEmbedTrayIcon.h"

#include "EventLoopWait.h"
#include "PrivateDisplayTestMain.h"

#include <QApplication>
#include <QIcon>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <vector>
#include <xcb/xcb.h>

namespace {

struct FreeDeleter
{
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter>;

xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

std::vector<uint32_t> property32(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property)
{
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 64), nullptr));
    if (!reply || reply->format != 32)
        return {};
    const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    return {values, values + xcb_get_property_value_length(reply.get()) / 4};
}

bool windowExists(xcb_connection_t* c, xcb_window_t window)
{
    xcb_generic_error_t* error = nullptr;
    Reply<xcb_get_geometry_reply_t> reply(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, window), &error));
    std::free(error);
    return reply != nullptr;
}

// A system tray manager: owns the tray selection on a window of its own and
// records the dock requests sent to it. It can embed an icon by reparenting
// it into its window and mapping it, as a panel does.
class TrayManager
{
public:
    TrayManager()
    {
        m_c = xcb_connect(nullptr, nullptr);
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data;
        m_window = xcb_generate_id(m_c);
        const uint32_t white = screen->white_pixel;
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 64, 64, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL,
                          &white);
        xcb_map_window(m_c, m_window);
        m_opcode = atom(m_c, "_NET_SYSTEM_TRAY_OPCODE");
        const xcb_atom_t selection = atom(m_c, "_NET_SYSTEM_TRAY_S0");
        xcb_set_selection_owner(m_c, m_window, selection, XCB_CURRENT_TIME);
        // As a tray does, it tells the root window's listeners that it came.
        xcb_client_message_event_t announce{};
        announce.response_type = XCB_CLIENT_MESSAGE;
        announce.format = 32;
        announce.window = screen->root;
        announce.type = atom(m_c, "MANAGER");
        announce.data.data32[0] = XCB_CURRENT_TIME;
        announce.data.data32[1] = selection;
        announce.data.data32[2] = m_window;
        xcb_send_event(m_c, 0, screen->root, XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&announce));
        sync();
    }
    ~TrayManager() { xcb_disconnect(m_c); }

    // The windows asked to be docked so far.
    const std::vector<xcb_window_t>& requests()
    {
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_c)) {
            if ((event->response_type & ~0x80) == XCB_CLIENT_MESSAGE) {
                const auto* m = reinterpret_cast<xcb_client_message_event_t*>(event);
                if (m->type == m_opcode && m->format == 32 && m->data.data32[1] == 0)
                    m_requests.push_back(m->data.data32[2]);
            }
            std::free(event);
        }
        return m_requests;
    }

    void embed(xcb_window_t icon)
    {
        xcb_reparent_window(m_c, icon, m_window, 0, 0);
        xcb_map_window(m_c, icon);
        sync();
    }

    // The pixels of a window inside the tray, as 0xRRGGBB.
    std::set<uint32_t> colours(xcb_window_t window, int width, int height)
    {
        Reply<xcb_get_image_reply_t> image(xcb_get_image_reply(
            m_c, xcb_get_image(m_c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, width, height, ~0u),
            nullptr));
        std::set<uint32_t> found;
        if (!image)
            return found;
        const auto* pixels = reinterpret_cast<const uint32_t*>(xcb_get_image_data(image.get()));
        for (int i = 0; i < xcb_get_image_data_length(image.get()) / 4; ++i)
            found.insert(pixels[i] & 0xffffffu);
        return found;
    }

    // A pointer event over the icon, sent as the server would deliver it.
    void send(xcb_window_t icon, uint8_t type, uint32_t mask)
    {
        xcb_motion_notify_event_t event{};
        event.response_type = type;
        event.event = icon;
        event.root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
        event.same_screen = 1;
        xcb_send_event(m_c, 0, icon, mask, reinterpret_cast<const char*>(&event));
        sync();
    }

    void sync() { std::free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr)); }

    xcb_connection_t* connection() const { return m_c; }

private:
    xcb_connection_t* m_c = nullptr;
    xcb_window_t m_window = 0;
    xcb_atom_t m_opcode = 0;
    std::vector<xcb_window_t> m_requests;
};

struct RecordingListener : TrayIconListener
{
    int activity = 0;
    int hostLost = 0;
    void trayActivity() override { ++activity; }
    void trayHostLost() override { ++hostLost; }
};

class XEmbedTrayIconTest : public ::testing::Test
{
protected:
    void SetUp() override { icon.setListener(listener); }

    QIcon image{QStringLiteral(":/icons/quillbay.svg")};
    XEmbedTrayIcon icon{image};
    RecordingListener listener;
};

TEST_F(XEmbedTrayIconTest, DocksItsOwnWindowAndDrawsTheIconOnceEmbedded)
{
    TrayManager tray;
    icon.add(QStringLiteral("Quillbay"));
    ASSERT_NE(icon.window(), 0u);
    ASSERT_TRUE(waitUntil([&] { return !tray.requests().empty(); }));
    EXPECT_EQ(tray.requests(), std::vector<xcb_window_t>{icon.window()});
    EXPECT_TRUE(icon.hostAvailable());

    xcb_connection_t* c = tray.connection();
    // XEmbed version 0, mapped by the embedder; a smallest size the tray
    // can make its socket from.
    EXPECT_EQ(property32(c, icon.window(), atom(c, "_XEMBED_INFO")), (std::vector<uint32_t>{0, 1}));
    const std::vector<uint32_t> hints = property32(c, icon.window(), XCB_ATOM_WM_NORMAL_HINTS);
    ASSERT_EQ(hints.size(), 18u);
    EXPECT_TRUE(hints[0] & 16u); // PMinSize
    EXPECT_EQ(hints[5], 22u);
    EXPECT_EQ(hints[6], 22u);

    // Before it is drawn the window shows the tray's white; the icon brings
    // the program's colours.
    tray.embed(icon.window());
    ASSERT_TRUE(waitUntil([&] { return tray.colours(icon.window(), 22, 22).size() > 8; }));
    EXPECT_TRUE(tray.colours(icon.window(), 22, 22).count(0xffffffu));

    icon.remove();
    EXPECT_EQ(icon.window(), 0u);
    ASSERT_TRUE(waitUntil([&] { return !windowExists(c, tray.requests().front()); }));
}

TEST_F(XEmbedTrayIconTest, PointerEventsOverTheIconCountAsActivityLeavingDoesNot)
{
    TrayManager tray;
    icon.add(QStringLiteral("Quillbay"));
    ASSERT_TRUE(waitUntil([&] { return !tray.requests().empty(); }));
    tray.embed(icon.window());

    struct Case
    {
        uint8_t type;
        uint32_t mask;
        int activity;
    };
    const Case cases[] = {
        {XCB_ENTER_NOTIFY, XCB_EVENT_MASK_ENTER_WINDOW, 1},
        {XCB_MOTION_NOTIFY, XCB_EVENT_MASK_POINTER_MOTION, 1},
        {XCB_BUTTON_PRESS, XCB_EVENT_MASK_BUTTON_PRESS, 1},
        {XCB_BUTTON_RELEASE, XCB_EVENT_MASK_BUTTON_RELEASE, 1},
        {XCB_LEAVE_NOTIFY, XCB_EVENT_MASK_LEAVE_WINDOW, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        const int before = listener.activity;
        tray.send(icon.window(), c.type, c.mask);
        // An entering after each event, so that the wait ends on an event
        // that counts whether or not the one under test did (not a motion:
        // Qt folds motions that follow each other into the last).
        tray.send(icon.window(), XCB_ENTER_NOTIFY, XCB_EVENT_MASK_ENTER_WINDOW);
        ASSERT_TRUE(waitUntil([&] { return listener.activity >= before + c.activity + 1; }));
        QCoreApplication::processEvents();
        EXPECT_EQ(listener.activity, before + c.activity + 1);
    }
    icon.remove();
}

TEST_F(XEmbedTrayIconTest, ATrayThatGoesIsToldOnceAndOneThatComesGetsTheIcon)
{
    auto tray = std::make_unique<TrayManager>();
    icon.add(QStringLiteral("Quillbay"));
    ASSERT_TRUE(waitUntil([&] { return !tray->requests().empty(); }));
    tray->embed(icon.window());

    tray.reset();
    ASSERT_TRUE(waitUntil([&] { return listener.hostLost == 1; }));
    EXPECT_FALSE(icon.hostAvailable());
    // While no tray comes, nothing more is said.
    QTest::qWait(2500);
    EXPECT_EQ(listener.hostLost, 1);

    TrayManager next;
    ASSERT_TRUE(waitUntil([&] { return !next.requests().empty(); }));
    EXPECT_EQ(next.requests().back(), icon.window());
    EXPECT_TRUE(icon.hostAvailable());
    icon.remove();
}

TEST_F(XEmbedTrayIconTest, ATrayThatReplacesTheLastGetsTheIcon)
{
    TrayManager first;
    icon.add(QStringLiteral("Quillbay"));
    ASSERT_TRUE(waitUntil([&] { return !first.requests().empty(); }));
    first.embed(icon.window());

    // The first tray keeps its window; the second takes the selection.
    TrayManager second;
    ASSERT_TRUE(waitUntil([&] { return !second.requests().empty(); }));
    EXPECT_EQ(second.requests(), std::vector<xcb_window_t>{icon.window()});
    EXPECT_EQ(listener.hostLost, 0);
    icon.remove();
}

TEST_F(XEmbedTrayIconTest, WithoutATrayNothingIsAskedUntilOneComes)
{
    icon.add(QStringLiteral("Quillbay"));
    EXPECT_FALSE(icon.hostAvailable());
    TrayManager late;
    ASSERT_TRUE(waitUntil([&] { return !late.requests().empty(); }));
    EXPECT_EQ(late.requests(), std::vector<xcb_window_t>{icon.window()});
    EXPECT_EQ(listener.hostLost, 0);
    icon.remove();
}

} // namespace

static void initResources()
{
    Q_INIT_RESOURCE(icons);
}

int main(int argc, char** argv)
{
    return runTestsOnPrivateDisplay(argc, argv, initResources);
}
