// Starting and stopping the programs measured.
#pragma once

#include <sched.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <cerrno>
#include <map>
#include <string>
#include <vector>

#include "base.h"

namespace bench {

struct Child {
    pid_t pid = -1;
    double execMs = 0;          // taken just before fork
    mutable bool ended = false; // reaped: the pid is no longer ours

    bool alive() const
    {
        if (pid <= 0 || ended)
            return false;
        int status = 0;
        ended = waitpid(pid, &status, WNOHANG) != 0;
        return !ended;
    }

    void stop()
    {
        if (pid <= 0 || ended) {
            pid = -1;
            return;
        }
        kill(pid, SIGTERM);
        for (int i = 0; i < 300; ++i) {
            int status = 0;
            const pid_t r = waitpid(pid, &status, WNOHANG);
            if (r == pid || (r < 0 && errno == ECHILD)) {
                pid = -1;
                return;
            }
            sleepMs(10);
        }
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }
};

// The driver's environment without the variables that steer the programs, plus the given ones.
std::vector<std::string> childEnvironment(const std::map<std::string, std::string> &set);
// Starts a program; its output goes to logPath. keepFd stays open in the child (for Xvfb's -displayfd).
Child spawn(const std::vector<std::string> &argv, const std::string &cwd, const std::vector<std::string> &env,
            const std::string &logPath, int keepFd = -1, const cpu_set_t *cores = nullptr);
int runAndWait(const std::vector<std::string> &argv, const std::vector<std::string> &env, const std::string &log);
std::string which(const std::string &name);

} // namespace bench
