#pragma once

#include <functional>

// Runs one handler at a time. A handler asked for while another still runs
// (a timer tick arriving in the nested event loop of a box that the running
// handler shows) is skipped, not run in the middle of it.
class HandlerGate
{
public:
    // Runs the handler unless one is running; true when it ran.
    bool run(const std::function<void()>& handler)
    {
        if (m_running)
            return false;
        m_running = true;
        struct Release
        {
            bool& flag;
            ~Release() { flag = false; }
        } release{m_running};
        handler();
        return true;
    }

private:
    bool m_running = false;
};
