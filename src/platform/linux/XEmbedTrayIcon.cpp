#include "platform/linux/XEmbedTrayIcon.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QToolTip>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

namespace {

struct FreeDeleter
{
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter>;

// The system tray protocol's one request the icon sends, and the XEmbed
// flag that asks the embedder to map the window.
constexpr std::uint32_t SystemTrayRequestDock = 0;
constexpr std::uint32_t XEmbedVersion = 0;
constexpr std::uint32_t XEmbedMapped = 1;

// The size the window starts with and asks for at least; the tray gives it
// its own.
constexpr std::uint16_t StartSize = 22;
// WM_NORMAL_HINTS flags: the program's own size and smallest size.
constexpr std::uint32_t SizeHintsSize = 8;
constexpr std::uint32_t SizeHintsMinSize = 16;

constexpr std::uint32_t IconEvents = XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_ENTER_WINDOW |
                                     XCB_EVENT_MASK_LEAVE_WINDOW | XCB_EVENT_MASK_POINTER_MOTION |
                                     XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                                     XCB_EVENT_MASK_STRUCTURE_NOTIFY;

xcb_screen_t* screenNumber(xcb_connection_t* c, int number)
{
    auto roots = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; roots.rem; xcb_screen_next(&roots), ++i) {
        if (i == number)
            return roots.data;
    }
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data;
}

// Whether the screen's pixels are laid out as QImage's RGB32 is in memory
// here: 24-bit true colour, 32 bits a pixel, in this machine's byte order.
// The icon is drawn only then; other screens show the tray's background.
bool rgb32Pixels(xcb_connection_t* c, const xcb_screen_t* screen)
{
    const xcb_setup_t* setup = xcb_get_setup(c);
    const bool littleEndian = Q_BYTE_ORDER == Q_LITTLE_ENDIAN;
    if (screen->root_depth != 24 ||
        setup->image_byte_order !=
            (littleEndian ? XCB_IMAGE_ORDER_LSB_FIRST : XCB_IMAGE_ORDER_MSB_FIRST))
        return false;
    bool thirtyTwoBits = false;
    for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem;
         xcb_format_next(&formats)) {
        if (formats.data->depth == 24)
            thirtyTwoBits = formats.data->bits_per_pixel == 32 && formats.data->scanline_pad == 32;
    }
    for (auto depths = xcb_screen_allowed_depths_iterator(screen); depths.rem;
         xcb_depth_next(&depths)) {
        for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem;
             xcb_visualtype_next(&visuals)) {
            const xcb_visualtype_t* v = visuals.data;
            if (v->visual_id == screen->root_visual)
                return thirtyTwoBits && v->red_mask == 0xff0000u && v->green_mask == 0xff00u &&
                       v->blue_mask == 0xffu;
        }
    }
    return false;
}

} // namespace

XEmbedTrayIcon::XEmbedTrayIcon(const QIcon& icon) : m_icon(icon)
{
    // About as long as a widget's tooltip waits.
    m_tipDelay.setInterval(700);
    m_tipDelay.setSingleShot(true);
    connect(&m_tipDelay, &QTimer::timeout, this, &XEmbedTrayIcon::showTip);
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    m_connection = x11 ? x11->connection() : nullptr;
    if (m_connection) {
        char* host = nullptr;
        int display = 0;
        if (xcb_parse_display(nullptr, &host, &display, &m_screen) == 0)
            m_screen = 0;
        std::free(host);
    }
}

XEmbedTrayIcon::~XEmbedTrayIcon()
{
    if (m_filtering && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

// The four names are asked for together: one round trip.
void XEmbedTrayIcon::internAtoms()
{
    if (m_selection || !m_connection)
        return;
    const QByteArray selection = "_NET_SYSTEM_TRAY_S" + QByteArray::number(m_screen);
    const QByteArray names[] = {selection, "_NET_SYSTEM_TRAY_OPCODE", "_XEMBED_INFO", "MANAGER"};
    xcb_intern_atom_cookie_t cookies[4];
    for (int i = 0; i < 4; ++i)
        cookies[i] = xcb_intern_atom(m_connection, 0, static_cast<std::uint16_t>(names[i].size()),
                                     names[i].constData());
    std::uint32_t* atoms[] = {&m_selection, &m_opcode, &m_embedInfo, &m_managerAnnounce};
    for (int i = 0; i < 4; ++i) {
        Reply<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(m_connection, cookies[i], nullptr));
        *atoms[i] = reply ? reply->atom : std::uint32_t{XCB_ATOM_NONE};
    }
}

std::uint32_t XEmbedTrayIcon::manager() const
{
    if (!m_connection || !m_selection)
        return XCB_NONE;
    Reply<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
        m_connection, xcb_get_selection_owner(m_connection, m_selection), nullptr));
    return owner ? owner->owner : XCB_NONE;
}

void XEmbedTrayIcon::add(const QString& tip)
{
    m_tip = tip;
    m_added = true;
    if (!m_connection)
        return;
    if (!m_filtering) {
        QCoreApplication::instance()->installNativeEventFilter(this);
        m_filtering = true;
    }
    internAtoms();
    createWindow();
    xcb_connection_t* c = m_connection;
    // A tray announces itself to the root window's structure listeners when
    // it takes the selection; the connection listens for that (Qt's own
    // tray support asks for it too). Both questions go in one round trip.
    const xcb_window_t root = screenNumber(c, m_screen)->root;
    const auto rootCookie = xcb_get_window_attributes(c, root);
    const auto ownerCookie = xcb_get_selection_owner(c, m_selection);
    Reply<xcb_get_window_attributes_reply_t> rootAttributes(
        xcb_get_window_attributes_reply(c, rootCookie, nullptr));
    Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(c, ownerCookie, nullptr));
    if (rootAttributes && !(rootAttributes->your_event_mask & XCB_EVENT_MASK_STRUCTURE_NOTIFY)) {
        const std::uint32_t events =
            rootAttributes->your_event_mask | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &events);
    }
    m_hostSeen = owner && owner->owner != XCB_NONE;
    if (m_hostSeen)
        dock(owner->owner);
    xcb_flush(c);
}

void XEmbedTrayIcon::createWindow()
{
    if (m_window)
        return;
    xcb_connection_t* c = m_connection;
    const xcb_screen_t* screen = screenNumber(c, m_screen);
    m_window = xcb_generate_id(c);
    // The tray's own background shows through where the icon is clear.
    const std::uint32_t values[] = {XCB_BACK_PIXMAP_PARENT_RELATIVE, IconEvents};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, StartSize, StartSize,
                      0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                      XCB_CW_BACK_PIXMAP | XCB_CW_EVENT_MASK, values);
    const std::uint32_t info[] = {XEmbedVersion, XEmbedMapped};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, m_window, m_embedInfo, m_embedInfo, 32, 2, info);
    // The embedder sizes its socket from the window's smallest size.
    std::uint32_t hints[18] = {};
    hints[0] = SizeHintsSize | SizeHintsMinSize;
    hints[3] = hints[4] = hints[5] = hints[6] = StartSize;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, m_window, XCB_ATOM_WM_NORMAL_HINTS,
                        XCB_ATOM_WM_SIZE_HINTS, 32, 18, hints);
    const QByteArray name = m_tip.toUtf8();
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, m_window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        static_cast<std::uint32_t>(name.size()), name.constData());
    m_gc = xcb_generate_id(c);
    xcb_create_gc(c, m_gc, m_window, 0, nullptr);
    m_size = QSize(StartSize, StartSize);
}

void XEmbedTrayIcon::destroyWindow()
{
    if (!m_window)
        return;
    xcb_free_gc(m_connection, m_gc);
    xcb_destroy_window(m_connection, m_window);
    m_window = XCB_NONE;
    m_gc = XCB_NONE;
    xcb_flush(m_connection);
}

// Asks the manager to embed the window; it answers by reparenting and
// mapping it, which nothing here waits for. The manager's own window is
// watched so its end is seen at once. Both go to another client's window,
// which may be gone by now: their errors are dropped, not reported.
void XEmbedTrayIcon::dock(std::uint32_t manager)
{
    xcb_connection_t* c = m_connection;
    const std::uint32_t watch = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_discard_reply(
        c, xcb_change_window_attributes_checked(c, manager, XCB_CW_EVENT_MASK, &watch).sequence);
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = manager;
    request.type = m_opcode;
    request.data.data32[0] = XCB_CURRENT_TIME;
    request.data.data32[1] = SystemTrayRequestDock;
    request.data.data32[2] = m_window;
    xcb_discard_reply(c, xcb_send_event_checked(c, 0, manager, XCB_EVENT_MASK_NO_EVENT,
                                                reinterpret_cast<const char*>(&request))
                             .sequence);
    m_dockedWith = manager;
}

void XEmbedTrayIcon::modify(const QString& tip)
{
    m_tip = tip;
    if (!m_window)
        return;
    const QByteArray name = tip.toUtf8();
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_window, XCB_ATOM_WM_NAME,
                        XCB_ATOM_STRING, 8, static_cast<std::uint32_t>(name.size()),
                        name.constData());
    xcb_flush(m_connection);
}

void XEmbedTrayIcon::remove()
{
    m_added = false;
    m_tipDelay.stop();
    QToolTip::hideText();
    m_dockedWith = XCB_NONE;
    destroyWindow();
}

bool XEmbedTrayIcon::hostAvailable() const
{
    // Remembered, so that a host seen when the window was hidden to it counts
    // as lost even if it goes before the next look.
    const_cast<XEmbedTrayIcon*>(this)->internAtoms();
    m_hostSeen = manager() != XCB_NONE;
    return m_hostSeen;
}

void XEmbedTrayIcon::setListener(TrayIconListener& listener)
{
    m_listener = &listener;
}

// Run when a manager announces itself or the one docked with goes: a
// manager that came late, or one that replaced the last, is asked to dock
// the icon; the last one's going is told once.
void XEmbedTrayIcon::checkHost()
{
    if (!m_added)
        return;
    const bool seen = m_hostSeen;
    const std::uint32_t owner = manager();
    m_hostSeen = owner != XCB_NONE;
    if (owner != XCB_NONE) {
        if (owner != m_dockedWith || !m_window) {
            createWindow();
            dock(owner);
            xcb_flush(m_connection);
        }
    } else {
        // A tray that goes gives its icons back to the root window, where
        // this one would show as a stray square: it is made anew for the next.
        m_dockedWith = XCB_NONE;
        destroyWindow();
        if (seen && m_listener)
            m_listener->trayHostLost();
    }
}

// The window's pixels as the tray drew its background, with the icon drawn
// over them and put back.
void XEmbedTrayIcon::paint()
{
    xcb_connection_t* c = m_connection;
    if (!m_window || m_size.isEmpty() || !rgb32Pixels(c, screenNumber(c, m_screen)))
        return;
    const int width = m_size.width();
    const int height = m_size.height();
    xcb_clear_area(c, 0, m_window, 0, 0, 0, 0);
    xcb_generic_error_t* error = nullptr;
    Reply<xcb_get_image_reply_t> shown(xcb_get_image_reply(
        c,
        xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, m_window, 0, 0,
                      static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height), ~0u),
        &error));
    std::free(error);
    QImage image(width, height, QImage::Format_RGB32);
    if (!shown || xcb_get_image_data_length(shown.get()) != image.sizeInBytes())
        return;
    std::memcpy(image.bits(), xcb_get_image_data(shown.get()),
                static_cast<std::size_t>(image.sizeInBytes()));
    {
        QPainter painter(&image);
        m_icon.paint(&painter, image.rect());
    }
    xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, m_window, m_gc, static_cast<std::uint16_t>(width),
                  static_cast<std::uint16_t>(height), 0, 0, 0, 24,
                  static_cast<std::uint32_t>(image.sizeInBytes()), image.constBits());
    xcb_flush(c);
}

void XEmbedTrayIcon::reportActivity()
{
    if (m_listener)
        m_listener->trayActivity();
}

void XEmbedTrayIcon::showTip()
{
    if (m_window)
        QToolTip::showText(QCursor::pos(), m_tip);
}

bool XEmbedTrayIcon::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    // Events of a window gone or not made yet carry no id of ours.
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & ~0x80) {
    case XCB_EXPOSE: {
        const auto* e = reinterpret_cast<const xcb_expose_event_t*>(event);
        if (e->window != m_window)
            return false;
        if (e->count == 0)
            paint();
        return true;
    }
    case XCB_CONFIGURE_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
        if (e->window != m_window)
            return false;
        m_size = QSize(e->width, e->height);
        return true;
    }
    case XCB_ENTER_NOTIFY:
    case XCB_MOTION_NOTIFY: {
        // Both events keep the window's id in the same place.
        const auto* e = reinterpret_cast<const xcb_motion_notify_event_t*>(event);
        if (e->event != m_window)
            return false;
        reportActivity();
        m_tipDelay.start();
        return true;
    }
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE: {
        const auto* e = reinterpret_cast<const xcb_button_press_event_t*>(event);
        if (e->event != m_window)
            return false;
        m_tipDelay.stop();
        QToolTip::hideText();
        reportActivity();
        return true;
    }
    case XCB_LEAVE_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_leave_notify_event_t*>(event);
        if (e->event != m_window)
            return false;
        m_tipDelay.stop();
        QToolTip::hideText();
        return true;
    }
    case XCB_CLIENT_MESSAGE: {
        // A manager that takes the tray selection says so to the root window.
        const auto* e = reinterpret_cast<const xcb_client_message_event_t*>(event);
        if (m_added && m_managerAnnounce != XCB_NONE && e->type == m_managerAnnounce &&
            e->format == 32 && e->data.data32[1] == m_selection)
            QTimer::singleShot(0, this, &XEmbedTrayIcon::checkHost);
        return false;
    }
    case XCB_DESTROY_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
        if (m_window && e->window == m_window) {
            // Destroyed with a tray that did not keep it: made anew for the next.
            xcb_free_gc(m_connection, m_gc);
            m_window = XCB_NONE;
            m_gc = XCB_NONE;
        } else if (m_dockedWith && e->window == m_dockedWith) {
            QTimer::singleShot(0, this, &XEmbedTrayIcon::checkHost);
        }
        return false;
    }
    default:
        return false;
    }
}
