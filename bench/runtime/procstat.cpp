/*
 * Reads a process's counters from the text files in /proc. sample combines figures for the
 * process, its main thread and its audio threads, using threadTicks and runNsOf to add up the
 * latter. The counters are running totals, so use over a period is the difference of two readings.
 * Threads may end while they are being listed: the walks take an error_code, and a thread whose
 * figures cannot be read adds nothing.
 */
#include "procstat.h"

#include <cstdlib>
#include <sstream>
#include <system_error>
#include <vector>

#include "base.h"

namespace bench {

long long threadTicks(pid_t pid, const std::string &prefix)
{
    long long ticks = 0;
    std::error_code ec;
    for (const auto &t : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        const std::string stat = readText(t.path().string() + "/stat");
        // A thread's name may itself hold spaces or parentheses, hence the first '(' and the last
        // ')'. The text from close + 2 starts at field 3, so f[11] and f[12] are fields 14 and 15.
        const size_t open = stat.find('('), close = stat.rfind(')');
        if (open == std::string::npos || close == std::string::npos
            || stat.compare(open + 1, prefix.size(), prefix) != 0)
            continue;
        std::istringstream fields(stat.substr(close + 2));
        std::vector<std::string> f;
        for (std::string x; fields >> x;)
            f.push_back(x);
        if (f.size() >= 13)
            ticks += std::atoll(f[11].c_str()) + std::atoll(f[12].c_str());
    }
    return ticks;
}

std::optional<Sample> sample(pid_t pid)
{
    Sample s;
    // The time is taken before the files, which are read one after another, so the figures are
    // close together but not from one instant.
    s.atMs = nowMs();
    const std::string stat = readText("/proc/" + std::to_string(pid) + "/stat");
    const size_t close = stat.rfind(')');
    if (close == std::string::npos)
        return std::nullopt;
    std::istringstream fields(stat.substr(close + 2));
    std::vector<std::string> f;
    for (std::string x; fields >> x;)
        f.push_back(x);
    if (f.size() < 13)
        return std::nullopt;
    s.cpuTicks = std::atoll(f[11].c_str()) + std::atoll(f[12].c_str()); // fields 14 and 15
    // The main thread's id equals the pid, so these switches are its own, while cpuTicks covers
    // the whole process.
    const std::string task = readText("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/status");
    const long long v = procField(task, "voluntary_ctxt_switches");
    const long long n = procField(task, "nonvoluntary_ctxt_switches");
    // A negative value is taken as a missing field, and the sample is given up rather than
    // returned in part.
    if (v < 0 || n < 0)
        return std::nullopt;
    s.mainSwitches = v + n;
    s.soundTicks = threadTicks(pid, "SDLAudio");
    s.runNs = runNsOf(pid, "");
    s.soundNs = runNsOf(pid, "SDLAudio");
    return s;
}

long long peakKb(pid_t pid) { return procField(readText("/proc/" + std::to_string(pid) + "/status"), "VmHWM"); }
// rchar counts what read calls returned, including data from the page cache, so a file read again
// shows up even when the disk is not touched.
long long bytesRead(pid_t pid) { return procField(readText("/proc/" + std::to_string(pid) + "/io"), "rchar"); }

// If the file cannot be read, the extraction fails and the counts keep their zeros.
SchedStat schedStat(pid_t pid, pid_t tid)
{
    SchedStat s;
    std::istringstream in(readText("/proc/" + std::to_string(pid) + "/task/" + std::to_string(tid) + "/schedstat"));
    in >> s.runNs >> s.waitNs >> s.slices;
    return s;
}

long long runNsOf(pid_t pid, const std::string &prefix)
{
    long long ns = 0;
    std::error_code ec;
    for (const auto &t : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        // An empty prefix takes in all threads without reading their names. comm holds the bare
        // name without parentheses, so the comparison starts at 0.
        if (!prefix.empty()) {
            const std::string comm = readText(t.path().string() + "/comm");
            if (comm.compare(0, prefix.size(), prefix) != 0)
                continue;
        }
        std::istringstream in(readText(t.path().string() + "/schedstat"));
        long long run = 0;
        in >> run;
        ns += run;
    }
    return ns;
}
} // namespace bench
