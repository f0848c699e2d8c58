#pragma once

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

// A PulseAudio server of the test's own: a null sink named "qbnull", a unix
// socket in a fresh folder (no network), no autospawn. It is ended by its
// process id when the object goes.
class PrivateSoundServer
{
public:
    PrivateSoundServer()
    {
        char name[] = "/tmp/qb-pulse-XXXXXX";
        m_dir = ::mkdtemp(name);
        const std::string socket = m_dir + "/native";
        const std::vector<std::string> args{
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
        };
        // The server's own runtime folder and home, in its environment only.
        std::vector<std::string> env{"PULSE_RUNTIME_PATH=" + m_dir, "HOME=" + m_dir,
                                     "XDG_RUNTIME_DIR=" + m_dir};
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            if (entry.rfind("PULSE_", 0) != 0 && entry.rfind("HOME=", 0) != 0 &&
                entry.rfind("XDG_RUNTIME_DIR=", 0) != 0)
                env.push_back(entry);
        }
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (const std::string& e : env)
            envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawnp(&m_pid, "pulseaudio", &actions, nullptr, argv.data(), envp.data()) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        // Wait (a bounded while) for the socket; a server that cannot start
        // leaves running() false.
        for (int i = 0; i < 500 && m_pid > 0; ++i) {
            if (std::filesystem::exists(socket)) {
                m_server = "unix:" + socket;
                break;
            }
            int status = 0;
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ~PrivateSoundServer()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            int status = 0;
            ::waitpid(m_pid, &status, 0);
        }
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }
    PrivateSoundServer(const PrivateSoundServer&) = delete;
    PrivateSoundServer& operator=(const PrivateSoundServer&) = delete;

    bool running() const { return !m_server.empty(); }
    // The value for PULSE_SERVER.
    const std::string& address() const { return m_server; }

private:
    std::string m_dir;
    std::string m_server;
    pid_t m_pid = -1;
};
