#pragma once

#include <QTest>

// Runs the event loop until the condition holds or the time is up, and
// returns whether it holds, for the caller to ASSERT_ or EXPECT_. Qt Test's
// QTRY_ macros cannot be used in GoogleTest bodies: on a time-out they return
// from the body without failing it. The default wait is long because the
// machines that run the suite are often loaded; a condition that holds ends
// the wait at once.
template <typename Condition>
[[nodiscard]] bool waitUntil(Condition condition, int timeoutMs = 10000)
{
    return QTest::qWaitFor(condition, timeoutMs);
}
