#pragma once

#include "ChildProcess.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>
#include <QStringList>
#include <cstdlib>
#include <unistd.h>

// A dbus-daemon of the test's own, ended with it by its process id. Its
// configuration has no service folders: the bus starts nothing that is
// installed on the machine, only what the test itself puts on it is there.
class PrivateSessionBus
{
public:
    PrivateSessionBus()
    {
        int ends[2];
        if (::pipe(ends) != 0)
            std::abort();
        // The write end stays open in the daemon, which prints its address there.
        m_daemon.start({"dbus-daemon", "--config-file=" QUILLBAY_TEST_BUS_CONFIG, "--nofork",
                        "--nopidfile", "--print-address=" + std::to_string(ends[1])});
        ::close(ends[1]);
        std::string address;
        char c = 0;
        while (::read(ends[0], &c, 1) == 1 && c != '\n')
            address += c;
        ::close(ends[0]);
        m_address = QString::fromStdString(address);
    }

    ~PrivateSessionBus()
    {
        for (const QString& name : m_names)
            QDBusConnection::disconnectFromBus(name);
    }
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    const QString& address() const { return m_address; }

    // A connection of its own to the bus; gone with the bus.
    QDBusConnection connect(const QString& name)
    {
        const QString unique = name + QLatin1Char('@') + m_address;
        m_names << unique;
        return QDBusConnection::connectToBus(m_address, unique);
    }

    // Waits until the bus daemon has taken every match rule the connection
    // sent before: QDBusConnection::connect() sends AddMatch without waiting
    // for its answer, so a signal emitted at once could pass the listener by.
    // The daemon handles one connection's messages in order, so one answered
    // call after them is enough.
    static void settle(QDBusConnection& connection)
    {
        connection.call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                       QStringLiteral("/org/freedesktop/DBus"),
                                                       QStringLiteral("org.freedesktop.DBus.Peer"),
                                                       QStringLiteral("Ping")),
                        QDBus::Block, 10000);
    }

private:
    ChildProcess m_daemon;
    QString m_address;
    QStringList m_names;
};
