#include "filesearch/RefreshPace.h"

#include <gtest/gtest.h>

namespace {

TEST(RefreshPaceTest, PausesTenTimesTheCostOfARefreshWithinItsBounds)
{
    RefreshPace pace;
    EXPECT_TRUE(pace.due(0));

    struct Case
    {
        qint64 cost;
        qint64 pause;
    };
    // A cheap refresh, one that sets the pause, and a refresh that held a
    // message box open for half a minute.
    for (const Case c : {Case{2, 100}, Case{40, 400}, Case{30'000, 1000}}) {
        SCOPED_TRACE(c.cost);
        pace.refreshed(5000, c.cost);
        EXPECT_FALSE(pace.due(5000 + c.pause - 1));
        EXPECT_TRUE(pace.due(5000 + c.pause));
    }

    pace.refreshed(5000, 40);
    pace.restart();
    EXPECT_TRUE(pace.due(5001));
}

} // namespace
