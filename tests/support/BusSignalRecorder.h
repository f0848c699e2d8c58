#pragma once

#include <QDBusMessage>
#include <QList>
#include <QObject>

// Receives the signals it is connected to on a bus, as another program on
// the bus would (QDBusConnection::connect with SLOT(record(QDBusMessage))).
class BusSignalRecorder : public QObject
{
    Q_OBJECT

public:
    QList<QDBusMessage> received;

public Q_SLOTS:
    void record(const QDBusMessage& message) { received << message; }
};
