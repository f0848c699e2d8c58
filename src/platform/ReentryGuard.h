#pragma once

#include <utility>

// Runs one handler at a time. A handler asked for while another still runs
// (a timer tick arriving in the nested event loop of a box that the running
// handler shows) is skipped, not run in the middle of it. Every timer and
// handler that must not be re-entered runs through one of these.
class ReentryGuard
{
public:
    // Runs the handler unless one is running; true when it ran.
    template <typename Handler> bool run(Handler&& handler)
    {
        if (m_running)
            return false;
        m_running = true;
        struct Release
        {
            bool& flag;
            ~Release() { flag = false; }
        } release{m_running};
        std::forward<Handler>(handler)();
        return true;
    }

private:
    bool m_running = false;
};
