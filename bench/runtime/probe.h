// The UI thread probe: _NET_WM_PING round trips.
#pragma once

#include <X11/Xlib.h>

#include <string>
#include <vector>

namespace bench {

struct Ping {
    double sentMs;
    double latencyMs; // to the answer, or to the end of the wait when none came
    bool answered;
};

// Sends _NET_WM_PING to the window every intervalMs for durationMs and times the answers. Qt answers it
// on the GUI thread while it handles its X events, so the round trip is the wait of that thread's loop.
std::vector<Ping> probe(const std::string &display, Window target, double durationMs, double intervalMs);

struct Stall {
    double startMs, lengthMs;
};

// Runs of pings answered late are one stall; its length is the longest wait in the run.
std::vector<Stall> stalls(const std::vector<Ping> &pings, double overMs);

} // namespace bench
