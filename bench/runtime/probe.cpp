/*
 * Times a window's answers to _NET_WM_PING and condenses late ones into stalls. probe opens its
 * own X connection, sends pings on a schedule, and pairs each answer with its ping by the index
 * the message carries. stalls then works on that list and relies on its being in the order of
 * sending.
 */
#include "probe.h"

#include <poll.h>
#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "base.h"

namespace bench {

// Blocks for durationMs and then up to about 2 s more for late answers. It also changes the
// scheduling of the calling thread and does not restore it, so it belongs on a thread of its own,
// as in Run::loops.
std::vector<Ping> probe(const std::string &display, Window target, double durationMs, double intervalMs)
{
    // A real-time thread, where allowed, so that the probe's own waits for a core do not count as stalls.
    sched_param prio{};
    prio.sched_priority = 10;
    // The result is ignored: without the permission the probe carries on under normal scheduling.
    pthread_setschedparam(pthread_self(), SCHED_FIFO, &prio);
    Display *d = XOpenDisplay(display.c_str());
    if (!d)
        throw std::runtime_error("probe: cannot open display " + display);
    const Window root = DefaultRootWindow(d);
    XSelectInput(d, root, StructureNotifyMask); // Qt sends the answer to the root with this mask
    const Atom protocols = XInternAtom(d, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(d, "_NET_WM_PING", False);
    XSync(d, False);
    const int fd = ConnectionNumber(d);

    std::vector<Ping> pings;
    const double start = nowMs();
    const double end = start + durationMs;
    double next = start;
    size_t answered = 0;
    auto drain = [&] {
        while (XPending(d)) {
            XEvent ev;
            XNextEvent(d, &ev);
            if (ev.type != ClientMessage || ev.xclient.message_type != protocols || Atom(ev.xclient.data.l[0]) != ping)
                continue;
            const size_t seq = size_t(ev.xclient.data.l[1]);
            // The number comes from outside, so it is checked against the list, and a second
            // answer to the same ping does not change the first latency.
            if (seq < pings.size() && !pings[seq].answered) {
                pings[seq].answered = true;
                pings[seq].latencyMs = nowMs() - pings[seq].sentMs;
                ++answered;
            }
        }
    };
    while (true) {
        const double t = nowMs();
        if (t >= end)
            break;
        if (t >= next) {
            XEvent ev{};
            ev.xclient.type = ClientMessage;
            ev.xclient.window = target;
            ev.xclient.message_type = protocols;
            ev.xclient.format = 32;
            ev.xclient.data.l[0] = long(ping);
            ev.xclient.data.l[1] = long(pings.size()); // the time stamp field carries the sequence number
            ev.xclient.data.l[2] = long(target);
            // Must follow the reading of pings.size() above, so that the number sent equals this
            // entry's index. The latency stays 0 until an answer or the final pass sets it.
            pings.push_back({nowMs(), 0, false});
            XSendEvent(d, target, False, NoEventMask, &ev);
            XFlush(d);
            // Counts on from the planned time, not from now, so a small delay is made up and the
            // average rate holds. At an interval of 1 ms, a lag of more than 50 ms is given up.
            next += intervalMs;
            if (next < t - 50 * intervalMs) // fell far behind (the driver was starved): do not burst
                next = t;
        }
        // Xlib may already hold events in its own queue, where poll on the socket cannot see them,
        // so the queue is emptied before the wait.
        drain();
        pollfd p{fd, POLLIN, 0};
        const double wait = std::max(0.0, std::min(next, end) - nowMs());
        // poll takes whole milliseconds: a wait of 0.4 becomes 1, 2.7 becomes 2, and 0 returns at
        // once.
        poll(&p, 1, int(std::ceil(wait)) > 0 ? std::max(1, int(wait)) : 0);
        drain();
    }
    const double giveUp = nowMs() + 2000;
    while (answered < pings.size() && nowMs() < giveUp) {
        pollfd p{fd, POLLIN, 0};
        poll(&p, 1, 10);
        drain();
    }
    // An unanswered ping gets the time waited so far, so a hung window shows up as a long latency
    // and not as a gap.
    for (Ping &p : pings)
        if (!p.answered)
            p.latencyMs = nowMs() - p.sentMs;
    XCloseDisplay(d);
    return pings;
}

std::vector<Stall> stalls(const std::vector<Ping> &pings, double overMs)
{
    std::vector<Stall> out;
    bool in = false;
    for (const Ping &p : pings) {
        // A latency equal to overMs is not late. With a limit of 5, pings sent at 100 and 101 that
        // take 30 and 35 ms make one stall from 100 with length 101 + 35 - 100 = 36; the next ping
        // answered in time closes it.
        if (p.latencyMs > overMs) {
            if (!in)
                out.push_back({p.sentMs, p.latencyMs});
            else
                out.back().lengthMs = std::max(out.back().lengthMs, p.sentMs + p.latencyMs - out.back().startMs);
            in = true;
        } else {
            in = false;
        }
    }
    return out;
}

} // namespace bench
