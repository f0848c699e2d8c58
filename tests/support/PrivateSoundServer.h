#pragma once

#include "ChildProcess.h"
#include "TemporaryFolder.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

// A PulseAudio server of the test's own: a null sink named "qbnull", a unix
// socket in a fresh folder (no network), no autospawn. It is ended by its
// process id when the object goes.
class PrivateSoundServer
{
public:
    PrivateSoundServer()
    {
        const std::string& dir = m_dir.root();
        const std::string socket = m_dir.path("native");
        // The server's own runtime folder and home, in its environment only.
        std::vector<std::string> env{"PULSE_RUNTIME_PATH=" + dir, "HOME=" + dir,
                                     "XDG_RUNTIME_DIR=" + dir};
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            if (entry.rfind("PULSE_", 0) != 0 && entry.rfind("HOME=", 0) != 0 &&
                entry.rfind("XDG_RUNTIME_DIR=", 0) != 0)
                env.push_back(entry);
        }
        m_server.start(
            {
                "pulseaudio",
                "-n",
                "--daemonize=no",
                "--use-pid-file=no",
                "--exit-idle-time=-1",
                "--disable-shm=yes",
                "--log-target=stderr",
                "--log-level=error",
                "--load=module-native-protocol-unix socket=" + socket + " auth-anonymous=1",
                "--load=module-null-sink sink_name=qbnull",
            },
            env);
        // Wait (a bounded while) for the socket; a server that cannot start
        // leaves running() false.
        for (int i = 0; i < 500 && m_server.pid() > 0 && !m_server.exited(); ++i) {
            if (std::filesystem::exists(socket)) {
                m_address = "unix:" + socket;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ~PrivateSoundServer() { m_server.stop(); }
    PrivateSoundServer(const PrivateSoundServer&) = delete;
    PrivateSoundServer& operator=(const PrivateSoundServer&) = delete;

    bool running() const { return !m_address.empty(); }
    // The value for PULSE_SERVER.
    const std::string& address() const { return m_address; }

private:
    TemporaryFolder m_dir{"qb-pulse"};
    std::string m_address;
    ChildProcess m_server;
};
