#pragma once

#include "BusSignalRecorder.h"
#include "FakeMediaPlayer.h"
#include "FakeMediaPlayerApplication.h"
#include "PrivateSessionBus.h"
#include "platform/linux/MprisRemote.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

// The player's names on the bus, spelled as the desktop's media controls
// spell them.
namespace mprisbus {

inline const QString Service = QStringLiteral("org.mpris.MediaPlayer2.quillbay");
inline const QString Path = QStringLiteral("/org/mpris/MediaPlayer2");
inline const QString RootInterface = QStringLiteral("org.mpris.MediaPlayer2");
inline const QString PlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
inline const QString Properties = QStringLiteral("org.freedesktop.DBus.Properties");

} // namespace mprisbus

// The remote on a private bus, and a second connection that watches it
// (PropertiesChanged and Seeked) and calls it as the desktop's media controls
// would. The remote is published when the test says, so that a test can
// first take the player's name from another connection.
struct MprisBusRig
{
    PrivateSessionBus bus;
    QDBusConnection program = bus.connect(QStringLiteral("program"));
    QDBusConnection desktop = bus.connect(QStringLiteral("desktop"));
    FakeMediaPlayer player;
    FakeMediaPlayerApplication application;
    std::unique_ptr<MprisRemote> remote;
    BusSignalRecorder signals_;

    MprisBusRig();

    // Publishes the remote and waits until it holds a name on the bus;
    // false when it took none.
    [[nodiscard]] bool publish();
    // The names on the bus in the MPRIS players' space.
    QStringList playerNames();
    // A call that does not wait for its answer.
    QDBusPendingCall send(const QString& interface, const QString& method);
    // A call answered within ten seconds, the event loop running meanwhile.
    QDBusMessage call(const QString& interface, const QString& method, const QVariantList& args);
    // A player property as Properties.Get answers it; invalid on an error.
    QVariant property(const QString& name);
};
