// What /proc tells of a process: its CPU, its context switches, its memory, the bytes it read, and the
// scheduler's own counts of its threads.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace bench {

struct Sample {
    double atMs = 0;
    long long cpuTicks = 0;     // utime + stime of the whole process, threads gone included
    long long mainSwitches = 0; // voluntary + involuntary context switches of the main thread
    long long soundTicks = 0;   // utime + stime of SDL's audio threads, where the music is synthesised
    long long runNs = 0;        // time on a core of the threads now alive, from the scheduler, in ns
    long long soundNs = 0;      // … of SDL's audio threads
};

// utime + stime of the threads whose name starts with the prefix.
long long threadTicks(pid_t pid, const std::string &prefix);
std::optional<Sample> sample(pid_t pid);
long long peakKb(pid_t pid);
long long bytesRead(pid_t pid);

// run, wait on the run queue (ns) and time slices of a thread, from the scheduler's own counts.
struct SchedStat {
    long long runNs = 0, waitNs = 0, slices = 0;
};
SchedStat schedStat(pid_t pid, pid_t tid);
// The summed run time (ns) of a process's threads whose name starts with prefix (all: empty).
long long runNsOf(pid_t pid, const std::string &prefix);

} // namespace bench
