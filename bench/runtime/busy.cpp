#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "bench.h"

namespace bench {

namespace {

// Two processes that only spin, for the busy machine.
struct Spinners {
    std::vector<pid_t> pids;
    Spinners(int n, const cpu_set_t &cores)
    {
        for (int i = 0; i < n; ++i) {
            const pid_t pid = fork();
            if (pid == 0) {
                sched_setaffinity(0, sizeof cores, &cores);
                volatile unsigned long x = 0;
                while (true)
                    x = x + 1;
            }
            if (pid > 0)
                pids.push_back(pid);
        }
    }
    ~Spinners()
    {
        for (pid_t p : pids) {
            kill(p, SIGKILL);
            waitpid(p, nullptr, 0);
        }
    }
    Spinners(const Spinners &) = delete;
    Spinners &operator=(const Spinners &) = delete;
};

} // namespace

// A day on the busy machine: the day clock's beats as the pie's damage, the night as the forest's
// first closing frame, the music through the paced card.
void Run::busyDay(BusyResult &out)
{
    Display *d = m_x->display();
    std::optional<TopWindow> win;
    for (int i = 0; i < 200 && !win; ++i, sleepMs(10))
        win = gameWindow(d);
    if (!win)
        throw std::runtime_error("busy: no game window");
    const int oy = win->h - kClientH;
    const Rect clock = kDayClock.moved(0, oy);
    DamageWatch watch(m_x->name(), win->id);
    const Rect forestFrame{8, 8 + oy, 649, 489}; // Panel9, repainted whole at each step of the closing
    Picture pie = grab(watch.display(), win->id, clock);
    std::vector<double> beats;
    double night = NAN;
    const double until = m_dayMs + 40000;
    while (std::isnan(night) && nowMs() < until) {
        watch.pump(50, [&](const DamageWatch::Event &e) {
            if (e.r.intersects(clock)) {
                Picture now = grab(watch.display(), win->id, clock);
                // The window's first paint after the start picture is no beat; the day's first comes 500 ms in.
                if (now.rgb != pie.rgb && e.atMs - m_dayMs > 300)
                    beats.push_back(e.atMs);
                pie = std::move(now);
            }
            // The forest closing at night repaints its whole frame, a step at a time.
            if (e.atMs - m_dayMs > 20000 && e.r.x == forestFrame.x && e.r.y == forestFrame.y && e.r.w == forestFrame.w
                && e.r.h == forestFrame.h)
                night = e.atMs;
            // The night sets the clock back before the forest closes: that is beat 61.
            if (int(beats.size()) == kDayTicks)
                night = beats.back();
            return !std::isnan(night);
        });
        if (!m_child.alive())
            throw std::runtime_error("busy: the game ended during the day (see " + m_log + ")");
    }
    if (std::isnan(night) || beats.size() < 10)
        throw std::runtime_error("busy: no night seen (" + std::to_string(beats.size()) + " beats)");
    // Beat k (k = 1 …) is due k periods after the day clock started; the start is where the least late
    // beat puts it. The night is beat 61.
    std::vector<double> all = beats;
    if (int(all.size()) < kDayTicks)
        all.push_back(night);
    double start = 1e300;
    for (size_t k = 0; k < all.size(); ++k)
        start = std::min(start, all[k] - double(k + 1) * kDayTickMs);
    out.latestBeatMs = 0;
    for (size_t k = 0; k < all.size(); ++k)
        out.latestBeatMs = std::max(out.latestBeatMs, all[k] - double(k + 1) * kDayTickMs - start);
    out.beats = int(beats.size());
    out.dayS = (night - start) / 1e3;
    out.clickToNightS = (night - m_dayMs) / 1e3;
    out.underruns = 0;
    for (double u : m_card->underruns())
        out.underruns += u >= m_dayMs && u <= night;
    out.buffers = m_card->buffers();
}

BusyFigures busyPhase(Bench &b)
{
    BusyFigures f;
    const Options &opt = b.opt;
    const Picture &picture = b.picture;
    const fs::path &logs = b.logs;
    const Subject &gameS = b.gameS;
    auto report = [&b](const char *what, int i, const RunResult &r) { b.report(what, i, r); };
    Figures &busyDay = f.busyDay;
    Figures &busyBeat = f.busyBeat;
    Figures &busyUnder = f.busyUnder;
    std::string &busyNote = f.busyNote;
    double &worstBeat = f.worstBeat;
    double &worstDayOff = f.worstDayOff;
    int &totalUnder = f.totalUnder;
    // 7. The busy machine: the game, its X server and this driver on two cores, two spinning processes beside.
    cpu_set_t busyCores;
    CPU_ZERO(&busyCores);
    {
        std::vector<int> wantCores;
        if (!opt.busyCores.empty()) {
            std::stringstream in(opt.busyCores);
            for (std::string c; std::getline(in, c, ',');)
                wantCores.push_back(std::atoi(c.c_str()));
        } else {
            cpu_set_t mine;
            sched_getaffinity(0, sizeof mine, &mine);
            for (int c = CPU_SETSIZE - 1; c >= 0 && wantCores.size() < 2; --c)
                if (CPU_ISSET(c, &mine))
                    wantCores.push_back(c);
        }
        for (int c : wantCores)
            CPU_SET(c, &busyCores);
        busyNote = "cores";
        for (int c : wantCores)
            busyNote += " " + std::to_string(c);
    }
    std::printf("the busy machine: %d days on %s with two spinning processes\n", opt.busyRuns, busyNote.c_str());
    for (int i = 0; opt.doBusy && i < opt.busyRuns; ++i) {
        BusyResult br;
        const std::string tag = "busy-" + std::to_string(i + 1);
        cpu_set_t before;
        sched_getaffinity(0, sizeof before, &before);
        std::thread runner([&] {
            // This thread and those it starts (the sound card, the damage reading) share the two cores.
            sched_setaffinity(0, sizeof busyCores, &busyCores);
            const RunResult r = guarded([&](RunResult &) {
                Spinners spin(2, busyCores);
                Run run(opt, gameS, Audio::Music, logs, tag);
                run.pinTo(&busyCores);
                run.useSoundCard();
                run.setEnv("KAATOLA_SEED", std::to_string(opt.seed + i));
                run.start(picture);
                run.beginDay();
                run.busyDay(br);
            });
            report(tag.c_str(), i + 1, r);
        });
        runner.join();
        busyDay.add(br.dayS), busyBeat.add(br.latestBeatMs), busyUnder.add(br.underruns);
        if (!std::isnan(br.dayS)) {
            worstBeat = std::max(worstBeat, br.latestBeatMs);
            worstDayOff = std::max(worstDayOff, std::fabs(br.dayS - 30.5) / 30.5);
            totalUnder += br.underruns;
        }
        if (opt.verbose)
            std::printf("  %s: day %.3f s (start picture gone → night %.3f s), %d beats, latest %.1f ms, %d underruns "
                        "of %lld buffers\n",
                        tag.c_str(), br.dayS, br.clickToNightS, br.beats, br.latestBeatMs, br.underruns, br.buffers);
    }
    return f;
}

} // namespace bench
