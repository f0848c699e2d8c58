#pragma once

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

// A helper program the test starts itself and ends by its own process id.
class ChildProcess
{
public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess() { stop(); }

    // Starts argv[0] from PATH with the current environment, its output
    // discarded. Descriptors without close-on-exec stay open in it.
    bool start(const std::vector<std::string>& argv) { return spawn(argv, environ); }

    // The same with the given environment ("NAME=value" entries) instead.
    bool start(const std::vector<std::string>& argv, const std::vector<std::string>& env)
    {
        std::vector<char*> entries = pointers(env);
        return spawn(argv, entries.data());
    }

    // Whether a started program has ended on its own (it is then reaped).
    bool exited()
    {
        int status = 0;
        if (m_pid <= 0 || waitpid(m_pid, &status, WNOHANG) != m_pid)
            return false;
        m_pid = -1;
        return true;
    }

    // Runs the program to its end; its exit status, or -1.
    int run(const std::vector<std::string>& argv)
    {
        if (!start(argv))
            return -1;
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    void stop()
    {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGTERM);
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_pid = -1;
    }

    pid_t pid() const { return m_pid; }

private:
    static std::vector<char*> pointers(const std::vector<std::string>& texts)
    {
        std::vector<char*> result;
        for (const std::string& t : texts)
            result.push_back(const_cast<char*>(t.c_str()));
        result.push_back(nullptr);
        return result;
    }

    bool spawn(const std::vector<std::string>& argv, char** env)
    {
        std::vector<char*> args = pointers(argv);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const int failed = posix_spawnp(&m_pid, args[0], &actions, nullptr, args.data(), env);
        posix_spawn_file_actions_destroy(&actions);
        if (failed)
            m_pid = -1;
        return m_pid > 0;
    }

    pid_t m_pid = -1;
};
