// The benchmark's phases: each runs its programs and keeps its figures for the table.
#pragma once

#include <string>
#include <vector>

#include "options.h"
#include "picture.h"
#include "run.h"
#include "table.h"

namespace bench {

// The work of one benchmark: a fresh copy of the game's folder, and a second one whose MUSA.MID is a
// short piece, so the music loops many times inside one day; the programs measured; the failures.
struct Bench {
    explicit Bench(const Options &o)
        : opt(o)
    {}
    const Options &opt;
    std::string work;
    fs::path game, shortGame, logs;
    Picture picture;
    Subject gameS, anchorS, drawS, gameShort, anchorShort;
    int failures = 0;

    // Makes the work folder; false (said on stderr) when the game's folder is not there.
    bool prepare();
    // Counts and says a failed run.
    void report(const char *what, int i, const RunResult &r);
};

// The regular files of a folder, the best-ten list left behind.
void copyFolder(const fs::path &from, const fs::path &to);

struct StartFigures {
    Figures startGame, startAnchor, startRatio;
    Figures otherGame, otherAnchor, otherRatio; // both on the other soundfont
};

struct DayFigures {
    // with music: CPU (drawing anchor), memory (bare anchor), wake-ups
    Figures cpuGame, cpuAnchor, cpuRatio, soundGame, soundAnchor, soundRatio, restGame, restAnchor;
    Figures madeGame, madeAnchor, madeRatio, anonGame, anonAnchor, fileGame, fileAnchor, peakGame, peakAnchor;
    Figures wakeGame, wakeAnchor, wakeCovered;
    // without a sound device (drawing anchor)
    Figures cpuGameQuiet, cpuAnchorQuiet, cpuQuietRatio, madeGameQuiet, madeAnchorQuiet, madeQuietOver;
    // the game on the other soundfont, against the game on the benchmark's own
    Figures cpuOther, soundOther, madeOther, peakOther, cpuOtherRatio, soundOtherRatio, madeOtherRatio;
};

struct LoopTally {
    int loops = 0, over = 0, reloads = 0;
    std::vector<double> all;
    void add(const RunResult &r, double overMs)
    {
        loops += int(r.loopHitches.size());
        reloads += r.reloads;
        for (double h : r.loopHitches) {
            over += h > overMs;
            all.push_back(h);
        }
    }
};

struct LoopFigures {
    Figures hitchGame, hitchAnchor, elseGame, elseAnchor;
    LoopTally tallyGame, tallyAnchor;
};

struct ResponseFigures {
    std::vector<StrokeResult> clicks, presses;
    std::string responseNote;
    bool keysMissing = false;
};

struct BusyFigures {
    Figures busyDay, busyBeat, busyUnder;
    std::string busyNote;
    double worstBeat = 0, worstDayOff = 0;
    int totalUnder = 0;
};

// 1. Start-up: one program at a time, game and anchor alternating (startup.cpp).
StartFigures startPhase(Bench &b);
// 2–4. A day with music and one without a sound device, game and anchors side by side (day.cpp).
DayFigures dayPhase(Bench &b);
// 5. The music loop: a short MUSA.MID, the UI thread probed every millisecond (loop.cpp).
LoopFigures loopPhase(Bench &b);
// 6. Response: strokes on trees by real X input (response.cpp).
ResponseFigures responsePhase(Bench &b);
// 7. The busy machine (busy.cpp).
BusyFigures busyPhase(Bench &b);

// The table and the notes under it (report.cpp).
void printReport(const Bench &b, const StartFigures &start, const DayFigures &day, const LoopFigures &loop,
                 const ResponseFigures &response, const BusyFigures &busy);

} // namespace bench
