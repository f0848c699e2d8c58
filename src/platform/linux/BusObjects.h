#pragma once

#include <QDBusConnection>
#include <QLatin1String>
#include <memory>

// Where each desktop service the program calls is found on the bus: the
// name it owns and the path of its object. The interfaces and their members
// come from the descriptions in dbus/, which the proxies are made from
// (ScreenSaverProxy, PortalInhibitProxy, ...).
struct BusObject
{
    QLatin1String service;
    QLatin1String path;
};

namespace busobject {

inline constexpr BusObject ScreenSaver{QLatin1String("org.freedesktop.ScreenSaver"),
                                       QLatin1String("/org/freedesktop/ScreenSaver")};
inline constexpr BusObject GnomeScreenSaver{QLatin1String("org.gnome.ScreenSaver"),
                                            QLatin1String("/org/gnome/ScreenSaver")};
// The desktop portal; its requests are objects of their own under it.
inline constexpr BusObject Portal{QLatin1String("org.freedesktop.portal.Desktop"),
                                  QLatin1String("/org/freedesktop/portal/desktop")};
inline constexpr BusObject FileManager{QLatin1String("org.freedesktop.FileManager1"),
                                       QLatin1String("/org/freedesktop/FileManager1")};
// logind, on the system bus.
inline constexpr BusObject Login{QLatin1String("org.freedesktop.login1"),
                                 QLatin1String("/org/freedesktop/login1")};
// The bus daemon itself.
inline constexpr BusObject BusDaemon{QLatin1String("org.freedesktop.DBus"),
                                     QLatin1String("/org/freedesktop/DBus")};
// The watcher of status notifier items: a tray that takes icons over the bus.
inline constexpr BusObject StatusNotifierWatcher{QLatin1String("org.kde.StatusNotifierWatcher"),
                                                 QLatin1String("/StatusNotifierWatcher")};
// This program's own media player, as MPRIS names it.
inline constexpr BusObject MprisPlayer{QLatin1String("org.mpris.MediaPlayer2.quillbay"),
                                       QLatin1String("/org/mpris/MediaPlayer2")};

} // namespace busobject

// The generated proxy of the object, made on its first use and kept. Qt
// asks the bus daemon who owns the name each time it makes one, and
// follows that owner as long as the proxy lives.
template <typename Proxy>
Proxy& madeOnce(std::unique_ptr<Proxy>& proxy, const BusObject& object, const QDBusConnection& bus)
{
    if (!proxy)
        proxy = std::make_unique<Proxy>(object.service, object.path, bus);
    return *proxy;
}
