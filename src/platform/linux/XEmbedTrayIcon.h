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
// release) counts as activity; resting on it shows the tip. The manager is
// looked for once a second while the icon is up, so a tray that comes late
// gets the icon and one that goes is told to the listener.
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
    std::uint32_t m_selection = 0;  // _NET_SYSTEM_TRAY_S<screen>
    std::uint32_t m_opcode = 0;     // _NET_SYSTEM_TRAY_OPCODE
    std::uint32_t m_embedInfo = 0;  // _XEMBED_INFO
    std::uint32_t m_window = 0;     // the icon's window
    std::uint32_t m_gc = 0;         // its graphics context
    std::uint32_t m_dockedWith = 0; // the manager last asked to dock it
    QSize m_size;
    bool m_added = false;
    bool m_filtering = false;
    mutable bool m_hostSeen = false;
    TrayIconListener* m_listener = nullptr;
    QTimer m_hostCheck;
    QTimer m_tipDelay;
};
