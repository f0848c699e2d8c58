/*
 * Runs posted calls in order from a zero-interval timer, one slice for each turn of the event
 * loop.
 */
#include "platform/linux/MprisCallQueue.h"

#include <QElapsedTimer>

MprisCallQueue::MprisCallQueue()
{
    m_turn.setSingleShot(true);
    m_turn.setInterval(0);
    connect(&m_turn, &QTimer::timeout, this, &MprisCallQueue::carryOutSome);
}

void MprisCallQueue::post(std::function<void()> call)
{
    if (m_ended)
        return;
    m_waiting.push_back(std::move(call));
    if (!m_turn.isActive())
        m_turn.start();
}

void MprisCallQueue::end()
{
    m_ended = true;
    m_waiting.clear();
    m_turn.stop();
}

void MprisCallQueue::carryOutSome()
{
    QElapsedTimer spent;
    spent.start();
    // Time is checked between calls only: a call of 50 ms still runs to its end.
    while (!m_waiting.empty() && !m_ended && spent.elapsed() < SliceMs) {
        // Taken off the queue first, since the call may itself post or end the queue.
        const std::function<void()> call = std::move(m_waiting.front());
        m_waiting.pop_front();
        call();
    }
    // The rest waits for the next turn, after the window's own events.
    if (!m_waiting.empty() && !m_ended)
        m_turn.start();
}
