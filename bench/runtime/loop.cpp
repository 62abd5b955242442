/*
 * Measures how long a window leaves pings unanswered around each loop of the music, and at other
 * times. Run::loops collects three timelines on one clock (pings from a second thread, the child's
 * read counter, the onsets from the listener) and matches them by time into a RunResult. loopPhase
 * runs that for the game and the anchor through together, once per run number, and adds the
 * results to the LoopFigures it returns. On each Run it calls start and beginDay before loops,
 * whose window is reckoned from m_dayMs.
 */
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <stdexcept>
#include <thread>

#include "bench.h"
#include "probe.h"

namespace bench {

// The ping probe over the window, with the loops heard in the music and the bytes read sampled
// beside it (each reload of the soundfont reads its 5.8 MB again). A loop's hitch is the longest
// wait of the pings sent from 300 ms before its onset to 100 ms after.
void Run::loops(RunResult &r)
{
    // The onsets come from the listener, so a run without one is refused before the warm-up is
    // spent.
    if (!m_listener)
        throw std::runtime_error("loops: the run does not listen to its music");
    // m_dayMs is in milliseconds and warmupS in seconds: with a warm-up of 2 the window opens 2000
    // ms after m_dayMs.
    sleepUntil(m_dayMs + m_opt.warmupS * 1e3);
    Window target = 0;
    int area = 0;
    // Picks the window with the largest area. The strict comparison keeps the first of equal ones
    // and passes over a window of area 0, so target stays 0 when nothing usable is shown.
    for (const TopWindow &w : viewableWindows(m_x->display()))
        if (w.w * w.h > area) {
            area = w.w * w.h;
            target = w.id;
        }
    if (!target)
        throw std::runtime_error(m_subject.label + ": no window to probe");
    std::vector<Ping> pings;
    // The prober fills pings before it sets done, and this thread reads pings only after the join,
    // so the vector itself needs no lock.
    std::atomic<bool> done{false};
    const double from = nowMs();
    std::thread prober([&] {
        pings = probe(m_x->name(), target, m_opt.hitchS * 1e3, m_opt.pingIntervalMs);
        done = true;
    });
    std::vector<std::pair<double, long long>> reads;
    // Runs until the probe returns, which includes its wait for late answers, so the readings can
    // reach past the nominal window.
    while (!done) {
        reads.emplace_back(nowMs(), bytesRead(m_child.pid));
        sleepMs(5);
    }
    prober.join();
    alive(sample(m_child.pid));
    const double to = from + m_opt.hitchS * 1e3;
    r.heardS = m_listener->secondsHeard();

    // Reloads: stretches where the reading grew by more than 4 MB.
    std::vector<double> reloads;
    // Steps of at least 64 KiB in a row form one stretch, counted from the reading before the
    // first step. With readings of 0, 1, 3, 5 and 5 MB, first is 0 and i stops at 4; the growth of
    // 5 MB passes the limit, so one reload is noted at the time of reading 0. The small step that
    // ended the stretch is skipped in the next round.
    for (size_t i = 1; i < reads.size();) {
        if (reads[i].second - reads[i - 1].second < 64 * 1024) {
            ++i;
            continue;
        }
        const size_t first = i - 1;
        while (i < reads.size() && reads[i].second - reads[i - 1].second >= 64 * 1024)
            ++i;
        if (reads[i - 1].second - reads[first].second > 4 * 1024 * 1024)
            reloads.push_back(reads[first].first);
    }
    r.reloads = int(reloads.size());

    // Both ends are included: an onset at 10000 covers 9700 to 10100.
    auto nearLoop = [](double t, double onset) { return t >= onset - 300 && t <= onset + 100; };
    std::vector<double> onsets;
    // Keeps an onset only when its whole span of 400 ms lies in the window; a loop cut off by
    // either end would be judged on part of its pings.
    for (double o : m_listener->onsets())
        if (o - 300 >= from && o + 100 <= to)
            onsets.push_back(o);
    char b[96];
    for (double o : onsets) {
        double worst = 0;
        // Goes by the time a ping was sent, not answered. With no ping in the span, worst stays 0.
        for (const Ping &p : pings)
            if (nearLoop(p.sentMs, o))
                worst = std::max(worst, p.latencyMs);
        r.loopHitches.push_back(worst);
        const bool reload = std::any_of(reloads.begin(), reloads.end(), [&](double t) { return nearLoop(t, o); });
        std::snprintf(b, sizeof b, " %.2fs:%.1fms%s", (o - m_dayMs) / 1e3, worst, reload ? "(reload)" : "");
        r.detail += b;
    }
    r.elsewhereMs = 0;
    // A ping counts here only when it is outside the span of every kept onset. Pings close to an
    // onset that was dropped at the window's edge therefore count as elsewhere.
    for (const Ping &p : pings)
        if (std::none_of(onsets.begin(), onsets.end(), [&](double o) { return nearLoop(p.sentMs, o); }))
            r.elsewhereMs = std::max(r.elsewhereMs, p.latencyMs);
    std::vector<double> lat;
    for (const Ping &p : pings)
        lat.push_back(p.latencyMs);
    r.pings = pings.size();
    r.medianPingMs = median(lat);
    // max_element gives the end iterator for an empty vector, which must not be dereferenced; NAN
    // stands for a run with no loop to judge.
    r.longestStallMs = r.loopHitches.empty() ? NAN : *std::max_element(r.loopHitches.begin(), r.loopHitches.end());
    // Stalls are left out by overlap, not by their start alone. For an onset at 10000, a stall
    // from 9650 lasting 60 ms ends at 9710 and is left out, while one lasting 40 ms ends at 9690
    // and is listed.
    for (const Stall &s : stalls(pings, m_opt.stallMs))
        if (std::none_of(onsets.begin(), onsets.end(),
                         [&](double o) { return s.startMs <= o + 100 && s.startMs + s.lengthMs >= o - 300; })) {
            std::snprintf(b, sizeof b, " %.2fs:%.1fms", (s.startMs - m_dayMs) / 1e3, s.lengthMs);
            r.elsewhere += b;
        }
}

LoopFigures loopPhase(Bench &b)
{
    LoopFigures f;
    const Options &opt = b.opt;
    const Picture &picture = b.picture;
    const fs::path &logs = b.logs;
    const Subject &gameShort = b.gameShort;
    const Subject &anchorShort = b.anchorShort;
    int &failures = b.failures;
    auto report = [&b](const char *what, int i, const RunResult &r) { b.report(what, i, r); };
    // These references point into f, so what the loop adds is already in the value returned at the
    // end.
    Figures &hitchGame = f.hitchGame;
    Figures &hitchAnchor = f.hitchAnchor;
    Figures &elseGame = f.elseGame;
    Figures &elseAnchor = f.elseAnchor;
    LoopTally &tallyGame = f.tallyGame;
    LoopTally &tallyAnchor = f.tallyAnchor;
    // 5. The music loop: a short MUSA.MID, the UI thread probed every millisecond.
    std::printf("the music loop: %d runs with a %.1f s MUSA.MID, the UI thread pinged every %.1f ms for %.0f s\n",
                opt.runs, opt.shortMidiS, opt.pingIntervalMs, opt.hitchS);
    // With doLoop off the body is not entered and f goes back as it was constructed.
    for (int i = 0; opt.doLoop && i < opt.runs; ++i) {
        RunResult g, a;
        auto loopRun = [&](const Subject &s, RunResult &out, const std::string &tag) {
            // The task holds its own copy of the tag and plain pointers to the subject and the
            // result, so g and a must outlive it; they are read as soon as together returns.
            return [&opt, &picture, &logs, sp = &s, op = &out, tag] {
                *op = guarded([&](RunResult &r) {
                    // The Run lives inside the guarded call, so it is destroyed before the result
                    // is assigned to *op.
                    Run run(opt, *sp, Audio::Music, logs, tag, true);
                    run.start(picture);
                    run.beginDay();
                    run.loops(r);
                });
            };
        };
        const std::string n = std::to_string(i + 1);
        together({loopRun(gameShort, g, "loop-game-" + n), loopRun(anchorShort, a, "loop-anchor-" + n)});
        report("music loop (game)", i + 1, g);
        report("music loop (anchor)", i + 1, a);
        // A run can end well and still have heard no loop. It has no hitch to report then, so it
        // is counted among the failures here.
        for (const RunResult *x : {&g, &a})
            if (x->ok && x->loopHitches.empty()) {
                ++failures;
                std::fprintf(stderr, "runtime_bench: music loop run %d (%s): no loop heard in %.1f s of music\n", i + 1,
                             x == &g ? "game" : "anchor", x->heardS);
            }
        hitchGame.add(g.longestStallMs), hitchAnchor.add(a.longestStallMs);
        elseGame.add(g.elsewhereMs), elseAnchor.add(a.elsewhereMs);
        if (g.ok)
            tallyGame.add(g, opt.stallMs);
        if (a.ok)
            tallyAnchor.add(a, opt.stallMs);
        if (opt.verbose)
            for (const RunResult *x : {&g, &a})
                std::printf(
                    "  run %d %s: %zu loops, worst %.1f ms; away from loops %.1f ms; median ping %.2f ms of %zu;"
                    " %d reloads; %.1f s of music heard\n    loops:%s\n    stalls away from loops:%s\n",
                    i + 1, x == &g ? "game" : "anchor", x->loopHitches.size(), x->longestStallMs, x->elsewhereMs,
                    x->medianPingMs, x->pings, x->reloads, x->heardS, x->detail.c_str(), x->elsewhere.c_str());
    }
    return f;
}

} // namespace bench
