#pragma once

#include "ChildProcess.h"

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <unistd.h>
#include <xcb/xcb.h>

// A compositing manager (xcompmgr) on the display DISPLAY names, started
// here and ended by its process id.
class Compositor
{
public:
    static bool installed()
    {
        const char* path = std::getenv("PATH");
        const std::string dirs = path ? path : "";
        for (size_t start = 0; start <= dirs.size();) {
            const size_t end = std::min(dirs.find(':', start), dirs.size());
            if (access((dirs.substr(start, end - start) + "/xcompmgr").c_str(), X_OK) == 0)
                return true;
            start = end + 1;
        }
        return false;
    }

    // Whether any compositing manager runs: it owns _NET_WM_CM_S0. Asked
    // over a connection of its own, so the answer is the server's now.
    static bool running()
    {
        xcb_connection_t* c = xcb_connect(nullptr, nullptr);
        auto* atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 13, "_NET_WM_CM_S0"), nullptr);
        bool owned = false;
        if (atom) {
            auto* owner =
                xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom->atom), nullptr);
            owned = owner && owner->owner != XCB_NONE;
            free(owner);
            free(atom);
        }
        xcb_disconnect(c);
        return owned;
    }

    // Starts it and waits up to three seconds until it has taken over.
    bool start()
    {
        if (!m_process.start({"xcompmgr"}))
            return false;
        for (int i = 0; i < 300 && !running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return running();
    }

private:
    ChildProcess m_process;
};
