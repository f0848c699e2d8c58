#pragma once

#include <QObject>
#include <QTimer>
#include <deque>
#include <functional>

// The media controls' bus calls, carried out after they have been answered:
// in the order they came, on later turns of the event loop, each turn for at
// most a short slice of time. Callers hear back at once, and a burst of calls
// from several clients never holds the window for longer than a slice. Once
// the program is asked to quit, nothing more is carried out.
class MprisCallQueue : public QObject
{
    Q_OBJECT
public:
    // The longest a turn of the event loop spends on queued calls.
    static constexpr int SliceMs = 20;

    MprisCallQueue();

    void post(std::function<void()> call);
    // Drops what waits and refuses what comes.
    void end();
    bool ended() const { return m_ended; }

private:
    void carryOutSome();

    std::deque<std::function<void()>> m_waiting;
    QTimer m_turn;
    bool m_ended = false;
};
