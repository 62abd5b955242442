#include <cstdio>

#include "bench.h"

namespace bench {

StartFigures startPhase(Bench &b)
{
    StartFigures f;
    const Options &opt = b.opt;
    // One program at a time, game and anchor alternating, after one unmeasured start of each (the page
    // cache then holds both programs and their files, as for a player's second start); then the same
    // on the other soundfont.
    std::printf("start-up: %d runs of each, one at a time, on %s%s\n", opt.runs, opt.soundFont.c_str(),
                opt.otherSoundFont.empty() ? "" : (", then on " + opt.otherSoundFont).c_str());
    for (const bool onOther : {false, true}) {
        if (onOther && opt.otherSoundFont.empty())
            break;
        Figures &game = onOther ? f.otherGame : f.startGame, &anchor = onOther ? f.otherAnchor : f.startAnchor;
        Figures &ratio = onOther ? f.otherRatio : f.startRatio;
        for (int i = -1; opt.doStart && i < opt.runs; ++i) {
            double pair[2] = {NAN, NAN};
            for (const Subject *s : {&b.gameS, &b.anchorS}) {
                const std::string tag =
                    std::string(onOther ? "start-other-" : "start-") + s->label + "-" + std::to_string(i + 1);
                const RunResult r = guarded([&](RunResult &r) {
                    Run run(opt, *s, Audio::Music, b.logs, tag);
                    if (onOther)
                        run.useSoundFont(opt.otherSoundFont);
                    run.start(b.picture);
                    r.startupMs = run.startupMs();
                    r.pollPeriodMs = run.pollPeriodMs();
                });
                if (i < 0)
                    continue;
                b.report(tag.c_str(), i + 1, r);
                (s->isGame ? game : anchor).add(r.startupMs);
                pair[s->isGame ? 0 : 1] = r.startupMs;
                if (opt.verbose)
                    std::printf("  %s: %.1f ms (the screen looked at every %.2f ms)\n", tag.c_str(), r.startupMs,
                                r.pollPeriodMs);
            }
            if (i >= 0)
                addRatio(ratio, pair[0], pair[1]);
        }
    }
    return f;
}

} // namespace bench
