// The runtime benchmark: the game beside its anchor programs, each under a private X server, and its response.
//
// Everything is measured from outside the programs: the start picture by polling the X screen for its
// pixels, memory, CPU and context switches from /proc, the UI thread's stalls by _NET_WM_PING round trips
// (the window manager's own "is it hung" probe, answered by Qt on the GUI thread), the music's reloads by
// the bytes the process reads, the response to real input (XTest) by the window's damage (XDamage), and a
// day on two busy cores by the day clock's repaints and a paced stand-in for the sound card. Prints one
// table: game, anchor, ratio and the goal.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "forest/placetable.h"

extern char **environ;

namespace fs = std::filesystem;

namespace {

// ---- options ----

struct Options {
    std::string gameDir; // the game's folder (build/game)
    std::string anchor;  // the anchor program
    int runs = 5;
    double warmupS = 2;    // after the start picture closes, before counting
    double cpuS = 26;      // counting window; a day lasts 30.5 s
    double memoryS = 60;   // VmHWM is read this long after the day began
    double hitchS = 26;    // the ping probe's window
    double shortMidiS = 2; // length of the short MUSA.MID of the hitch runs
    double pingIntervalMs = 1;
    double stallMs = 5;         // a ping answered later than this is a stall
    std::string noDeviceDriver; // empty: SDL's own choice, which fails on a machine without a sound card
    std::string keep;           // keep the work folder and logs here
    std::string keysGameDir;    // a build of the game with the forest's keyboard cursor (default: --game-dir)
    int strokes = 240;          // strokes of each kind, clicks and keys
    int busyRuns = 3;
    std::string busyCores; // two cores for the busy machine, e.g. "12,13" (default: the last two)
    int seed = 1;          // KAATOLA_SEED of the response and busy runs
    bool ompEnv = true;    // OMP_NUM_THREADS=1 as run.sh sets it; off: as a program started by hand
    bool verbose = false;
    bool doStart = true, doDay = true, doLoop = true, doResponse = true, doBusy = true; // --only
};

[[noreturn]] void usage(const char *why)
{
    if (why)
        std::fprintf(stderr, "runtime_bench: %s\n\n", why);
    std::fprintf(
        stderr,
        "usage: runtime_bench --game-dir DIR --anchor PROGRAM [--runs N] [--cpu-seconds S]\n"
        "       [--warmup-seconds S] [--memory-seconds S] [--hitch-seconds S] [--short-midi-seconds S]\n"
        "       [--ping-interval-ms MS] [--stall-ms MS] [--no-device-driver NAME] [--no-omp-env] [--keep DIR]\n"
        "       [--strokes N] [--keys-game-dir DIR] [--busy-runs N] [--busy-cores A,B] [--seed N]\n"
        "       [--only start,day,loop,response,busy] [--verbose]\n");
    std::exit(2);
}

Options parseOptions(int argc, char **argv)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                usage(("missing value for " + a).c_str());
            return argv[++i];
        };
        auto number = [&]() {
            const std::string v = value();
            char *end = nullptr;
            const double d = std::strtod(v.c_str(), &end);
            if (!end || *end || !(d > 0))
                usage(("not a positive number: " + a + " " + v).c_str());
            return d;
        };
        if (a == "--game-dir")
            o.gameDir = value();
        else if (a == "--anchor")
            o.anchor = value();
        else if (a == "--runs")
            o.runs = int(number());
        else if (a == "--warmup-seconds")
            o.warmupS = number();
        else if (a == "--cpu-seconds")
            o.cpuS = number();
        else if (a == "--memory-seconds")
            o.memoryS = number();
        else if (a == "--hitch-seconds")
            o.hitchS = number();
        else if (a == "--short-midi-seconds")
            o.shortMidiS = number();
        else if (a == "--ping-interval-ms")
            o.pingIntervalMs = number();
        else if (a == "--stall-ms")
            o.stallMs = number();
        else if (a == "--no-device-driver")
            o.noDeviceDriver = value();
        else if (a == "--keep")
            o.keep = value();
        else if (a == "--keys-game-dir")
            o.keysGameDir = value();
        else if (a == "--strokes")
            o.strokes = int(number());
        else if (a == "--busy-runs")
            o.busyRuns = int(number());
        else if (a == "--busy-cores")
            o.busyCores = value();
        else if (a == "--seed")
            o.seed = int(number());
        else if (a == "--verbose")
            o.verbose = true;
        else if (a == "--no-omp-env")
            o.ompEnv = false;
        else if (a == "--only") {
            const std::string parts = "," + value() + ",";
            o.doStart = parts.find(",start,") != std::string::npos;
            o.doDay = parts.find(",day,") != std::string::npos;
            o.doLoop = parts.find(",loop,") != std::string::npos;
            o.doResponse = parts.find(",response,") != std::string::npos;
            o.doBusy = parts.find(",busy,") != std::string::npos;
            if (!o.doStart && !o.doDay && !o.doLoop && !o.doResponse && !o.doBusy)
                usage("--only takes start, day, loop, response and busy, separated by commas");
        } else if (a == "--help" || a == "-h")
            usage(nullptr);
        else
            usage(("unknown option " + a).c_str());
    }
    if (o.gameDir.empty() || o.anchor.empty())
        usage("--game-dir and --anchor are needed");
    if (o.runs < 1)
        usage("--runs must be at least 1");
    if (o.warmupS + std::max(o.cpuS, o.hitchS) > 29)
        std::fprintf(stderr, "runtime_bench: warning: the window reaches past the end of the day (30.5 s)\n");
    return o;
}

// ---- time and small helpers ----

double nowMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

void sleepMs(double ms)
{
    if (ms <= 0)
        return;
    timespec ts{time_t(ms / 1e3), long(std::fmod(ms, 1e3) * 1e6)};
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {}
}

void sleepUntil(double t) { sleepMs(t - nowMs()); }

std::string readText(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// "Key:\t value ..." from a /proc status or io file; -1 if absent.
long long procField(const std::string &text, const std::string &key)
{
    const std::string k = key + ":";
    size_t at = 0;
    while ((at = text.find(k, at)) != std::string::npos) {
        if (at == 0 || text[at - 1] == '\n')
            return std::atoll(text.c_str() + at + k.size());
        at += k.size();
    }
    return -1;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return NAN;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The nearest-rank percentile (q in 0 … 100).
double percentile(std::vector<double> v, double q)
{
    if (v.empty())
        return NAN;
    std::sort(v.begin(), v.end());
    const size_t rank = size_t(std::ceil(q / 100 * double(v.size())));
    return v[std::min(v.size(), std::max<size_t>(rank, 1)) - 1];
}

// ---- processes ----

struct Child {
    pid_t pid = -1;
    double execMs = 0;          // taken just before fork
    mutable bool ended = false; // reaped: the pid is no longer ours

    bool alive() const
    {
        if (pid <= 0 || ended)
            return false;
        int status = 0;
        ended = waitpid(pid, &status, WNOHANG) != 0;
        return !ended;
    }

    void stop()
    {
        if (pid <= 0 || ended) {
            pid = -1;
            return;
        }
        kill(pid, SIGTERM);
        for (int i = 0; i < 300; ++i) {
            int status = 0;
            const pid_t r = waitpid(pid, &status, WNOHANG);
            if (r == pid || (r < 0 && errno == ECHILD)) {
                pid = -1;
                return;
            }
            sleepMs(10);
        }
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }
};

// The driver's environment without the variables that steer the programs, plus the given ones.
std::vector<std::string> childEnvironment(const std::map<std::string, std::string> &set)
{
    static const char *const drop[] = {"DISPLAY",         "WAYLAND_DISPLAY",   "QT_QPA_PLATFORM",
                                       "SDL_AUDIODRIVER", "SDL_DISKAUDIOFILE", "SDL_DISKAUDIODELAY",
                                       "OMP_NUM_THREADS", "XDG_RUNTIME_DIR",   "XAUTHORITY"};
    std::vector<std::string> env;
    for (char **e = environ; *e; ++e) {
        const std::string s = *e;
        const std::string name = s.substr(0, s.find('='));
        if (std::find(std::begin(drop), std::end(drop), name) == std::end(drop) && !set.count(name))
            env.push_back(s);
    }
    for (const auto &[k, v] : set)
        env.push_back(k + "=" + v);
    return env;
}

// Starts a program; its output goes to logPath. keepFd stays open in the child (for Xvfb's -displayfd).
Child spawn(const std::vector<std::string> &argv, const std::string &cwd, const std::vector<std::string> &env,
            const std::string &logPath, int keepFd = -1, const cpu_set_t *cores = nullptr)
{
    std::vector<char *> av, ev;
    for (const auto &a : argv)
        av.push_back(const_cast<char *>(a.c_str()));
    av.push_back(nullptr);
    for (const auto &e : env)
        ev.push_back(const_cast<char *>(e.c_str()));
    ev.push_back(nullptr);
    const int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    Child c;
    c.execMs = nowMs();
    c.pid = fork();
    if (c.pid < 0)
        throw std::runtime_error("fork failed");
    if (c.pid == 0) {
        if (!cwd.empty() && chdir(cwd.c_str()) != 0)
            _exit(126);
        const int devnull = open("/dev/null", O_RDONLY);
        if (devnull >= 0)
            dup2(devnull, 0);
        if (log >= 0) {
            dup2(log, 1);
            dup2(log, 2);
        }
        if (keepFd >= 0)
            fcntl(keepFd, F_SETFD, 0);
        setpgid(0, 0); // away from the terminal's signals
        if (cores)
            sched_setaffinity(0, sizeof *cores, cores);
        execve(av[0], av.data(), ev.data());
        _exit(127);
    }
    if (log >= 0)
        close(log);
    return c;
}

int runAndWait(const std::vector<std::string> &argv, const std::vector<std::string> &env, const std::string &log)
{
    Child c = spawn(argv, "", env, log);
    int status = 0;
    waitpid(c.pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string which(const std::string &name)
{
    const char *path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    std::string d;
    while (std::getline(dirs, d, ':'))
        if (!d.empty() && access((d + "/" + name).c_str(), X_OK) == 0)
            return d + "/" + name;
    return {};
}

// ---- /proc ----

struct Sample {
    double atMs = 0;
    long long cpuTicks = 0;     // utime + stime of the whole process, threads gone included
    long long mainSwitches = 0; // voluntary + involuntary context switches of the main thread
    long long soundTicks = 0;   // utime + stime of SDL's audio threads, where the music is synthesised
};

// utime + stime of the threads whose name starts with the prefix.
long long threadTicks(pid_t pid, const std::string &prefix)
{
    long long ticks = 0;
    std::error_code ec;
    for (const auto &t : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        const std::string stat = readText(t.path().string() + "/stat");
        const size_t open = stat.find('('), close = stat.rfind(')');
        if (open == std::string::npos || close == std::string::npos
            || stat.compare(open + 1, prefix.size(), prefix) != 0)
            continue;
        std::istringstream fields(stat.substr(close + 2));
        std::vector<std::string> f;
        for (std::string x; fields >> x;)
            f.push_back(x);
        if (f.size() >= 13)
            ticks += std::atoll(f[11].c_str()) + std::atoll(f[12].c_str());
    }
    return ticks;
}

std::optional<Sample> sample(pid_t pid)
{
    Sample s;
    s.atMs = nowMs();
    const std::string stat = readText("/proc/" + std::to_string(pid) + "/stat");
    const size_t close = stat.rfind(')');
    if (close == std::string::npos)
        return std::nullopt;
    std::istringstream fields(stat.substr(close + 2));
    std::vector<std::string> f;
    for (std::string x; fields >> x;)
        f.push_back(x);
    if (f.size() < 13)
        return std::nullopt;
    s.cpuTicks = std::atoll(f[11].c_str()) + std::atoll(f[12].c_str()); // fields 14 and 15
    const std::string task = readText("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/status");
    const long long v = procField(task, "voluntary_ctxt_switches");
    const long long n = procField(task, "nonvoluntary_ctxt_switches");
    if (v < 0 || n < 0)
        return std::nullopt;
    s.mainSwitches = v + n;
    s.soundTicks = threadTicks(pid, "SDLAudio");
    return s;
}

long long peakKb(pid_t pid) { return procField(readText("/proc/" + std::to_string(pid) + "/status"), "VmHWM"); }
long long bytesRead(pid_t pid) { return procField(readText("/proc/" + std::to_string(pid) + "/io"), "rchar"); }

// ---- the reference picture ----

struct Picture {
    int w = 0, h = 0;
    std::vector<uint32_t> rgb; // 0xRRGGBB, top row first
    uint32_t at(int x, int y) const { return rgb[size_t(y) * size_t(w) + size_t(x)]; }
};

// An uncompressed 24-bit BMP, as the art build writes them.
Picture loadBmp(const std::string &path)
{
    const std::string d = readText(path);
    auto u32 = [&](size_t o) {
        return uint32_t(uint8_t(d[o])) | uint32_t(uint8_t(d[o + 1])) << 8 | uint32_t(uint8_t(d[o + 2])) << 16
            | uint32_t(uint8_t(d[o + 3])) << 24;
    };
    auto u16 = [&](size_t o) { return uint32_t(uint8_t(d[o])) | uint32_t(uint8_t(d[o + 1])) << 8; };
    if (d.size() < 54 || d[0] != 'B' || d[1] != 'M')
        throw std::runtime_error(path + ": not a BMP file");
    const uint32_t offset = u32(10);
    const int w = int(u32(18));
    const int32_t rawH = int32_t(u32(22));
    if (u16(28) != 24 || u32(30) != 0)
        throw std::runtime_error(path + ": not an uncompressed 24-bit BMP");
    Picture p;
    p.w = w;
    p.h = std::abs(rawH);
    const size_t stride = (size_t(w) * 3 + 3) & ~size_t(3);
    if (d.size() < offset + stride * size_t(p.h))
        throw std::runtime_error(path + ": short BMP file");
    p.rgb.resize(size_t(w) * size_t(p.h));
    for (int y = 0; y < p.h; ++y) {
        const size_t row = offset + stride * size_t(rawH > 0 ? p.h - 1 - y : y);
        for (int x = 0; x < w; ++x) {
            const size_t o = row + size_t(x) * 3;
            p.rgb[size_t(y) * size_t(w) + size_t(x)] =
                uint32_t(uint8_t(d[o + 2])) << 16 | uint32_t(uint8_t(d[o + 1])) << 8 | uint32_t(uint8_t(d[o]));
        }
    }
    return p;
}

// ---- a short piece for the loop runs ----

// One short xylophone chord, then silence to the end of the track: seconds long, in the game's own
// format. The chord dies away well before the end, so each loop starts with an onset out of silence,
// and it sounds on the left only: the game's sounds, the same on both sides, cancel in left minus right.
std::string shortMidi(double seconds)
{
    auto be32 = [](uint32_t v) { return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; };
    auto vlq = [](uint32_t v) {
        std::string s(1, char(v & 0x7f));
        while (v >>= 7)
            s.insert(s.begin(), char(0x80 | (v & 0x7f)));
        return s;
    };
    const uint32_t division = 480;
    const uint32_t total = uint32_t(std::lround(seconds * 2 * division)); // 120 bpm: 2 quarters a second
    const uint32_t chord = std::min<uint32_t>(division / 2, total / 4);   // a quarter of a second at most
    std::string t;
    t += vlq(0) + std::string("\xFF\x51\x03\x07\xA1\x20", 6); // 500000 us a quarter
    t += vlq(0) + std::string("\xC0\x0D", 2);                 // xylophone
    t += vlq(0) + std::string("\xB0\x0A\x00", 3);             // panned hard left
    const int keys[] = {72, 76, 79};
    for (int k : keys)
        t += vlq(0) + std::string{char(0x90), char(k), char(120)};
    for (size_t i = 0; i < std::size(keys); ++i)
        t += vlq(i == 0 ? chord : 0) + std::string{char(0x80), char(keys[i]), char(0)};
    t += vlq(total - chord) + std::string("\xFF\x2F\x00", 3);
    std::string f =
        "MThd" + be32(6) + std::string("\x00\x00\x00\x01", 4) + std::string{char(division >> 8), char(division & 0xff)};
    f += "MTrk" + be32(uint32_t(t.size())) + t;
    return f;
}

// ---- the music as it leaves the mixer ----

// A FIFO the driver reads while the program writes into it: made afresh, opened for reading before the
// program opens it (so its open for writing does not wait), and removed with its reader.
class ReadFifo {
public:
    explicit ReadFifo(const std::string &path)
        : m_path(path)
    {
        unlink(path.c_str());
        if (mkfifo(path.c_str(), 0600) != 0)
            throw std::runtime_error("mkfifo " + path + " failed");
        m_fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (m_fd < 0)
            throw std::runtime_error("cannot open " + path);
    }
    ~ReadFifo()
    {
        close(m_fd);
        unlink(m_path.c_str());
    }
    ReadFifo(const ReadFifo &) = delete;
    ReadFifo &operator=(const ReadFifo &) = delete;
    int fd() const { return m_fd; }

private:
    std::string m_path;
    int m_fd = -1;
};

// Reads the disk driver's output from a FIFO as the mixer writes it (in real time) and notes the time
// of each onset out of silence in left minus right: with the short piece, the start of each loop.
class Listener {
public:
    explicit Listener(const std::string &fifo)
        : m_fifo(fifo)
    {
        m_thread = std::thread([this] { run(); });
    }
    ~Listener()
    {
        m_stop = true;
        m_thread.join();
    }
    Listener(const Listener &) = delete;
    Listener &operator=(const Listener &) = delete;

    std::vector<double> onsets() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_onsets;
    }
    double secondsHeard() const { return double(m_frames.load()) / 44100; }

private:
    void run()
    {
        constexpr size_t kBlock = 256; // frames: 5.8 ms
        std::vector<int16_t> pending;
        double lastLoud = -1e9;
        char buf[16384];
        while (!m_stop) {
            pollfd p{m_fifo.fd(), POLLIN, 0};
            const int r = poll(&p, 1, 20);
            if (r <= 0)
                continue;
            const ssize_t n = read(m_fifo.fd(), buf, sizeof buf);
            if (n <= 0) { // no writer (yet, or any more)
                sleepMs(5);
                continue;
            }
            const double at = nowMs();
            const size_t before = pending.size();
            pending.resize(before + size_t(n) / 2);
            std::memcpy(pending.data() + before, buf, size_t(n) / 2 * 2);
            size_t used = 0;
            while (pending.size() - used >= kBlock * 2) {
                double sum = 0;
                for (size_t i = 0; i < kBlock * 2; i += 2) {
                    const double v = (pending[used + i] - pending[used + i + 1]) / 65536.0;
                    sum += v * v;
                }
                used += kBlock * 2;
                m_frames += kBlock;
                const double rms = std::sqrt(sum / double(kBlock));
                // The block's time: the read, less the audio still behind it in this read.
                const double blockAt = at - double(pending.size() - used) / 2 / 44.1;
                if (rms > 0.02 && blockAt - lastLoud > 400) {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    m_onsets.push_back(blockAt);
                }
                if (rms > 0.004)
                    lastLoud = blockAt;
            }
            pending.erase(pending.begin(), pending.begin() + long(used));
        }
    }

    ReadFifo m_fifo;
    std::atomic<bool> m_stop{false};
    std::atomic<long long> m_frames{0};
    mutable std::mutex m_mutex;
    std::vector<double> m_onsets;
    std::thread m_thread;
};

// ---- the private X server ----

class XServer {
public:
    explicit XServer(const std::string &logPath, const cpu_set_t *cores = nullptr)
    {
        const std::string xvfb = which("Xvfb");
        if (xvfb.empty())
            throw std::runtime_error("Xvfb not found (apt-get install xvfb)");
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe failed");
        m_child = spawn({xvfb, "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                         "-noreset"},
                        "", childEnvironment({}), logPath, fds[1], cores);
        close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        const double until = nowMs() + 10000;
        while (number.find('\n') == std::string::npos && nowMs() < until) {
            if (poll(&p, 1, 100) > 0) {
                char buf[32];
                const ssize_t n = read(fds[0], buf, sizeof buf);
                if (n <= 0)
                    break;
                number.append(buf, size_t(n));
            }
        }
        close(fds[0]);
        if (number.find('\n') == std::string::npos) {
            m_child.stop();
            throw std::runtime_error("Xvfb did not start (see " + logPath + ")");
        }
        m_name = ":" + number.substr(0, number.find('\n'));
        m_display = XOpenDisplay(m_name.c_str());
        if (!m_display) {
            m_child.stop();
            throw std::runtime_error("cannot open display " + m_name);
        }
    }
    ~XServer()
    {
        if (m_display)
            XCloseDisplay(m_display);
        m_child.stop();
    }
    XServer(const XServer &) = delete;
    XServer &operator=(const XServer &) = delete;

    const std::string &name() const { return m_name; }
    Display *display() const { return m_display; }
    pid_t pid() const { return m_child.pid; }

private:
    Child m_child;
    std::string m_name;
    Display *m_display = nullptr;
};

struct TopWindow {
    Window id = 0;
    int x = 0, y = 0, w = 0, h = 0;
};

// The viewable top-level windows; on a private server without a window manager they are the root's children.
std::vector<TopWindow> viewableWindows(Display *d)
{
    std::vector<TopWindow> out;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned n = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n))
        return out;
    for (unsigned i = 0; i < n; ++i) {
        XWindowAttributes a;
        if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable)
            out.push_back({children[i], a.x, a.y, a.width, a.height});
    }
    if (children)
        XFree(children);
    return out;
}

// True when the screen shows the picture at the window's place: rows across its height, each nearly
// every pixel within a small tolerance (the server holds exact 24-bit colour, so it is exact in practice).
// The game's picture window draws its hint ("Napsauta tai paina Enter …") on a band this high along the
// picture's bottom edge; the rows compared lie above it.
constexpr int kHintBand = 24;

bool showsPicture(Display *d, const TopWindow &w, const Picture &pic)
{
    if (w.w != pic.w || w.h != pic.h)
        return false;
    for (int i = 0; i < 8; ++i) {
        const int y = (pic.h - 1 - kHintBand) * i / 7;
        XImage *img = XGetImage(d, DefaultRootWindow(d), w.x, w.y + y, unsigned(pic.w), 1, AllPlanes, ZPixmap);
        if (!img)
            return false;
        int good = 0;
        for (int x = 0; x < pic.w; ++x) {
            const unsigned long px = XGetPixel(img, x, 0);
            const uint32_t want = pic.at(x, y);
            auto near = [](int a, int b) { return std::abs(a - b) <= 4; };
            if (near(int(px >> 16 & 0xff), int(want >> 16 & 0xff)) && near(int(px >> 8 & 0xff), int(want >> 8 & 0xff))
                && near(int(px & 0xff), int(want & 0xff)))
                ++good;
        }
        XDestroyImage(img);
        if (good * 100 < pic.w * 99)
            return false;
    }
    return true;
}

void click(const std::string &display, const std::string &logPath, int x, int y)
{
    static const std::string xdotool = which("xdotool");
    if (xdotool.empty())
        throw std::runtime_error("xdotool not found (apt-get install xdotool)");
    runAndWait({xdotool, "mousemove", std::to_string(x), std::to_string(y), "click", "1"},
               childEnvironment({{"DISPLAY", display}}), logPath);
}

// ---- the UI thread probe ----

struct Ping {
    double sentMs;
    double latencyMs; // to the answer, or to the end of the wait when none came
    bool answered;
};

// Sends _NET_WM_PING to the window every intervalMs for durationMs and times the answers. Qt answers it
// on the GUI thread while it handles its X events, so the round trip is the wait of that thread's loop.
std::vector<Ping> probe(const std::string &display, Window target, double durationMs, double intervalMs)
{
    // A real-time thread, where allowed, so that the probe's own waits for a core do not count as stalls.
    sched_param prio{};
    prio.sched_priority = 10;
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
            pings.push_back({nowMs(), 0, false});
            XSendEvent(d, target, False, NoEventMask, &ev);
            XFlush(d);
            next += intervalMs;
            if (next < t - 50 * intervalMs) // fell far behind (the driver was starved): do not burst
                next = t;
        }
        drain();
        pollfd p{fd, POLLIN, 0};
        const double wait = std::max(0.0, std::min(next, end) - nowMs());
        poll(&p, 1, int(std::ceil(wait)) > 0 ? std::max(1, int(wait)) : 0);
        drain();
    }
    const double giveUp = nowMs() + 2000;
    while (answered < pings.size() && nowMs() < giveUp) {
        pollfd p{fd, POLLIN, 0};
        poll(&p, 1, 10);
        drain();
    }
    for (Ping &p : pings)
        if (!p.answered)
            p.latencyMs = nowMs() - p.sentMs;
    XCloseDisplay(d);
    return pings;
}

struct Stall {
    double startMs, lengthMs;
};

// Runs of pings answered late are one stall; its length is the longest wait in the run.
std::vector<Stall> stalls(const std::vector<Ping> &pings, double overMs)
{
    std::vector<Stall> out;
    bool in = false;
    for (const Ping &p : pings) {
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

// ---- the game window seen from outside: its damage, its pixels, real input ----

// The game's client area lies under its 792-pixel-wide window's menu bar; these are its items there.
constexpr int kClientW = 792, kClientH = 554;
struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    bool contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
    bool intersects(const Rect &o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
    Rect moved(int dx, int dy) const { return {x + dx, y + dy, w, h}; }
};
const Rect kForestPanel{16, 16, 633, 473}; // Panel10, open
const Rect kHitGauge{680, 208, 89, 9};     // HippoGauge in InfoPanel
const Rect kInfoImage{680, 128, 89, 73};   // InfoImage: the stump's picture when a tree falls
const Rect kDayClock{737, 505, 40, 40};    // Gauge4, the pie
constexpr int kDayTickMs = 500, kDayTicks = 61;

// The game's main window: the viewable window of its width.
std::optional<TopWindow> gameWindow(Display *d)
{
    for (const TopWindow &w : viewableWindows(d))
        if (w.w == kClientW && w.h > kClientH)
            return w;
    return std::nullopt;
}

// The window's pixels in a rectangle of its own coordinates.
Picture grab(Display *d, Window w, const Rect &r)
{
    Picture p;
    XImage *img = XGetImage(d, w, r.x, r.y, unsigned(r.w), unsigned(r.h), AllPlanes, ZPixmap);
    if (!img)
        return p;
    p.w = r.w;
    p.h = r.h;
    p.rgb.resize(size_t(r.w) * size_t(r.h));
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x)
            p.rgb[size_t(y) * size_t(r.w) + size_t(x)] = uint32_t(XGetPixel(img, x, y) & 0xffffff);
    XDestroyImage(img);
    return p;
}

// The damage of one window as the X server reports it, each rectangle with the time it arrived.
class DamageWatch {
public:
    struct Event {
        double atMs;
        Rect r;
    };
    DamageWatch(const std::string &display, Window w)
    {
        m_d = XOpenDisplay(display.c_str());
        if (!m_d)
            throw std::runtime_error("damage: cannot open display " + display);
        int error = 0;
        if (!XDamageQueryExtension(m_d, &m_base, &error))
            throw std::runtime_error("the X server has no DAMAGE extension");
        m_damage = XDamageCreate(m_d, w, XDamageReportRawRectangles);
        XSync(m_d, False);
    }
    ~DamageWatch()
    {
        XDamageDestroy(m_d, m_damage);
        XCloseDisplay(m_d);
    }
    DamageWatch(const DamageWatch &) = delete;
    DamageWatch &operator=(const DamageWatch &) = delete;

    Display *display() const { return m_d; }

    // Events that arrive within waitMs (0: those already here), each given to f; stops early when f says so.
    bool pump(double waitMs, const std::function<bool(const Event &)> &f)
    {
        const double until = nowMs() + waitMs;
        const int fd = ConnectionNumber(m_d);
        while (true) {
            while (XPending(m_d)) {
                XEvent ev;
                XNextEvent(m_d, &ev);
                if (ev.type != m_base + XDamageNotify)
                    continue;
                const auto *e = reinterpret_cast<const XDamageNotifyEvent *>(&ev);
                if (f({nowMs(), {e->area.x, e->area.y, e->area.width, e->area.height}}))
                    return true;
            }
            const double left = until - nowMs();
            if (left <= 0)
                return false;
            pollfd p{fd, POLLIN, 0};
            poll(&p, 1, std::max(1, int(std::ceil(left))));
        }
    }
    void drain()
    {
        pump(0, [](const Event &) { return false; });
    }

private:
    Display *m_d = nullptr;
    Damage m_damage = 0;
    int m_base = 0;
};

// run, wait on the run queue (ns) and time slices of a thread, from the scheduler's own counts.
struct SchedStat {
    long long runNs = 0, waitNs = 0, slices = 0;
};
SchedStat schedStat(pid_t pid, pid_t tid)
{
    SchedStat s;
    std::istringstream in(readText("/proc/" + std::to_string(pid) + "/task/" + std::to_string(tid) + "/schedstat"));
    in >> s.runNs >> s.waitNs >> s.slices;
    return s;
}

// The summed run time (ns) of a process's threads whose name starts with prefix (all: empty).
long long runNsOf(pid_t pid, const std::string &prefix)
{
    long long ns = 0;
    std::error_code ec;
    for (const auto &t : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        if (!prefix.empty()) {
            const std::string comm = readText(t.path().string() + "/comm");
            if (comm.compare(0, prefix.size(), prefix) != 0)
                continue;
        }
        std::istringstream in(readText(t.path().string() + "/schedstat"));
        long long run = 0;
        in >> run;
        ns += run;
    }
    return ns;
}

// ---- the music as a sound card would take it ----

// Takes the disk driver's output from a FIFO of one buffer (1024 frames) at the rate of a 44.1 kHz card:
// every 1024 frames the next buffer must be there whole; when it is not, the card would have played a
// gap (an underrun), and the clock starts again when the buffer comes. A real-time thread, where allowed:
// it stands for the card, which no load on the machine delays.
class SoundCard {
public:
    explicit SoundCard(const std::string &fifo)
        : m_fifo(fifo)
    {
        fcntl(m_fifo.fd(), F_SETPIPE_SZ, kBufferBytes);
        m_thread = std::thread([this] { run(); });
    }
    ~SoundCard()
    {
        m_stop = true;
        m_thread.join();
    }
    SoundCard(const SoundCard &) = delete;
    SoundCard &operator=(const SoundCard &) = delete;

    std::vector<double> underruns() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_underruns;
    }
    long long buffers() const { return m_buffers; }

private:
    static constexpr int kFrames = 1024, kBufferBytes = kFrames * 4;
    static constexpr double kPeriodMs = kFrames * 1000.0 / 44100;

    void run()
    {
        sched_param prio{};
        prio.sched_priority = 20;
        pthread_setschedparam(pthread_self(), SCHED_FIFO, &prio);
        char buf[kBufferBytes];
        size_t have = 0;
        double due = -1; // when the card needs the next buffer; -1: waiting for the stream to begin
        while (!m_stop) {
            if (due >= 0 && nowMs() < due) {
                sleepUntil(due);
                continue;
            }
            const ssize_t n = read(m_fifo.fd(), buf + have, sizeof buf - have);
            if (n > 0)
                have += size_t(n);
            if (have == sizeof buf) {
                have = 0;
                ++m_buffers;
                due = (due < 0 ? nowMs() : due) + kPeriodMs;
                continue;
            }
            if (due >= 0) { // due, and not there whole: a gap, then wait for the buffer
                std::lock_guard<std::mutex> lock(m_mutex);
                m_underruns.push_back(due);
                due = -1;
            }
            pollfd p{m_fifo.fd(), POLLIN, 0};
            if (poll(&p, 1, 20) > 0 && (p.revents & POLLHUP) && !(p.revents & POLLIN))
                sleepMs(5); // no writer (yet, or any more)
        }
    }

    ReadFifo m_fifo;
    std::atomic<bool> m_stop{false};
    std::atomic<long long> m_buffers{0};
    mutable std::mutex m_mutex;
    std::vector<double> m_underruns;
    std::thread m_thread;
};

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

// ---- the runs ----

enum class Audio { Music, NoDevice };

struct Subject {
    std::string label;
    std::string exe;
    std::string cwd;
    bool isGame;
    std::vector<std::string> args;
    bool closesStart = isGame; // a click closes the start picture and the day's window opens
};

struct RunResult {
    bool ok = false;
    std::string error;
    double startupMs = NAN;
    double pollPeriodMs = NAN;
    double cpuPercent = NAN;
    double soundCpuPercent = NAN; // of cpuPercent, SDL's audio threads
    double wakeupsPerS = NAN;
    double peakMiB = NAN;
    double anonMiB = NAN, fileMiB = NAN; // resident at that moment: anonymous, and mapped from files
    // the loop runs
    double longestStallMs = NAN;     // the worst hitch at a loop
    std::vector<double> loopHitches; // one for each loop heard
    double elsewhereMs = NAN;        // the longest wait away from the loops
    double medianPingMs = NAN;
    double heardS = 0;
    int reloads = 0;
    size_t pings = 0;
    std::string detail;    // each loop: its time from the start of the day and its hitch
    std::string elsewhere; // the stalls away from the loops
};

struct StrokeResult {
    double atMs = 0;      // from the start of the day
    double ms = NAN;      // to the repaint of the gauge, and of the tree when it fell
    double gaugeMs = NAN; // to the first damage of the hit gauge
    double treeMs = NAN;  // to the first damage of the tree (felling strokes)
    bool felled = false;
    double runMs = 0;      // the game's main thread on a core meanwhile
    double queueMs = 0;    // … and waiting for one
    double xRunMs = 0;     // the X server on a core meanwhile
    double soundRunMs = 0; // the game's sound thread on a core meanwhile
    int otherBefore = 0;   // other damage rectangles that came first: the window drawing something else
    double otherLastMs = NAN;
};

struct ResponseResult {
    std::vector<StrokeResult> strokes;
    int trees = 0, lost = 0, noFrame = 0, groundPasses = 0;
    bool keysMissing = false;
    std::string note;
};

struct BusyResult {
    double dayS = NAN, clickToNightS = NAN, latestBeatMs = NAN;
    int beats = 0, underruns = 0;
    long long buffers = 0;
};

class Run {
public:
    // listen: the mixer's output goes to a FIFO that is listened to, not to /dev/null.
    Run(const Options &o, const Subject &s, Audio audio, const std::string &logDir, const std::string &tag,
        bool listen = false)
        : m_opt(o)
        , m_subject(s)
        , m_audio(audio)
        , m_log(logDir + "/" + tag + ".log")
        , m_runtime(logDir + "/runtime-" + tag)
    {
        fs::create_directories(m_runtime);
        fs::permissions(m_runtime, fs::perms::owner_all);
        if (listen && audio == Audio::Music)
            m_listener = std::make_unique<Listener>(m_runtime + "/audio.fifo");
    }
    ~Run()
    {
        m_child.stop();
        m_listener.reset();
        m_card.reset();
    }

    // From exec to the first frame of the start picture on the screen. The game's messages (a failing
    // sound device says so before the picture) are answered with their OK button.
    void start(const Picture &picture)
    {
        m_x = std::make_unique<XServer>(m_log + ".xvfb", m_cores);
        std::map<std::string, std::string> env{
            {"DISPLAY", m_x->name()}, {"QT_QPA_PLATFORM", "xcb"}, {"XDG_RUNTIME_DIR", m_runtime}};
        if (m_opt.ompEnv)
            env["OMP_NUM_THREADS"] = "1";
        if (m_audio == Audio::Music) {
            // The disk driver runs SDL's real mixing path in real time and writes the sound away.
            env["SDL_AUDIODRIVER"] = "disk";
            env["SDL_DISKAUDIOFILE"] = m_listener ? m_runtime + "/audio.fifo" : "/dev/null";
            if (m_card) {
                env["SDL_DISKAUDIOFILE"] = m_runtime + "/card.fifo";
                env["SDL_DISKAUDIODELAY"] = "0"; // the card's pace, not the driver's own sleep
            }
        } else if (!m_opt.noDeviceDriver.empty()) {
            env["SDL_AUDIODRIVER"] = m_opt.noDeviceDriver;
        }
        for (const auto &[k, v] : m_extraEnv)
            env[k] = v;
        std::vector<std::string> argv{m_subject.exe};
        argv.insert(argv.end(), m_subject.args.begin(), m_subject.args.end());
        // The run before ended with SIGTERM in the middle of a day, which the game keeps like a close:
        // every run starts at the start picture.
        std::error_code ignored;
        fs::remove(fs::path(m_subject.cwd) / "KAATOLA.SAV", ignored);
        m_child = spawn(argv, m_subject.cwd, childEnvironment(env), m_log, -1, m_cores);
        Display *d = m_x->display();
        const double until = nowMs() + 30000;
        for (m_polls = 1; nowMs() < until; ++m_polls) {
            if (!m_child.alive())
                throw std::runtime_error(m_subject.label + " ended before its start picture (see " + m_log + ")");
            for (const TopWindow &w : viewableWindows(d)) {
                if (showsPicture(d, w, picture)) {
                    m_paintedMs = nowMs();
                    m_picture = w;
                    return;
                }
                if (m_subject.isGame && w.w == 354 && w.h == 170) { // a message: its OK button
                    m_messages++;
                    click(m_x->name(), m_log, w.x + 176, w.y + 148);
                    sleepMs(100);
                }
            }
            sleepMs(1);
        }
        throw std::runtime_error(m_subject.label + ": no start picture within 30 s (see " + m_log + ")");
    }

    double startupMs() const { return m_paintedMs - m_child.execMs; }

    // Before start(): the programs on these cores only; the music into a paced sound card; more variables.
    void pinTo(const cpu_set_t *cores) { m_cores = cores; }
    void useSoundCard() { m_card = std::make_unique<SoundCard>(m_runtime + "/card.fifo"); }
    void setEnv(const std::string &k, const std::string &v) { m_extraEnv[k] = v; }
    // The mean time between two looks at the screen: the resolution of startupMs.
    double pollPeriodMs() const { return startupMs() / double(m_polls); }

    // Clicks the start picture away; the day begins when it has gone (the anchor's stays).
    void beginDay()
    {
        click(m_x->name(), m_log, m_picture.x + m_picture.w / 2, m_picture.y + m_picture.h / 2);
        m_dayMs = nowMs();
        if (!m_subject.closesStart)
            return;
        const double until = nowMs() + 10000;
        while (nowMs() < until) {
            bool shown = false;
            for (const TopWindow &w : viewableWindows(m_x->display()))
                shown = shown || w.id == m_picture.id;
            if (!shown) {
                m_dayMs = nowMs();
                return;
            }
            sleepMs(2);
        }
        throw std::runtime_error(m_subject.label + ": the start picture did not close on a click");
    }

    void day(RunResult &r, bool withMemory)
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

    // Strokes on trees, by clicks or by keys, each timed from the real X input event to the first damage
    // of the hit gauge (and, when the stroke fells the tree, of the tree too). Returns what it got before
    // the forest closes for the night.
    void response(bool keys, int wanted, ResponseResult &out)
    {
        sleepUntil(m_dayMs + 1500); // the forest opens
        Display *d = m_x->display();
        const std::optional<TopWindow> win = gameWindow(d);
        if (!win)
            throw std::runtime_error("response: no game window");
        const int oy = win->h - kClientH; // the menu bar
        const Rect gauge = kHitGauge.moved(0, oy), info = kInfoImage.moved(0, oy);
        DamageWatch watch(m_x->name(), win->id);
        Display *xd = watch.display();
        const pid_t pid = m_child.pid;
        const double endMs = m_dayMs + 28500; // the night closes the forest at 30.5 s
        std::mt19937 jitter(12345);

        // Shown gauge: pixels other than the panels' grey and silver.
        auto gaugeShown = [&] {
            const Picture p = grab(xd, win->id, gauge);
            return std::any_of(p.rgb.begin(), p.rgb.end(), [](uint32_t c) { return c != 0x808080 && c != 0xc0c0c0; });
        };
        auto settle = [&](double ms) {
            XFlush(xd);
            watch.pump(ms, [](const DamageWatch::Event &) { return false; });
        };
        // One stroke; tree: where the tree shows (window coordinates), empty when not known.
        auto stroke = [&](const std::optional<Rect> &tree) -> std::optional<bool> {
            settle(40 + double(jitter() % 40));
            // Qt may send several changed rectangles as their bounding box: a damage counts for an item
            // only when the item's pixels did change.
            const Picture gaugeWas = grab(xd, win->id, gauge), infoWas = grab(xd, win->id, info);
            const Picture treeWas = tree ? grab(xd, win->id, *tree) : Picture{};
            auto changed = [&](const Rect &r, const Picture &was) { return grab(xd, win->id, r).rgb != was.rgb; };
            const SchedStat before = schedStat(pid, pid);
            const long long xBefore = runNsOf(m_x->pid(), ""), soundBefore = runNsOf(pid, "SDLAudio");
            StrokeResult s;
            double lastOther = -1e9;
            const double t0 = nowMs();
            if (keys) {
                const KeyCode space = XKeysymToKeycode(xd, XK_space);
                XTestFakeKeyEvent(xd, space, True, CurrentTime);
                XTestFakeKeyEvent(xd, space, False, CurrentTime);
            } else {
                XTestFakeButtonEvent(xd, 1, True, CurrentTime);
                XTestFakeButtonEvent(xd, 1, False, CurrentTime);
            }
            XFlush(xd);
            bool felled = false;
            double gaugeAt = NAN, treeAt = NAN;
            watch.pump(1000, [&](const DamageWatch::Event &e) {
                bool ours = false;
                if (std::isnan(gaugeAt) && e.r.intersects(gauge) && changed(gauge, gaugeWas))
                    gaugeAt = e.atMs, ours = true;
                if (!felled && e.r.intersects(info) && changed(info, infoWas))
                    felled = true, ours = true;
                if (tree && std::isnan(treeAt) && e.r.intersects(*tree) && changed(*tree, treeWas))
                    treeAt = e.atMs, ours = true;
                if (!ours && std::isnan(gaugeAt)) {
                    ++s.otherBefore;
                    lastOther = e.atMs;
                }
                return !std::isnan(gaugeAt) && (!felled || !tree || !std::isnan(treeAt));
            });
            const SchedStat after = schedStat(pid, pid);
            s.xRunMs = double(runNsOf(m_x->pid(), "") - xBefore) / 1e6;
            s.soundRunMs = double(runNsOf(pid, "SDLAudio") - soundBefore) / 1e6;
            if (std::isnan(gaugeAt))
                return std::nullopt; // no repaint within a second: the stroke did not land
            // A stroke that fells shows at the info box at once; its tree may come in the same flush.
            if (!felled)
                watch.pump(15, [&](const DamageWatch::Event &e) {
                    if (!felled && e.r.intersects(info) && changed(info, infoWas))
                        felled = true;
                    if (tree && std::isnan(treeAt) && e.r.intersects(*tree) && changed(*tree, treeWas))
                        treeAt = e.atMs;
                    return false;
                });
            s.gaugeMs = gaugeAt - t0;
            s.felled = felled;
            s.treeMs = felled && tree ? treeAt - t0 : NAN;
            s.ms = felled && tree && !std::isnan(treeAt) ? std::max(s.gaugeMs, s.treeMs) : s.gaugeMs;
            s.runMs = double(after.runNs - before.runNs) / 1e6;
            s.queueMs = double(after.waitNs - before.waitNs) / 1e6;
            s.otherLastMs = s.otherBefore ? lastOther - t0 : NAN;
            s.atMs = t0 - m_dayMs;
            out.strokes.push_back(s);
            return felled;
        };

        const Picture back = loadBmp(m_subject.cwd + "/BACK.BMP");
        auto backAt = [&](int px, int py) -> std::optional<uint32_t> { // panel coordinates
            if (px < 1 || px - 1 >= back.w || py < 0 || py >= back.h)
                return std::nullopt;
            return back.at(px - 1, py);
        };

        const Picture panel = grab(xd, win->id, kForestPanel.moved(0, oy));
        auto differs = [&](int px, int py) {
            const auto bg = backAt(px, py);
            return bg && panel.at(px, py) != *bg;
        };
        struct Spot {
            int x, y; // panel coordinates
        };
        // Open ground to pass over between trees, as a player's pointer does (it makes the gauge whole).
        std::optional<Spot> ground;
        for (int py = 440; py < 470 && !ground; ++py)
            for (int px = 600; px < 630 && !ground; ++px)
                if (!differs(px, py))
                    ground = Spot{px, py};
        auto overGround = [&] {
            if (ground)
                XTestFakeMotionEvent(xd, -1, win->x + kForestPanel.x + ground->x,
                                     win->y + oy + kForestPanel.y + ground->y, CurrentTime);
            settle(60);
        };

        if (!keys) {
            // Trees from the screen: a place whose box shows pixels that are not the forest picture, with a
            // point of its own (no place above it and no animal, smoke, house or pile near it), above its stump.
            const Rect busy[] = {{571, 11, 80, 70},  {219, 299, 80, 70}, {203, 3, 80, 70},   {107, 427, 80, 70},
                                 {403, 427, 80, 70}, {194, 160, 90, 45}, {185, 192, 84, 71}, {155, 259, 80, 65}};
            auto boxOf = [](const forest::PlaceBase &b) { return Rect{b.left, b.top - 25, 50, 50}; };
            using Tree = Spot;
            std::vector<Tree> trees;
            for (size_t i = 0; i < forest::kPlaces.size(); ++i) {
                const Rect box = boxOf(forest::kPlaces[i]);
                int count = 0;
                std::optional<Tree> best;
                for (int py = std::max(1, box.y); py < box.y + box.h && py < panel.h - 1; ++py)
                    for (int px = std::max(2, box.x); px < box.x + box.w && px < panel.w - 1; ++px) {
                        if (!differs(px, py))
                            continue;
                        ++count;
                        if (best || py > forest::kPlaces[i].top + 10)
                            continue;
                        bool alone = std::none_of(std::begin(busy), std::end(busy),
                                                  [&](const Rect &r) { return r.contains(px, py); });
                        for (size_t j = i + 1; alone && j < forest::kPlaces.size(); ++j)
                            alone = !boxOf(forest::kPlaces[j]).contains(px, py);
                        for (int dy = -1; alone && dy <= 1; ++dy)
                            for (int dx = -1; dx <= 1; ++dx)
                                alone = alone && differs(px + dx, py + dy);
                        if (alone)
                            best = Tree{px, py};
                    }
                if (count >= 150 && best)
                    trees.push_back(*best);
            }
            out.note += std::to_string(trees.size()) + " trees found";
            for (const Tree &t : trees) {
                if (int(out.strokes.size()) >= wanted || nowMs() > endMs)
                    break;
                const int sx = win->x + kForestPanel.x + t.x, sy = win->y + oy + kForestPanel.y + t.y;
                overGround();
                XTestFakeMotionEvent(xd, -1, sx, sy, CurrentTime);
                settle(120);
                if (!gaugeShown())
                    continue;
                ++out.trees;
                const Rect point{kForestPanel.x + t.x - 1, oy + kForestPanel.y + t.y - 1, 3, 3};
                for (int n = 0; n < 60 && int(out.strokes.size()) < wanted && nowMs() < endMs; ++n) {
                    const auto felled = stroke(point);
                    if (!felled) {
                        ++out.lost;
                        break;
                    }
                    if (*felled)
                        break;
                }
            }
            return;
        }

        // Keys: the pointer rests outside the forest, the window takes the keyboard; the arrow keys move
        // the cursor on until it stands on a tree (the hit gauge shows), Space strikes it.
        XTestFakeMotionEvent(xd, -1, win->x + 700, win->y + oy + 540, CurrentTime);
        XSetInputFocus(xd, win->id, RevertToParent, CurrentTime);
        settle(100);
        const KeySym arrows[] = {XK_Right, XK_Down, XK_Right, XK_Left, XK_Down, XK_Up, XK_Right, XK_Down};
        size_t next = 0;
        int misses = 0;
        std::optional<Rect> was;
        auto arrow = [&] {
            const KeyCode k = XKeysymToKeycode(xd, arrows[next++ % std::size(arrows)]);
            XTestFakeKeyEvent(xd, k, True, CurrentTime);
            XTestFakeKeyEvent(xd, k, False, CurrentTime);
            settle(80);
        };
        while (int(out.strokes.size()) < wanted && nowMs() < endMs && misses < 80) {
            // On a tree: the cursor moved (a key with nothing that way leaves it, and the gauge as it was)
            // and the hit gauge shows.
            arrow();
            const std::optional<Rect> tree = cursorFrame(xd, win->id, oy);
            const bool moved = tree && (!was || tree->x != was->x || tree->y != was->y);
            if (tree)
                was = tree;
            if (!moved || !gaugeShown()) {
                ++misses;
                continue;
            }
            misses = 0;
            ++out.trees;
            for (int n = 0; n < 60 && int(out.strokes.size()) < wanted && nowMs() < endMs; ++n) {
                const auto felled = stroke(tree);
                if (!felled) {
                    ++out.lost;
                    break;
                }
                if (*felled)
                    break;
            }
            // The keys leave the hit gauge as the last tree left it, so the next tree would fall at its first
            // stroke: the pointer passes over open ground, which makes it whole, and the keys go on.
            overGround();
            XTestFakeMotionEvent(xd, -1, win->x + 700, win->y + oy + 540, CurrentTime); // and back to rest
            settle(30);
            out.groundPasses++;
        }
        if (out.trees == 0)
            out.keysMissing = true;
    }

    // The keyboard cursor's frame in the forest (a ring dark outside and light inside): the inside is the
    // item it stands on, in window coordinates.
    static std::optional<Rect> cursorFrame(Display *d, Window w, int oy)
    {
        const Rect area = kForestPanel.moved(0, oy);
        const Picture p = grab(d, w, area);
        if (p.w == 0)
            return std::nullopt;
        auto is = [&](int x, int y, uint32_t c) { return x >= 0 && y >= 0 && x < p.w && y < p.h && p.at(x, y) == c; };
        for (int y = 0; y + 6 < p.h; ++y)
            for (int x = 0; x + 6 < p.w; ++x) {
                bool corner = true;
                for (int i = 0; i < 6 && corner; ++i)
                    corner = is(x + i, y, 0) && is(x, y + i, 0)
                        && (i == 0 || (is(x + i, y + 1, 0xffffff) && is(x + 1, y + i, 0xffffff)));
                if (!corner)
                    continue;
                int r = x, b = y;
                while (is(r + 1, y, 0))
                    ++r;
                while (is(x, b + 1, 0))
                    ++b;
                if (r - x < 10 || b - y < 10)
                    continue;
                return Rect{area.x + x + 2, area.y + y + 2, r - x - 3, b - y - 3};
            }
        return std::nullopt;
    }

    // A day on the busy machine: the day clock's beats as the pie's damage, the night as the forest's
    // first closing frame, the music through the paced card.
    void busyDay(BusyResult &out)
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
                if (e.atMs - m_dayMs > 20000 && e.r.x == forestFrame.x && e.r.y == forestFrame.y
                    && e.r.w == forestFrame.w && e.r.h == forestFrame.h)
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

    // The ping probe over the window, with the loops heard in the music and the bytes read sampled
    // beside it (each reload of the soundfont reads its 5.8 MB again). A loop's hitch is the longest
    // wait of the pings sent from 300 ms before its onset to 100 ms after.
    void loops(RunResult &r)
    {
        if (!m_listener)
            throw std::runtime_error("loops: the run does not listen to its music");
        sleepUntil(m_dayMs + m_opt.warmupS * 1e3);
        Window target = 0;
        int area = 0;
        for (const TopWindow &w : viewableWindows(m_x->display()))
            if (w.w * w.h > area) {
                area = w.w * w.h;
                target = w.id;
            }
        if (!target)
            throw std::runtime_error(m_subject.label + ": no window to probe");
        std::vector<Ping> pings;
        std::atomic<bool> done{false};
        const double from = nowMs();
        std::thread prober([&] {
            pings = probe(m_x->name(), target, m_opt.hitchS * 1e3, m_opt.pingIntervalMs);
            done = true;
        });
        std::vector<std::pair<double, long long>> reads;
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

        auto nearLoop = [](double t, double onset) { return t >= onset - 300 && t <= onset + 100; };
        std::vector<double> onsets;
        for (double o : m_listener->onsets())
            if (o - 300 >= from && o + 100 <= to)
                onsets.push_back(o);
        char b[96];
        for (double o : onsets) {
            double worst = 0;
            for (const Ping &p : pings)
                if (nearLoop(p.sentMs, o))
                    worst = std::max(worst, p.latencyMs);
            r.loopHitches.push_back(worst);
            const bool reload = std::any_of(reloads.begin(), reloads.end(), [&](double t) { return nearLoop(t, o); });
            std::snprintf(b, sizeof b, " %.2fs:%.1fms%s", (o - m_dayMs) / 1e3, worst, reload ? "(reload)" : "");
            r.detail += b;
        }
        r.elsewhereMs = 0;
        for (const Ping &p : pings)
            if (std::none_of(onsets.begin(), onsets.end(), [&](double o) { return nearLoop(p.sentMs, o); }))
                r.elsewhereMs = std::max(r.elsewhereMs, p.latencyMs);
        std::vector<double> lat;
        for (const Ping &p : pings)
            lat.push_back(p.latencyMs);
        r.pings = pings.size();
        r.medianPingMs = median(lat);
        r.longestStallMs = r.loopHitches.empty() ? NAN : *std::max_element(r.loopHitches.begin(), r.loopHitches.end());
        for (const Stall &s : stalls(pings, m_opt.stallMs))
            if (std::none_of(onsets.begin(), onsets.end(),
                             [&](double o) { return s.startMs <= o + 100 && s.startMs + s.lengthMs >= o - 300; })) {
                std::snprintf(b, sizeof b, " %.2fs:%.1fms", (s.startMs - m_dayMs) / 1e3, s.lengthMs);
                r.elsewhere += b;
            }
    }

private:
    Sample alive(std::optional<Sample> s)
    {
        if (!s || !m_child.alive())
            throw std::runtime_error(m_subject.label + " ended during the run (see " + m_log + ")");
        return *s;
    }

    const Options &m_opt;
    Subject m_subject;
    Audio m_audio;
    std::string m_log, m_runtime;
    std::unique_ptr<XServer> m_x;
    std::unique_ptr<Listener> m_listener;
    std::unique_ptr<SoundCard> m_card;
    const cpu_set_t *m_cores = nullptr;
    std::map<std::string, std::string> m_extraEnv;
    Child m_child;
    TopWindow m_picture;
    double m_paintedMs = 0, m_dayMs = 0;
    long m_polls = 0;
    int m_messages = 0; // answered before the start picture
};

// Runs each job on a thread of its own and waits for all; a failed job keeps its error.
void together(std::vector<std::function<void()>> jobs)
{
    std::vector<std::thread> threads;
    for (auto &j : jobs)
        threads.emplace_back(std::move(j));
    for (auto &t : threads)
        t.join();
}

RunResult guarded(const std::function<void(RunResult &)> &f)
{
    RunResult r;
    try {
        f(r);
        r.ok = true;
    } catch (const std::exception &e) {
        r.error = e.what();
    }
    return r;
}

// ---- the table ----

struct Figures {
    std::vector<double> values;
    void add(double v)
    {
        if (!std::isnan(v))
            values.push_back(v);
    }
    double mid() const { return median(values); }
    std::string text(const char *format, const char *unit) const
    {
        if (values.empty())
            return "—"; // not run, or every run failed (said above)
        char a[64], lo[32], hi[32];
        std::snprintf(a, sizeof a, format, mid());
        std::snprintf(lo, sizeof lo, format, *std::min_element(values.begin(), values.end()));
        std::snprintf(hi, sizeof hi, format, *std::max_element(values.begin(), values.end()));
        return std::string(a) + unit + " (" + lo + "–" + hi + ")";
    }
};

// Game over anchor for each pair of runs made side by side, so that the machine's load of the moment
// falls on both.
void addRatio(Figures &ratios, double game, double anchor)
{
    if (!std::isnan(game) && !std::isnan(anchor) && anchor > 0)
        ratios.add(game / anchor);
}

// The goal and whether the median reaches it.
std::string goal(const std::string &text, const Figures &f, double limit)
{
    if (f.values.empty())
        return text + " (not measured)";
    return text + (f.mid() <= limit ? " met" : " NOT MET");
}

// Column widths counted in characters, not bytes (the table has ×, ≤, → and –).
size_t width(const std::string &s)
{
    size_t n = 0;
    for (unsigned char c : s)
        n += (c & 0xC0) != 0x80;
    return n;
}

std::string pad(const std::string &s, size_t w) { return s + std::string(w > width(s) ? w - width(s) : 0, ' '); }

void printRow(const std::vector<std::string> &cells)
{
    static const size_t widths[] = {56, 28, 22, 20, 24};
    std::string line = "|";
    for (size_t i = 0; i < cells.size(); ++i) {
        line += ' ';
        line += pad(cells[i], widths[i]);
        line += " |";
    }
    std::printf("%s\n", line.c_str());
}

void copyFolder(const fs::path &from, const fs::path &to)
{
    fs::create_directories(to);
    for (const auto &e : fs::directory_iterator(from))
        if (e.is_regular_file() && e.path().filename() != "HISCORES.DAT")
            fs::copy_file(e.path(), to / e.path().filename(), fs::copy_options::overwrite_existing);
}

} // namespace

int main(int argc, char **argv)
{
    const Options opt = parseOptions(argc, argv);
    XInitThreads();
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    // A fresh copy of the game's folder, and a second one whose MUSA.MID is a short piece, so the music
    // loops many times inside one day.
    std::string work = opt.keep;
    if (work.empty()) {
        char tmpl[] = "/tmp/kaatola-runtime-XXXXXX";
        if (!mkdtemp(tmpl)) {
            std::perror("mkdtemp");
            return 1;
        }
        work = tmpl;
    }
    const fs::path game = fs::path(work) / "game", shortGame = fs::path(work) / "game-short-music",
                   logs = fs::path(work) / "logs";
    Picture picture;
    try {
        if (!fs::exists(fs::path(opt.gameDir) / "kaatola"))
            throw std::runtime_error(opt.gameDir + "/kaatola not found: build the game first");
        copyFolder(opt.gameDir, game);
        copyFolder(opt.gameDir, shortGame);
        std::ofstream(shortGame / "MUSA.MID", std::ios::binary) << shortMidi(opt.shortMidiS);
        fs::create_directories(logs);
        picture = loadBmp((game / "ALKU.BMP").string());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "runtime_bench: %s\n", e.what());
        return 1;
    }
    const std::string anchorExe = fs::absolute(opt.anchor).string();
    const Subject gameS{"game", (game / "kaatola").string(), game.string(), true, {}};
    const Subject anchorS{"anchor", anchorExe, game.string(), false, {}};
    // The anchor that draws a day's visible work, for the CPU of a day.
    const Subject drawS{"drawing anchor", anchorExe, game.string(), false, {"--draw"}, true};
    const Subject gameShort{"game", (shortGame / "kaatola").string(), shortGame.string(), true, {}};
    const Subject anchorShort{"anchor", anchorExe, shortGame.string(), false, {}};

    std::printf("Kaatola runtime benchmark: %d runs, medians (lowest–highest); work folder %s\n", opt.runs,
                work.c_str());
    int failures = 0;
    auto report = [&](const char *what, int i, const RunResult &r) {
        if (!r.ok) {
            ++failures;
            std::fprintf(stderr, "runtime_bench: %s run %d failed: %s\n", what, i, r.error.c_str());
        }
    };

    // 1. Start-up: one program at a time, game and anchor alternating, after one unmeasured start of
    //    each (the page cache then holds both programs and their files, as for a player's second start).
    Figures startGame, startAnchor, startRatio;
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

    // 2–4. A day with music and one without a sound device, game and anchor side by side, each
    //      on its own X server.
    Figures cpuGame, cpuAnchor, cpuGameQuiet, cpuAnchorQuiet, wakeGame, wakeAnchor, memGame, memAnchor;
    Figures cpuRatio, memRatio, cpuQuietRatio, anonGame, anonAnchor, fileGame, fileAnchor;
    Figures soundGame, soundAnchor, soundRatio, restGame, restAnchor; // the with-music CPU split by thread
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

    // 5. The music loop: a short MUSA.MID, the UI thread probed every millisecond.
    Figures hitchGame, hitchAnchor, elseGame, elseAnchor;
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
    } tallyGame, tallyAnchor;
    std::printf("the music loop: %d runs with a %.1f s MUSA.MID, the UI thread pinged every %.1f ms for %.0f s\n",
                opt.runs, opt.shortMidiS, opt.pingIntervalMs, opt.hitchS);
    for (int i = 0; opt.doLoop && i < opt.runs; ++i) {
        RunResult g, a;
        auto loopRun = [&](const Subject &s, RunResult &out, const std::string &tag) {
            return [&opt, &picture, &logs, sp = &s, op = &out, tag] {
                *op = guarded([&](RunResult &r) {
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

    // 6. Response: strokes on trees by real X input, to the first damage of the hit gauge (and the tree).
    //    One game at a time, nothing else of the benchmark running beside it.
    std::vector<StrokeResult> clicks, presses;
    std::string responseNote;
    bool keysMissing = false;
    const std::string keysDir = opt.keysGameDir.empty() ? game.string() : fs::absolute(opt.keysGameDir).string();
    fs::path keysGame = game;
    if (opt.doResponse && !opt.keysGameDir.empty()) {
        keysGame = fs::path(work) / "game-keys";
        copyFolder(keysDir, keysGame);
    }
    const Subject gameKeys{"game", (keysGame / "kaatola").string(), keysGame.string(), true, {}};
    std::printf("response: %d strokes by clicks and %d by keys, one game at a time, KAATOLA_SEED=%d\n", opt.strokes,
                opt.strokes, opt.seed);
    for (int keys = 0; opt.doResponse && keys < 2; ++keys) {
        std::vector<StrokeResult> &into = keys ? presses : clicks;
        for (int i = 0; i < 6 && int(into.size()) < opt.strokes && !(keys && keysMissing); ++i) {
            ResponseResult rr;
            const std::string tag = std::string(keys ? "keys-" : "clicks-") + std::to_string(i + 1);
            const RunResult r = guarded([&](RunResult &) {
                Run run(opt, keys ? gameKeys : gameS, Audio::Music, logs, tag);
                run.setEnv("KAATOLA_SEED", std::to_string(opt.seed + i));
                run.start(picture);
                run.beginDay();
                run.response(keys, opt.strokes - int(into.size()), rr);
            });
            report(tag.c_str(), i + 1, r);
            into.insert(into.end(), rr.strokes.begin(), rr.strokes.end());
            keysMissing = keysMissing || (keys && rr.keysMissing);
            char b[200];
            std::snprintf(b, sizeof b, "%s: %zu strokes on %d trees, %d strokes without a repaint%s%s%s", tag.c_str(),
                          rr.strokes.size(), rr.trees, rr.lost,
                          keys && rr.noFrame ? (", cursor frame not found on " + std::to_string(rr.noFrame)).c_str()
                                             : "",
                          rr.note.empty() ? "" : "; ", rr.note.c_str());
            responseNote += std::string("  ") + b + "\n";
            if (opt.verbose)
                std::printf("  %s\n", b);
        }
    }

    // 7. The busy machine: the game, its X server and this driver on two cores, two spinning processes beside.
    Figures busyDay, busyBeat, busyUnder;
    std::string busyNote;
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
    double worstBeat = 0, worstDayOff = 0;
    int totalUnder = 0;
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

    std::printf("\n");
    printRow({"figure", "game", "anchor", "ratio", "goal"});
    printRow({"---", "---", "---", "---", "---"});
    printRow({"exec → start picture mapped and painted (bare anchor)", startGame.text("%.0f", " ms"),
              startAnchor.text("%.0f", " ms"), startRatio.text("%.2f", " ×"), goal("≤ 1.1 ×", startRatio, 1.1)});
    printRow({"peak memory in the first minute of a day (bare anchor)", memGame.text("%.1f", " MiB"),
              memAnchor.text("%.1f", " MiB"), memRatio.text("%.2f", " ×"), goal("≤ 1.1 ×", memRatio, 1.1)});
    printRow({"· resident then: anonymous", anonGame.text("%.1f", " MiB"), anonAnchor.text("%.1f", " MiB"), "—", "—"});
    printRow({"· resident then: mapped from files (code, fonts)", fileGame.text("%.1f", " MiB"),
              fileAnchor.text("%.1f", " MiB"), "—", "—"});
    printRow({"whole-process CPU in a day, with music (drawing anchor)", cpuGame.text("%.2f", " %"),
              cpuAnchor.text("%.2f", " %"), cpuRatio.text("%.2f", " ×"), goal("≤ 1.0 ×", cpuRatio, 1.0)});
    printRow({"· of it, the sound thread (the music)", soundGame.text("%.2f", " %"), soundAnchor.text("%.2f", " %"),
              soundRatio.text("%.2f", " ×"), "—"});
    printRow({"· of it, all the other threads", restGame.text("%.2f", " %"), restAnchor.text("%.2f", " %"), "—", "—"});
    printRow({"the same without music (no audio device)", cpuGameQuiet.text("%.2f", " %"),
              cpuAnchorQuiet.text("%.2f", " %"), cpuQuietRatio.text("%.2f", " ×"),
              goal("≤ 0.9 ×", cpuQuietRatio, 0.9)});
    printRow({"main-thread wake-ups per second in a day", wakeGame.text("%.1f", ""), wakeAnchor.text("%.1f", ""), "—",
              goal("≤ 12", wakeGame, 12)});
    printRow({"hitch on the UI thread when MUSA.MID loops", hitchGame.text("%.1f", " ms"),
              hitchAnchor.text("%.1f", " ms"), "—", goal("none over 5 ms", hitchGame, 5)});
    auto strokeRows = [&](const char *what, const std::vector<StrokeResult> &v, bool pending) {
        std::vector<double> ms;
        for (const StrokeResult &s : v)
            ms.push_back(s.ms);
        char a[64], b[64];
        if (pending || ms.empty()) {
            printRow({std::string(what) + ": median", pending ? "pending (no keyboard cursor)" : "—", "—", "—",
                      "≤ 4 ms (not measured)"});
            printRow({std::string(what) + ": 99th percentile", "—", "—", "—", "≤ 16 ms (not measured)"});
            return;
        }
        const double med = median(ms), p99 = percentile(ms, 99);
        std::snprintf(a, sizeof a, "%.2f ms (%zu strokes)", med, ms.size());
        std::snprintf(b, sizeof b, "%.2f ms (max %.1f)", p99, *std::max_element(ms.begin(), ms.end()));
        const bool enough = int(ms.size()) >= 200;
        printRow({std::string(what) + ": median", a, "—", "—",
                  std::string("≤ 4 ms")
                      + (!enough        ? " too few"
                             : med <= 4 ? " met"
                                        : " NOT MET")});
        printRow({std::string(what) + ": 99th percentile", b, "—", "—",
                  std::string("≤ 16 ms")
                      + (!enough         ? " too few"
                             : p99 <= 16 ? " met"
                                         : " NOT MET")});
    };
    strokeRows("click on a tree → gauge and tree repainted", clicks, false);
    strokeRows("key press → gauge and tree repainted", presses, keysMissing);
    {
        char a[64];
        const bool measured = !busyDay.values.empty();
        std::snprintf(a, sizeof a, "within %.2f %%", worstDayOff * 100);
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
        printRow({"busy machine: music underruns in a day", busyUnder.text("%.0f", ""), "—", "—",
                  std::string("none")
                      + (!measured             ? " (not measured)"
                             : totalUnder == 0 ? " met"
                                               : " NOT MET")});
    }
    std::printf("\n");
    std::printf("- each figure: the median of the runs (lowest–highest); a ratio is the median of the game over "
                "the anchor in each pair of runs made side by side.\n");
    std::printf("- start-up: fork → the first frame on the X screen whose rows match ALKU.BMP; the game and the "
                "anchor alternate, one at a time.\n");
    std::printf("- peak memory: VmHWM %.0f s after the start picture closed (the game's night falls at 30.5 s).\n",
                opt.memoryS);
    std::printf("- CPU: utime+stime of the whole process over %.0f s. With music: SDL_AUDIODRIVER=disk into "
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
    std::printf("- wake-ups: voluntary+involuntary context switches of the main thread over the same %.0f s.\n",
                opt.cpuS);
    std::printf("- hitch: MUSA.MID replaced by a %.1f s piece (one chord, then silence) in a copy of the folder. "
                "The UI thread gets a _NET_WM_PING every %.1f ms for %.0f s; Qt answers it on that thread. A loop is "
                "an onset heard in the mixer's output (disk driver into a FIFO); its hitch is the longest answer "
                "from 300 ms before to 100 ms after it. The figure is each run's worst loop.\n",
                opt.shortMidiS, opt.pingIntervalMs, opt.hitchS);
    if (opt.doLoop)
        std::printf("  loops heard: game %d (%d over %.0f ms, median %.1f ms; soundfont read again %d times), "
                    "anchor %d (%d over %.0f ms, median %.1f ms).\n",
                    tallyGame.loops, tallyGame.over, opt.stallMs, median(tallyGame.all), tallyGame.reloads,
                    tallyAnchor.loops, tallyAnchor.over, opt.stallMs, median(tallyAnchor.all));
    if (opt.doLoop)
        std::printf("  the longest wait away from the loops (the machine's own noise): game %s, anchor %s.\n",
                    elseGame.text("%.1f", " ms").c_str(), elseAnchor.text("%.1f", " ms").c_str());
    std::printf(
        "- the anchors: start-up and peak memory against the bare anchor (its start picture and the music, "
        "nothing else); CPU against the drawing anchor (runtime_anchor --draw): the same start picture, then "
        "a window of the game's client size with BACK.BMP where the game has it, updating only the changed "
        "rectangle: an 80 x 30 four-frame strip and a 31 x 32 sprite every 100 ms, a pie clock every "
        "500 ms, two gauges every second, MUSA.MID through SDL2_mixer and FluidSynth with the same soundfont.\n");
    auto slowest = [&](const char *what, const std::vector<StrokeResult> &v) {
        if (v.empty())
            return;
        std::vector<double> ms;
        for (const StrokeResult &x : v)
            ms.push_back(x.ms);
        const double p99 = percentile(ms, 99);
        std::vector<const StrokeResult *> slow;
        for (const StrokeResult &x : v)
            if (x.ms >= p99)
                slow.push_back(&x);
        std::sort(slow.begin(), slow.end(), [](auto *a, auto *b) { return a->ms > b->ms; });
        int felled = 0;
        for (const StrokeResult &x : v)
            felled += x.felled;
        std::printf("  %s: %zu strokes (%d felled a tree); at or over the 99th percentile (%.2f ms):\n", what, v.size(),
                    felled, p99);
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
    if (failures)
        std::printf("%d runs failed; their logs are in %s\n", failures, logs.c_str());
    if (opt.keep.empty() && !failures)
        fs::remove_all(work);
    return failures ? 1 : 0;
}
