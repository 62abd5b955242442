/*
 * Measures a day's CPU use, wake-ups and memory, for the game and for the anchors it is compared
 * with. For each repetition dayPhase builds one job per variant, runs them together, and then adds
 * the results to the figures. Each job starts a Run, begins the day and hands over to Run::day,
 * which samples the process at fixed times after m_dayMs; beginDay therefore has to come before
 * day.
 */
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

#include "bench.h"

namespace bench {

// Takes two samples of the running process and turns their differences into rates; the counters'
// absolute values, which include the start-up, drop out. With withMemory it stays on until memoryS
// for the memory figures.
void Run::day(RunResult &r, bool withMemory)
{
    // Without a device the game says so before its start picture; silence would mean it found one.
    if (m_audio == Audio::NoDevice && m_subject.isGame && m_messages == 0)
        throw std::runtime_error("the game opened a sound device, so this machine has one: pass "
                                 "--no-device-driver none (a driver name that no SDL has)");
    sleepUntil(m_dayMs + m_opt.warmupS * 1e3);
    const auto a = alive(sample(m_child.pid));
    // Counted from the first sample's own time, so a late first sample does not shorten the
    // window.
    sleepUntil(a.atMs + m_opt.cpuS * 1e3);
    const auto b = alive(sample(m_child.pid));
    // The rates divide by the time that really passed between the samples, not by cpuS. For
    // example, 0.5e9 ns of running over 10 s is 5 %.
    const double s = (b.atMs - a.atMs) / 1e3;
    // The scheduler's own nanoseconds, not the 10 ms ticks of utime and stime.
    r.cpuPercent = double(b.runNs - a.runNs) / 1e9 / s * 100;
    r.soundCpuPercent = double(b.soundNs - a.soundNs) / 1e9 / s * 100;
    r.wakeupsPerS = double(b.mainSwitches - a.mainSwitches) / s;
    // Anonymous and shared memory together, without file-backed pages. The fields are in kB, hence
    // the division by 1024.
    const auto made = [this] {
        const std::string status = readText("/proc/" + std::to_string(m_child.pid) + "/status");
        return double(procField(status, "RssAnon") + procField(status, "RssShmem")) / 1024;
    };
    r.madeEndMiB = made();
    if (withMemory) {
        // Counted from the day's start like the warm-up; if that moment has already passed,
        // sleepUntil returns at once.
        sleepUntil(m_dayMs + m_opt.memoryS * 1e3);
        const long long kb = peakKb(m_child.pid);
        const std::string status = readText("/proc/" + std::to_string(m_child.pid) + "/status");
        // The sample itself is thrown away: the call is here for alive's check, made after the
        // reads because a process that had ended would leave procField returning -1.
        alive(sample(m_child.pid));
        r.peakMiB = double(kb) / 1024;
        r.madeMiB = double(procField(status, "RssAnon") + procField(status, "RssShmem")) / 1024;
        r.anonMiB = double(procField(status, "RssAnon")) / 1024;
        r.fileMiB = double(procField(status, "RssFile")) / 1024;
    }
}

DayFigures dayPhase(Bench &b)
{
    DayFigures f;
    const Options &opt = b.opt;
    // Without a second soundfont its job, its report and its figures are all left out.
    const bool other = !opt.otherSoundFont.empty();
    std::printf("a day: %d runs; CPU and wake-ups over %.0f s from %.0f s after the start picture closed, "
                "memory at %.0f s%s\n",
                opt.runs, opt.cpuS, opt.warmupS, opt.memoryS,
                other ? ("; the game also on " + opt.otherSoundFont).c_str() : "");
    for (int i = 0; opt.doDay && i < opt.runs; ++i) {
        // Fresh results for each repetition. The jobs write into them through pointers, so they
        // must outlive the call to together.
        RunResult g, a, gq, aq, bare, covered, otherFont;
        struct Way {
            bool memory = false, cover = false;
            std::string soundFont; // empty: the options' own
        };
        // Returns a job to be run later. The subject and the result are captured by address
        // because they outlive the job, while tag and way are copied because they are this
        // lambda's own parameters and are gone by then.
        auto dayRun = [&](const Subject &s, Audio audio, RunResult &out, const std::string &tag, Way way) {
            return [&b, sp = &s, op = &out, audio, tag, way] {
                *op = guarded([&](RunResult &r) {
                    Run run(b.opt, *sp, audio, b.logs, tag);
                    if (!way.soundFont.empty())
                        run.useSoundFont(way.soundFont);
                    run.start(b.picture);
                    run.beginDay();
                    // The window is covered before the first sample, so the whole measured span
                    // counts as covered.
                    if (way.cover)
                        run.cover();
                    run.day(r, way.memory);
                });
            };
        };
        const std::string n = std::to_string(i + 1);
        // Wake-ups and CPU are taken from the drawing anchor and memory from the bare one, so only
        // the bare anchor's job asks for memory.
        std::vector<std::function<void()>> jobs{
            dayRun(b.gameS, Audio::Music, g, "day-game-" + n, {true, false, {}}),
            dayRun(b.drawS, Audio::Music, a, "day-anchor-" + n, {}),
            dayRun(b.anchorS, Audio::Music, bare, "day-bare-anchor-" + n, {true, false, {}}),
            dayRun(b.gameS, Audio::NoDevice, gq, "quiet-game-" + n, {}),
            dayRun(b.drawS, Audio::NoDevice, aq, "quiet-anchor-" + n, {}),
            dayRun(b.gameS, Audio::Music, covered, "covered-game-" + n, {false, true, {}})};
        if (other)
            jobs.push_back(
                dayRun(b.gameS, Audio::Music, otherFont, "other-font-game-" + n, {true, false, opt.otherSoundFont}));
        // The results are read straight after this, so every job must have finished when it
        // returns.
        together(std::move(jobs));
        b.report("day (game)", i + 1, g);
        b.report("day (drawing anchor)", i + 1, a);
        b.report("day (bare anchor)", i + 1, bare);
        b.report("day without a sound device (game)", i + 1, gq);
        b.report("day without a sound device (anchor)", i + 1, aq);
        b.report("day covered (game)", i + 1, covered);
        if (other)
            b.report("day on the other soundfont (game)", i + 1, otherFont);
        f.cpuGame.add(g.cpuPercent), f.cpuAnchor.add(a.cpuPercent);
        addRatio(f.cpuRatio, g.cpuPercent, a.cpuPercent);
        f.soundGame.add(g.soundCpuPercent), f.soundAnchor.add(a.soundCpuPercent);
        addRatio(f.soundRatio, g.soundCpuPercent, a.soundCpuPercent);
        // What is left of the CPU time once the sound's share is taken off.
        f.restGame.add(g.cpuPercent - g.soundCpuPercent), f.restAnchor.add(a.cpuPercent - a.soundCpuPercent);
        f.madeGame.add(g.madeMiB), f.madeAnchor.add(bare.madeMiB);
        addRatio(f.madeRatio, g.madeMiB, bare.madeMiB);
        f.anonGame.add(g.anonMiB), f.anonAnchor.add(bare.anonMiB), f.fileGame.add(g.fileMiB),
            f.fileAnchor.add(bare.fileMiB);
        f.peakGame.add(g.peakMiB), f.peakAnchor.add(bare.peakMiB);
        f.wakeGame.add(g.wakeupsPerS), f.wakeAnchor.add(a.wakeupsPerS), f.wakeCovered.add(covered.wakeupsPerS);
        f.cpuGameQuiet.add(gq.cpuPercent), f.cpuAnchorQuiet.add(aq.cpuPercent);
        addRatio(f.cpuQuietRatio, gq.cpuPercent, aq.cpuPercent);
        f.madeGameQuiet.add(gq.madeEndMiB), f.madeAnchorQuiet.add(aq.madeEndMiB);
        // A difference needs both sides, so a repetition in which either quiet run failed adds
        // nothing here.
        if (gq.ok && aq.ok)
            f.madeQuietOver.add(gq.madeEndMiB - aq.madeEndMiB);
        if (other) {
            f.cpuOther.add(otherFont.cpuPercent), f.soundOther.add(otherFont.soundCpuPercent);
            f.madeOther.add(otherFont.madeMiB), f.peakOther.add(otherFont.peakMiB);
            // Compared with the game's run on the usual soundfont from this same repetition, so
            // both had the same load beside them; 1 would mean that the font makes no difference.
            addRatio(f.cpuOtherRatio, otherFont.cpuPercent, g.cpuPercent);
            addRatio(f.soundOtherRatio, otherFont.soundCpuPercent, g.soundCpuPercent);
            addRatio(f.madeOtherRatio, otherFont.madeMiB, g.madeMiB);
        }
        if (opt.verbose)
            std::printf("  run %d: cpu %.2f / %.2f %%, quiet %.2f / %.2f %%, wake-ups %.1f / %.1f /s (covered %.1f), "
                        "made %.1f / %.1f MiB, peak %.1f / %.1f MiB, quiet made %.1f / %.1f MiB\n",
                        i + 1, g.cpuPercent, a.cpuPercent, gq.cpuPercent, aq.cpuPercent, g.wakeupsPerS, a.wakeupsPerS,
                        covered.wakeupsPerS, g.madeMiB, bare.madeMiB, g.peakMiB, bare.peakMiB, gq.madeEndMiB,
                        aq.madeEndMiB);
    }
    return f;
}

} // namespace bench
