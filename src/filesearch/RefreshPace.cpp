#include "filesearch/RefreshPace.h"

#include <algorithm>

void RefreshPace::refreshed(qint64 now, qint64 cost)
{
    m_next = now + std::clamp<qint64>(10 * cost, ShortestPause, LongestPause);
    m_started = true;
}
