#pragma once

#include "ChildProcess.h"

#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

// A private X display: Xvfb picks a free display number and writes it to a
// pipe (-displayfd), so several test runs can share one machine. It listens
// on its local socket only and is ended by its process id.
class XvfbServer
{
public:
    // Starts the server and points DISPLAY at it. "-wr" gives a white root
    // window, so drawing on it stands out.
    bool start(const std::string& screen = "1280x800x24")
    {
        int fds[2];
        if (pipe(fds) != 0)
            return false;
        fcntl(fds[0], F_SETFD, FD_CLOEXEC);
        const bool started =
            m_process.start({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen,
                             "-nolisten", "tcp", "-noreset", "-wr"});
        close(fds[1]);
        std::string number;
        char c = 0;
        while (started && read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (number.empty())
            return false;
        m_display = ":" + number;
        setenv("DISPLAY", m_display.c_str(), 1);
        return true;
    }

    void stop() { m_process.stop(); }
    const std::string& display() const { return m_display; }

private:
    ChildProcess m_process;
    std::string m_display;
};
