#include <unistd.h>

#include <cstdio>
#include <stdexcept>

#include "bench.h"

namespace bench {

void Run::day(RunResult &r, bool withMemory)
{
    // Without a device the game says so before its start picture; silence would mean it found one.
    if (m_audio == Audio::NoDevice && m_subject.isGame && m_messages == 0)
        throw std::runtime_error("the game opened a sound device, so this machine has one: pass "
                                 "--no-device-driver none (a driver name that no SDL has)");
    sleepUntil(m_dayMs + m_opt.warmupS * 1e3);
    const auto a = alive(sample(m_child.pid));
    sleepUntil(a.atMs + m_opt.cpuS * 1e3);
    const auto b = alive(sample(m_child.pid));
    const double s = (b.atMs - a.atMs) / 1e3;
    r.cpuPercent = double(b.cpuTicks - a.cpuTicks) / double(sysconf(_SC_CLK_TCK)) / s * 100;
    r.soundCpuPercent = double(b.soundTicks - a.soundTicks) / double(sysconf(_SC_CLK_TCK)) / s * 100;
    r.wakeupsPerS = double(b.mainSwitches - a.mainSwitches) / s;
    if (withMemory) {
        sleepUntil(m_dayMs + m_opt.memoryS * 1e3);
        const long long kb = peakKb(m_child.pid);
        const std::string status = readText("/proc/" + std::to_string(m_child.pid) + "/status");
        alive(sample(m_child.pid));
        r.peakMiB = double(kb) / 1024;
        r.anonMiB = double(procField(status, "RssAnon")) / 1024;
        r.fileMiB = double(procField(status, "RssFile") + procField(status, "RssShmem")) / 1024;
    }
}

DayFigures dayPhase(Bench &b)
{
    DayFigures f;
    const Options &opt = b.opt;
    const Picture &picture = b.picture;
    const fs::path &logs = b.logs;
    const Subject &gameS = b.gameS;
    const Subject &anchorS = b.anchorS;
    const Subject &drawS = b.drawS;
    auto report = [&b](const char *what, int i, const RunResult &r) { b.report(what, i, r); };
    Figures &cpuGame = f.cpuGame;
    Figures &cpuAnchor = f.cpuAnchor;
    Figures &cpuGameQuiet = f.cpuGameQuiet;
    Figures &cpuAnchorQuiet = f.cpuAnchorQuiet;
    Figures &wakeGame = f.wakeGame;
    Figures &wakeAnchor = f.wakeAnchor;
    Figures &memGame = f.memGame;
    Figures &memAnchor = f.memAnchor;
    Figures &cpuRatio = f.cpuRatio;
    Figures &memRatio = f.memRatio;
    Figures &cpuQuietRatio = f.cpuQuietRatio;
    Figures &anonGame = f.anonGame;
    Figures &anonAnchor = f.anonAnchor;
    Figures &fileGame = f.fileGame;
    Figures &fileAnchor = f.fileAnchor;
    Figures &soundGame = f.soundGame;
    Figures &soundAnchor = f.soundAnchor;
    Figures &soundRatio = f.soundRatio;
    Figures &restGame = f.restGame;
    Figures &restAnchor = f.restAnchor;
    // 2–4. A day with music and one without a sound device, game and anchor side by side, each
    //      on its own X server.
    std::printf("a day: %d runs; CPU and wake-ups over %.0f s from %.0f s after the start picture closed, "
                "peak memory at %.0f s\n",
                opt.runs, opt.cpuS, opt.warmupS, opt.memoryS);
    for (int i = 0; opt.doDay && i < opt.runs; ++i) {
        RunResult g, a, gq, aq, bare;
        auto dayRun = [&](const Subject &s, Audio audio, RunResult &out, const std::string &tag, bool memory) {
            return [&opt, &picture, &logs, sp = &s, op = &out, audio, tag, memory] {
                *op = guarded([&](RunResult &r) {
                    Run run(opt, *sp, audio, logs, tag);
                    run.start(picture);
                    run.beginDay();
                    run.day(r, memory);
                });
            };
        };
        const std::string n = std::to_string(i + 1);
        together({dayRun(gameS, Audio::Music, g, "day-game-" + n, true),
                  dayRun(drawS, Audio::Music, a, "day-anchor-" + n, false),
                  dayRun(anchorS, Audio::Music, bare, "day-bare-anchor-" + n, true),
                  dayRun(gameS, Audio::NoDevice, gq, "quiet-game-" + n, false),
                  dayRun(drawS, Audio::NoDevice, aq, "quiet-anchor-" + n, false)});
        report("day (game)", i + 1, g);
        report("day (drawing anchor)", i + 1, a);
        report("day (bare anchor)", i + 1, bare);
        report("day without a sound device (game)", i + 1, gq);
        report("day without a sound device (anchor)", i + 1, aq);
        cpuGame.add(g.cpuPercent), cpuAnchor.add(a.cpuPercent);
        addRatio(cpuRatio, g.cpuPercent, a.cpuPercent);
        soundGame.add(g.soundCpuPercent), soundAnchor.add(a.soundCpuPercent);
        addRatio(soundRatio, g.soundCpuPercent, a.soundCpuPercent);
        restGame.add(g.cpuPercent - g.soundCpuPercent), restAnchor.add(a.cpuPercent - a.soundCpuPercent);
        addRatio(memRatio, g.peakMiB, bare.peakMiB);
        addRatio(cpuQuietRatio, gq.cpuPercent, aq.cpuPercent);
        cpuGameQuiet.add(gq.cpuPercent), cpuAnchorQuiet.add(aq.cpuPercent);
        wakeGame.add(g.wakeupsPerS), wakeAnchor.add(a.wakeupsPerS);
        memGame.add(g.peakMiB), memAnchor.add(bare.peakMiB);
        anonGame.add(g.anonMiB), anonAnchor.add(bare.anonMiB), fileGame.add(g.fileMiB), fileAnchor.add(bare.fileMiB);
        if (opt.verbose)
            std::printf(
                "  run %d: cpu %.2f / %.2f %%, quiet %.2f / %.2f %%, wake-ups %.1f / %.1f /s, peak %.1f / %.1f MiB\n",
                i + 1, g.cpuPercent, a.cpuPercent, gq.cpuPercent, aq.cpuPercent, g.wakeupsPerS, a.wakeupsPerS,
                g.peakMiB, bare.peakMiB);
    }
    return f;
}

} // namespace bench
