/*
 * Turns the figures gathered by the benchmark's phases into the printed report: a five-column
 * table, then notes on how the figures were taken. Nothing is measured here; the phases' results
 * come in by const reference and are only read. Table rows are printed whether or not their phase
 * ran, so unmeasured figures need wording of their own, while several notes depend on the options
 * that switch phases on. Two local lambdas handle the strokes: one reduces them to median and
 * percentile rows, the other lists the slowest one by one after the notes.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "bench.h"

namespace bench {

void printReport(const Bench &b, const StartFigures &start, const DayFigures &day, const LoopFigures &loop,
                 const ResponseFigures &response, const BusyFigures &busy)
{
    const Options &opt = b.opt;
    const StartFigures &st = start;
    const DayFigures &d = day;
    // These bindings go by position, not by name. Adding a member to one of the structs stops the
    // build until a name is added here, but swapping two members of the same type, such as the
    // game's and the anchor's figures, compiles and silently swaps the columns.
    const auto &[hitchGame, hitchAnchor, elseGame, elseAnchor, tallyGame, tallyAnchor] = loop;
    const auto &[clicks, presses, responseNote, keysMissing] = response;
    const auto &[busyDay, busyBeat, busyUnder, busyNote, worstBeat, worstDayOff, totalUnder] = busy;
    const bool other = !opt.otherSoundFont.empty();
    const std::string otherName = fs::path(opt.otherSoundFont).filename().string();
    // The joined string is a temporary; its c_str() stays valid because the temporary lives until
    // the printf call has finished. Storing that pointer in a variable first would leave it
    // dangling.
    std::printf("\nsoundfont of the game and of every anchor: %s%s\n\n", opt.soundFont.c_str(),
                other ? (" (and " + opt.otherSoundFont + " where the row says so)").c_str() : "");
    printRow({"figure", "game", "anchor", "ratio", "goal"});
    printRow({"---", "---", "---", "---", "---"});
    // Cells follow the header's order: label, game, anchor, ratio, goal. The goal's wording and
    // its numeric limit are separate arguments, so a changed limit has to be changed in both.
    printRow({"exec → start picture mapped and painted (bare anchor)", st.startGame.text("%.0f", " ms"),
              st.startAnchor.text("%.0f", " ms"), st.startRatio.text("%.2f", " ×"),
              goal("≤ 1.0 ×", st.startRatio, 1.0)});
    if (other)
        printRow({"· the same, both on " + otherName, st.otherGame.text("%.0f", " ms"),
                  st.otherAnchor.text("%.0f", " ms"), st.otherRatio.text("%.2f", " ×"),
                  goal("≤ 1.05 ×", st.otherRatio, 1.05)});
    printRow({"memory made (anonymous + shared) a minute into a day (bare anchor)", d.madeGame.text("%.1f", " MiB"),
              d.madeAnchor.text("%.1f", " MiB"), d.madeRatio.text("%.2f", " ×"), goal("≤ 1.1 ×", d.madeRatio, 1.1)});
    printRow({"· of it anonymous", d.anonGame.text("%.1f", " MiB"), d.anonAnchor.text("%.1f", " MiB"), "—", "—"});
    printRow({"· beside it: mapped from files (code, fonts)", d.fileGame.text("%.1f", " MiB"),
              d.fileAnchor.text("%.1f", " MiB"), "—", "—"});
    printRow({"· beside it: peak resident (VmHWM)", d.peakGame.text("%.1f", " MiB"), d.peakAnchor.text("%.1f", " MiB"),
              "—", "—"});
    // The fourth cell holds a signed difference in MiB here, not a ratio, so the limit of 8 is in
    // MiB as well.
    printRow({"memory made without a sound device (drawing anchor)", d.madeGameQuiet.text("%.1f", " MiB"),
              d.madeAnchorQuiet.text("%.1f", " MiB"), d.madeQuietOver.text("%+.1f", " MiB"),
              goal("≤ anchor + 8 MiB", d.madeQuietOver, 8)});
    printRow({"whole-process CPU in a day, with music (drawing anchor)", d.cpuGame.text("%.2f", " %"),
              d.cpuAnchor.text("%.2f", " %"), d.cpuRatio.text("%.2f", " ×"), goal("≤ 1.0 ×", d.cpuRatio, 1.0)});
    printRow({"· of it, the sound thread (the music)", d.soundGame.text("%.2f", " %"), d.soundAnchor.text("%.2f", " %"),
              d.soundRatio.text("%.2f", " ×"), "—"});
    printRow(
        {"· of it, all the other threads", d.restGame.text("%.2f", " %"), d.restAnchor.text("%.2f", " %"), "—", "—"});
    printRow({"the same without music (no audio device)", d.cpuGameQuiet.text("%.2f", " %"),
              d.cpuAnchorQuiet.text("%.2f", " %"), d.cpuQuietRatio.text("%.2f", " ×"),
              goal("≤ 0.9 ×", d.cpuQuietRatio, 0.9)});
    // Not a goal: the figures that decide which soundfont the game tries first. Within 1.1 × of the
    // packaged one on both, the system's default would come first.
    auto order = [](const Figures &ratio) -> std::string {
        // Tested before mid() is asked for, so a ratio without runs gets its own words instead of
        // a verdict.
        if (ratio.values.empty())
            return "(not measured)";
        // The bound is inclusive: 1.08 reads as \"may come first\", 1.13 as \"the packaged
        // first\". CPU and memory are judged in separate rows and not combined here, so the reader
        // has to check that both are within the bound.
        return ratio.mid() <= 1.1 ? "within 1.1 ×: may come first" : "over 1.1 ×: the packaged first";
    };
    if (other) {
        // The second soundfont is compared with the game's own run, not with an anchor, hence the
        // dash in the anchor column.
        printRow({"the game on " + otherName + ": CPU in a day (over the game's own)", d.cpuOther.text("%.2f", " %"),
                  "—", d.cpuOtherRatio.text("%.2f", " ×"), order(d.cpuOtherRatio)});
        printRow({"· of it, the sound thread", d.soundOther.text("%.2f", " %"), "—",
                  d.soundOtherRatio.text("%.2f", " ×"), "—"});
        printRow({"· memory made a minute into a day", d.madeOther.text("%.1f", " MiB"), "—",
                  d.madeOtherRatio.text("%.2f", " ×"), order(d.madeOtherRatio)});
        printRow({"· peak resident (VmHWM)", d.peakOther.text("%.1f", " MiB"), "—", "—", "—"});
    }
    // The limit lies slightly above the printed 13.3: a rate of 13.33 is shown as 13.3 and is
    // still under 13.34.
    printRow({"main-thread wake-ups per second in a day, on screen", d.wakeGame.text("%.1f", ""),
              d.wakeAnchor.text("%.1f", ""), "—", goal("≤ 13.3 (the rules' floor)", d.wakeGame, 13.34)});
    printRow({"· the same with the window covered", d.wakeCovered.text("%.1f", ""), "—", "—",
              goal("≤ 3", d.wakeCovered, 3)});
    printRow({"hitch on the UI thread when MUSA.MID loops", hitchGame.text("%.1f", " ms"),
              hitchAnchor.text("%.1f", " ms"), "—", goal("none over 5 ms", hitchGame, 5)});
    // Gives two rows, median and 99th percentile, on either path, so the table keeps its shape
    // without data. The strokes of all runs are pooled into one vector by responsePhase, so these
    // are statistics over single strokes, not medians of runs as in other rows.
    auto strokeRows = [&](const char *what, const std::vector<StrokeResult> &v, bool pending) {
        std::vector<double> ms;
        for (const StrokeResult &s : v)
            ms.push_back(s.ms);
        char a[64], b[64];
        // Must return before the statistics below: max_element on an empty vector gives end(),
        // which may not be dereferenced. The pending flag outranks the data, so strokes from
        // earlier key runs stay out of the table once a later run has found no tree.
        if (pending || ms.empty()) {
            printRow({std::string(what) + ": median", pending ? "pending (no keyboard cursor)" : "—", "—", "—",
                      "≤ 4 ms (not measured)"});
            printRow({std::string(what) + ": 99th percentile", "—", "—", "—", "≤ 16 ms (not measured)"});
            return;
        }
        const double med = median(ms), p99 = percentile(ms, 99);
        std::snprintf(a, sizeof a, "%.2f ms (%zu strokes)", med, ms.size());
        std::snprintf(b, sizeof b, "%.2f ms (max %.1f)", p99, *std::max_element(ms.begin(), ms.end()));
        // Under 200 strokes neither row gets a verdict, since a 99th percentile would then rest on
        // fewer than about two strokes. With 150 strokes and a median of 3 ms the row says \"too
        // few\", not \"met\".
        const bool enough = int(ms.size()) >= 200;
        // The verdict uses the unrounded median: 4.004 ms is shown as 4.00 ms and yet is NOT MET.
        printRow({std::string(what) + ": median", a, "—", "—",
                  std::string("≤ 4 ms")
                      + (!enough        ? " too few"
                             : med <= 4 ? " met"
                                        : " NOT MET")});
        // The maximum in the cell is for information only; a percentile of 15 ms with a maximum of
        // 40 ms still meets the goal.
        printRow({std::string(what) + ": 99th percentile", b, "—", "—",
                  std::string("≤ 16 ms")
                      + (!enough         ? " too few"
                             : p99 <= 16 ? " met"
                                         : " NOT MET")});
    };
    // Clicks are never pending: responsePhase sets keysMissing only in the runs by keys.
    strokeRows("click on a tree → gauge and tree repainted", clicks, false);
    strokeRows("key press → gauge and tree repainted", presses, keysMissing);
    {
        char a[64];
        // One test serves the three rows below. The plain numbers can't show by themselves that
        // nothing ran: a total of 0 underruns would read as a goal met.
        const bool measured = !busyDay.values.empty();
        std::snprintf(a, sizeof a, "within %.2f %%", worstDayOff * 100);
        // The verdict comes from the worst day, not from the figure in the cell. worstDayOff is a
        // fraction, so 0.01 is the 1 % of the text, or 0.305 s on 30.5 s.
        printRow({"busy machine: length of a day", busyDay.text("%.3f", " s"), "—", "—",
                  std::string("30.5 s ± 1 %")
                      + (!measured                 ? " (not measured)"
                             : worstDayOff <= 0.01 ? " met"
                                                   : " NOT MET")});
        printRow({"busy machine: latest clock beat", busyBeat.text("%.1f", " ms"), "—", "—",
                  std::string("≤ 50 ms")
                      + (!measured             ? " (not measured)"
                             : worstBeat <= 50 ? " met"
                                               : " NOT MET")});
        // Judged on the total over the runs: a median of 0 with a single underrun in one run is
        // still NOT MET.
        printRow({"busy machine: music underruns in a day", busyUnder.text("%.0f", ""), "—", "—",
                  std::string("none")
                      + (!measured             ? " (not measured)"
                             : totalUnder == 0 ? " met"
                                               : " NOT MET")});
    }
    std::printf("\n");
    // Because ratios are taken pair by pair, the ratio cell need not equal game cell over anchor
    // cell. Games of 100, 120 and 90 against anchors of 80, 110 and 120 give 1.25, 1.09 and 0.75,
    // so 1.09 is printed, though the medians 100 and 110 would give 0.91.
    std::printf("- each figure: the median of the runs (lowest–highest); a ratio is the median of the game over "
                "the anchor in each pair of runs made side by side.\n");
    std::printf("- start-up: fork → the first frame on the X screen whose rows match ALKU.BMP; the game and the "
                "anchor alternate, one at a time.\n");
    std::printf(
        "- memory made: RssAnon + RssShmem of /proc/PID/status %.0f s after the start picture closed (the game's "
        "night falls at 30.5 s), the pages the process made itself; beside it the pages mapped from files "
        "(RssFile), shared with every other program that maps the same libraries, and the peak (VmHWM). "
        "Without a device: at the end of the CPU window.\n",
        opt.memoryS);
    // The choice of text mirrors Run::start, which sets SDL_AUDIODRIVER for a run without music
    // only when noDeviceDriver is given. Change the two together.
    std::printf("- CPU: the scheduler's run time in nanoseconds (/proc/PID/task/*/schedstat) of the whole process over "
                "%.0f s. With music: SDL_AUDIODRIVER=disk into "
                "/dev/null (the real mixer path, in real time). No audio device: %s\n",
                opt.cpuS,
                opt.noDeviceDriver.empty()
                    ? "SDL_AUDIODRIVER unset, as for a player: SDL tries its drivers and, with no sound card here, "
                      "every open fails (the game said so before its start picture). SDL's dummy driver would "
                      "still synthesise the music in real time."
                    : ("SDL_AUDIODRIVER=" + opt.noDeviceDriver + " (as given).").c_str());
    std::printf("- the sound thread: SDL's audio threads (SDLAudio…), where FluidSynth renders the music in both "
                "programs; the other threads are the rest of the whole-process figure: the window, the clocks and "
                "the sprites in the game.\n");
    std::printf("- wake-ups: voluntary+involuntary context switches of the main thread over the same %.0f s, the game "
                "with KAATOLA_SEED=%d; the rules' floor is 10 a second with no animal shown (the day, upkeep and the "
                "smoke on the tenths), 13.3 with one. Covered: a window over the whole screen from the start of the "
                "day.\n",
                opt.cpuS, opt.seed);
    std::printf("- hitch: MUSA.MID replaced by a %.1f s piece (one chord, then silence) in a copy of the folder. "
                "The UI thread gets a _NET_WM_PING every %.1f ms for %.0f s; Qt answers it on that thread. A loop is "
                "an onset heard in the mixer's output (disk driver into a FIFO); its hitch is the longest answer "
                "from 300 ms before to 100 ms after it. The figure is each run's worst loop.\n",
                opt.shortMidiS, opt.pingIntervalMs, opt.hitchS);
    // These counts use opt.stallMs as their threshold, while the table row is held to 5 ms, so the
    // two need not agree.
    if (opt.doLoop)
        std::printf("  loops heard: game %d (%d over %.0f ms, median %.1f ms; soundfont read again %d times), "
                    "anchor %d (%d over %.0f ms, median %.1f ms).\n",
                    tallyGame.loops, tallyGame.over, opt.stallMs, median(tallyGame.all), tallyGame.reloads,
                    tallyAnchor.loops, tallyAnchor.over, opt.stallMs, median(tallyAnchor.all));
    // Serves as a yardstick: a hitch no longer than these waits can't be told from the machine's
    // own noise.
    if (opt.doLoop)
        std::printf("  the longest wait away from the loops (the machine's own noise): game %s, anchor %s.\n",
                    elseGame.text("%.1f", " ms").c_str(), elseAnchor.text("%.1f", " ms").c_str());
    std::printf(
        "- the anchors: start-up and memory against the bare anchor (its start picture and the music, "
        "nothing else); CPU against the drawing anchor (runtime_anchor --draw): the same start picture, then "
        "a window of the game's client size with BACK.BMP where the game has it, updating only the changed "
        "rectangle: an 80 x 30 four-frame strip and a 31 x 32 sprite every 100 ms, a pie clock every "
        "500 ms, two gauges every second, MUSA.MID through SDL2_mixer and FluidSynth with the same soundfont.\n");
    // Explains the tail of the distribution: strokes at or above the 99th percentile, ties
    // included, slowest first, with where their time went.
    auto slowest = [&](const char *what, const std::vector<StrokeResult> &v) {
        if (v.empty())
            return;
        std::vector<double> ms;
        for (const StrokeResult &x : v)
            ms.push_back(x.ms);
        const double p99 = percentile(ms, 99);
        // Pointers into v spare copying the strokes, and sorting moves only the pointers. They
        // hold as long as v is not changed, which its const reference keeps to here.
        std::vector<const StrokeResult *> slow;
        for (const StrokeResult &x : v)
            if (x.ms >= p99)
                slow.push_back(&x);
        std::sort(slow.begin(), slow.end(), [](auto *a, auto *b) { return a->ms > b->ms; });
        // Counts over the whole set of strokes, not just the slow ones listed below.
        int felled = 0;
        for (const StrokeResult &x : v)
            felled += x.felled;
        std::printf("  %s: %zu strokes (%d felled a tree); at or over the 99th percentile (%.2f ms):\n", what, v.size(),
                    felled, p99);
        // Time off the CPU is what remains: 12.0 ms less 5.0 run and 1.5 queued leaves 5.5. The
        // counters are read just outside the timed span, so run time can exceed the stroke, as 3.2
        // against 3.0, and the remainder is held at 0. A felled tree whose pixels were not seen to
        // change has NaN as its time and prints \"?\". The substr cuts rather than rounds:
        // 12.345678 becomes 12.34. otherLastMs is NaN without earlier rectangles, so it is printed
        // only when otherBefore is not zero.
        for (const StrokeResult *x : slow)
            std::printf(
                "    %.2f ms at %.2f s of the day: gauge %.2f ms%s; main thread ran %.2f ms, waited for a core "
                "%.2f ms, off the CPU %.2f ms; meanwhile the X server ran %.2f ms, the sound thread %.2f ms; "
                "%d other rectangles drawn first%s\n",
                x->ms, x->atMs / 1e3, x->gaugeMs,
                x->felled
                    ? (", tree " + (std::isnan(x->treeMs) ? std::string("?") : std::to_string(x->treeMs).substr(0, 5))
                       + " ms (felled)")
                          .c_str()
                    : "",
                x->runMs, x->queueMs, std::max(0.0, x->ms - x->runMs - x->queueMs), x->xRunMs, x->soundRunMs,
                x->otherBefore,
                x->otherBefore
                    ? (" (the last " + std::to_string(x->otherLastMs).substr(0, 5) + " ms after the input)").c_str()
                    : "");
    };
    if (opt.doResponse) {
        std::printf("- response: real X input by XTest (the pointer moved over a tree found on the screen: a place of "
                    "forest/placetable.h whose box differs from BACK.BMP, at a pixel no other place or sprite covers; "
                    "then button 1 pressed and released; keys: the arrow keys until the hit gauge shows, then Space), "
                    "timed from the flush of the input to the first X damage rectangle (XDamage, raw rectangles) that "
                    "meets the hit gauge; a stroke that fells the tree (the info box's picture is damaged) waits for "
                    "the tree's pixels too. The game plays its music and sounds (disk driver into /dev/null). "
                    "The main thread's run and run-queue time over the stroke are from its schedstat.\n");
        // Passed through \"%s\" so that a percent sign in the note isn't taken as a conversion.
        // Its lines already carry their indent and line end from responsePhase.
        std::printf("%s", responseNote.c_str());
        slowest("clicks", clicks);
        slowest("keys", presses);
    }
    if (opt.doBusy)
        std::printf(
            "- busy machine: the game, its X server, this driver and two spinning processes on %s (taskset); "
            "the music into a FIFO taken by a paced sound card (real-time thread, 1024 frames at 44.1 kHz, one "
            "buffer deep: a buffer not there whole when due is an underrun). Beats are the pie clock's damage where "
            "its pixels "
            "changed; the night (beat 61) is the clock set back at nightfall; the day's start is where its least late "
            "beat puts it, the length from there to the night; a beat's lateness is against that start. "
            "Goals on every run: the worst day and the latest beat.\n",
            busyNote.c_str());
}

} // namespace bench
