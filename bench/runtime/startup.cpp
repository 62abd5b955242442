#include <cstdio>

#include "bench.h"

namespace bench {

StartFigures startPhase(Bench &b)
{
    StartFigures f;
    const Options &opt = b.opt;
    const Picture &picture = b.picture;
    const fs::path &logs = b.logs;
    const Subject &gameS = b.gameS;
    const Subject &anchorS = b.anchorS;
    auto report = [&b](const char *what, int i, const RunResult &r) { b.report(what, i, r); };
    Figures &startGame = f.startGame;
    Figures &startAnchor = f.startAnchor;
    Figures &startRatio = f.startRatio;
    // 1. Start-up: one program at a time, game and anchor alternating, after one unmeasured start of
    //    each (the page cache then holds both programs and their files, as for a player's second start).
    std::printf("start-up: %d runs of each, one at a time\n", opt.runs);
    for (int i = -1; opt.doStart && i < opt.runs; ++i) {
        double pair[2] = {NAN, NAN};
        for (const Subject *s : {&gameS, &anchorS}) {
            const std::string tag = "start-" + s->label + "-" + std::to_string(i + 1);
            const RunResult r = guarded([&](RunResult &r) {
                Run run(opt, *s, Audio::Music, logs, tag);
                run.start(picture);
                r.startupMs = run.startupMs();
                r.pollPeriodMs = run.pollPeriodMs();
            });
            if (i < 0)
                continue;
            report(tag.c_str(), i + 1, r);
            (s->isGame ? startGame : startAnchor).add(r.startupMs);
            pair[s->isGame ? 0 : 1] = r.startupMs;
            if (opt.verbose)
                std::printf("  %s: %.1f ms (the screen looked at every %.2f ms)\n", tag.c_str(), r.startupMs,
                            r.pollPeriodMs);
        }
        if (i >= 0)
            addRatio(startRatio, pair[0], pair[1]);
    }
    return f;
}

} // namespace bench
