// The runtime benchmark: the game beside its anchor programs, each under a private X server, and its response.
//
// Everything is measured from outside the programs: the start picture by polling the X screen for its
// pixels, memory, CPU and context switches from /proc, the UI thread's stalls by _NET_WM_PING round trips
// (the window manager's own "is it hung" probe, answered by Qt on the GUI thread), the music's reloads by
// the bytes the process reads, the response to real input (XTest) by the window's damage (XDamage), and a
// day on two busy cores by the day clock's repaints and a paced stand-in for the sound card. Prints one
// table: game, anchor, ratio and the goal.
#include <X11/Xlib.h>

#include <cstdio>

#include "bench.h"

int main(int argc, char **argv)
{
    using namespace bench;
    const Options opt = parseOptions(argc, argv);
    XServer::setDisplayBase(opt.displayBase);
    XInitThreads();
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    Bench b(opt);
    if (!b.prepare())
        return 1;
    std::printf("Kaatola runtime benchmark: %d runs, medians (lowest–highest); work folder %s\n", opt.runs,
                b.work.c_str());

    const StartFigures start = startPhase(b);
    const DayFigures day = dayPhase(b);
    const LoopFigures loop = loopPhase(b);
    const ResponseFigures response = responsePhase(b);
    const BusyFigures busy = busyPhase(b);
    printReport(b, start, day, loop, response, busy);

    if (b.failures)
        std::printf("%d runs failed; their logs are in %s\n", b.failures, b.logs.c_str());
    if (opt.keep.empty() && !b.failures)
        fs::remove_all(b.work);
    return b.failures ? 1 : 0;
}
