/*
 * Starts programs with a chosen environment, log file and set of cores. childEnvironment builds
 * the variables that a caller can hand to spawn, which forks and replaces the child with the
 * program. runAndWait adds a blocking wait; a direct caller of spawn gets a Child and has to reap
 * it through alive or stop.
 */
#include "process.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

extern char **environ;

namespace bench {

std::vector<std::string> childEnvironment(const std::map<std::string, std::string> &set)
{
    static const char *const drop[] = {"DISPLAY",         "WAYLAND_DISPLAY",   "QT_QPA_PLATFORM",
                                       "SDL_AUDIODRIVER", "SDL_DISKAUDIOFILE", "SDL_DISKAUDIODELAY",
                                       "OMP_NUM_THREADS", "XDG_RUNTIME_DIR",   "XAUTHORITY"};
    std::vector<std::string> env;
    for (char **e = environ; *e; ++e) {
        const std::string s = *e;
        const std::string name = s.substr(0, s.find('='));
        // A name in set is also left out of the inherited ones, so the given value is the only one
        // the program finds. A dropped name can still be given through set.
        if (std::find(std::begin(drop), std::end(drop), name) == std::end(drop) && !set.count(name))
            env.push_back(s);
    }
    for (const auto &[k, v] : set)
        env.push_back(k + "=" + v);
    return env;
}

Child spawn(const std::vector<std::string> &argv, const std::string &cwd, const std::vector<std::string> &env,
            const std::string &logPath, int keepFd, const cpu_set_t *cores)
{
    // The pointers refer to the caller's strings. They are built before the fork because another
    // thread may hold the heap's lock at that moment, and allocating in the child could then hang.
    std::vector<char *> av, ev;
    for (const auto &a : argv)
        av.push_back(const_cast<char *>(a.c_str()));
    av.push_back(nullptr);
    for (const auto &e : env)
        ev.push_back(const_cast<char *>(e.c_str()));
    ev.push_back(nullptr);
    // O_CLOEXEC closes this descriptor at execve, while the copies dup2 makes on 1 and 2 stay
    // open. O_APPEND adds to an existing log.
    const int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    Child c;
    c.execMs = nowMs();
    c.pid = fork();
    if (c.pid < 0)
        throw std::runtime_error("fork failed");
    if (c.pid == 0) {
        // _exit leaves the buffers copied from the parent unflushed, so its pending output is not
        // written twice. The parent learns of 126 or 127 only from the wait status, as spawn
        // returns without waiting for execve.
        if (!cwd.empty() && chdir(cwd.c_str()) != 0)
            _exit(126);
        const int devnull = open("/dev/null", O_RDONLY);
        if (devnull >= 0)
            dup2(devnull, 0);
        if (log >= 0) {
            dup2(log, 1);
            dup2(log, 2);
        }
        // Clears close-on-exec in the child alone; the parent's descriptor keeps its flag.
        if (keepFd >= 0)
            fcntl(keepFd, F_SETFD, 0);
        setpgid(0, 0); // away from the terminal's signals
        // Set before execve, which preserves it, so the program's threads start out on these
        // cores.
        if (cores)
            sched_setaffinity(0, sizeof *cores, cores);
        // execve does not search PATH, so argv[0] has to be a path, such as which returns.
        execve(av[0], av.data(), ev.data());
        _exit(127);
    }
    if (log >= 0)
        close(log);
    return c;
}

int runAndWait(const std::vector<std::string> &argv, const std::vector<std::string> &env, const std::string &log)
{
    Child c = spawn(argv, "", env, log);
    int status = 0;
    waitpid(c.pid, &status, 0);
    // Gives -1 for a program ended by a signal, and 127 when execve failed.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string which(const std::string &name)
{
    const char *path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    std::string d;
    while (std::getline(dirs, d, ':'))
        if (!d.empty() && access((d + "/" + name).c_str(), X_OK) == 0)
            return d + "/" + name;
    return {};
}

} // namespace bench
