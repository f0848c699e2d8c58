#pragma once

#include "platform/TrayIcon.h"

#include <QAbstractNativeEventFilter>
#include <QIcon>
#include <QObject>
#include <QSize>
#include <QString>
#include <QTimer>
#include <cstdint>

struct xcb_connection_t;

// The tray icon as an XEmbed client of the panel's system tray, on one bare
// X window of its own made through Qt's X connection: docking it is one
// request to the tray manager, sent without waiting for any answer but the
// manager's name. Qt's own icon window is a full widget with a backing
// store, a cursor and window-manager state, each asked of the server while
// the program starts.
//
// Every pointer event over the window (entering, movement, a press or a
// release) counts as activity; resting on it shows the tip. A tray that
// comes late, or replaces the last, announces itself on the root window and
// gets the icon; the end of the docking manager's window tells the listener
// that the tray went. Nothing is asked of the server while neither happens.
class XEmbedTrayIcon : public QObject, public TrayIcon, private QAbstractNativeEventFilter
{
    Q_OBJECT
public:
    explicit XEmbedTrayIcon(const QIcon& icon);
    ~XEmbedTrayIcon() override;

    void add(const QString& tip) override;
    void modify(const QString& tip) override;
    void remove() override;
    bool hostAvailable() const override;
    void setListener(TrayIconListener& listener) override;

    // The icon's own window while it exists (0 otherwise), for tests.
    std::uint32_t window() const { return m_window; }

private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    void internAtoms();
    std::uint32_t manager() const;
    void dock(std::uint32_t manager);
    void createWindow();
    void destroyWindow();
    void paint();
    void checkHost();
    void reportActivity();
    void showTip();

    QIcon m_icon;
    QString m_tip;
    xcb_connection_t* m_connection = nullptr;
    int m_screen = 0;
    std::uint32_t m_selection = 0;       // _NET_SYSTEM_TRAY_S<screen>
    std::uint32_t m_opcode = 0;          // _NET_SYSTEM_TRAY_OPCODE
    std::uint32_t m_embedInfo = 0;       // _XEMBED_INFO
    std::uint32_t m_managerAnnounce = 0; // MANAGER, the message of a new manager
    std::uint32_t m_window = 0;          // the icon's window
    std::uint32_t m_gc = 0;              // its graphics context
    std::uint32_t m_dockedWith = 0;      // the manager last asked to dock it
    QSize m_size;
    bool m_added = false;
    bool m_filtering = false;
    mutable bool m_hostSeen = false;
    TrayIconListener* m_listener = nullptr;
    QTimer m_tipDelay;
};
