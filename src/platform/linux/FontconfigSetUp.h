#pragma once

#include <thread>

// Reads fontconfig's configuration and font caches on a thread of its own,
// from the moment it is made. That set-up takes several milliseconds and
// the main window's first text would wait for it; made before the
// application connects to the display, it is done by the time the window is
// built. fontconfig may be used from several threads at once: should Qt ask
// for fonts before the set-up is done, it sets up its own as it would have
// without this. The thread is joined when this goes.
class FontconfigSetUp
{
public:
    FontconfigSetUp();
    ~FontconfigSetUp();
    FontconfigSetUp(const FontconfigSetUp&) = delete;
    FontconfigSetUp& operator=(const FontconfigSetUp&) = delete;

private:
    std::thread m_thread;
};
