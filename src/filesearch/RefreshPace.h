#pragma once

#include <QtGlobal>

// When a running search next shows its count and new rows. Showing them at
// every folder would cost more than reading the folder, and the list view
// lays out all its rows again for each batch, so a batch per folder would
// make a big search quadratic. The pause after a refresh is ten times what
// the refresh cost, which keeps the view to a small share of the walk however
// long the list gets; it is capped, because the cost also holds whatever the
// user did meanwhile (a message box left open for a minute must not freeze
// the count for ten).
class RefreshPace
{
public:
    static constexpr qint64 ShortestPause = 100; // ms
    static constexpr qint64 LongestPause = 1000; // ms

    // Times are milliseconds on one steady clock.
    bool due(qint64 now) const { return !m_started || now >= m_next; }
    void refreshed(qint64 now, qint64 cost);
    // The next check is due at once (the window has just shown everything).
    void restart() { m_started = false; }

private:
    bool m_started = false;
    qint64 m_next = 0;
};
