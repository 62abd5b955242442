// One run of a program measured: its X server, its start, its day, and what each phase reads of it.
#pragma once

#include <X11/Xlib.h>
#include <sched.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "options.h"
#include "picture.h"
#include "process.h"
#include "procstat.h"
#include "sound.h"
#include "window.h"
#include "xserver.h"

namespace bench {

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
    // Resident at that moment: what the process made itself (anonymous and shared), of it the
    // anonymous, and what is mapped from files (code, fonts; shared with whatever maps them too).
    double madeMiB = NAN, anonMiB = NAN, fileMiB = NAN;
    double madeEndMiB = NAN; // what it made itself at the end of the counting window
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
        bool listen = false);
    ~Run();

    // From exec to the first frame of the start picture on the screen. The game's messages (a failing
    // sound device says so before the picture) are answered with their OK button.
    void start(const Picture &picture);

    double startupMs() const { return m_paintedMs - m_child.execMs; }

    // Before start(): the programs on these cores only; the music into a paced sound card; more variables.
    void pinTo(const cpu_set_t *cores) { m_cores = cores; }
    void useSoundCard() { m_card = std::make_unique<SoundCard>(m_runtime + "/card.fifo"); }
    void setEnv(const std::string &k, const std::string &v) { m_extraEnv[k] = v; }
    // The soundfont of the program (the options' own unless told).
    void useSoundFont(const std::string &path) { m_soundFont = path; }
    // After beginDay(): a window over the whole screen, as another program's covering the game.
    void cover();
    // The mean time between two looks at the screen: the resolution of startupMs.
    double pollPeriodMs() const { return startupMs() / double(m_polls); }

    // Clicks the start picture away; the day begins when it has gone (the anchor's stays).
    void beginDay();

    // CPU and wake-ups over the counting window, and the memory a minute into the day (day.cpp).
    void day(RunResult &r, bool withMemory);

    // Strokes on trees, by clicks or by keys, each timed from the real X input event to the first damage
    // of the hit gauge (and, when the stroke fells the tree, of the tree too). Returns what it got before
    // the forest closes for the night (response.cpp).
    void response(bool keys, int wanted, ResponseResult &out);

    // The keyboard cursor's frame in the forest (a ring dark outside and light inside): the inside is the
    // item it stands on, in window coordinates.
    static std::optional<Rect> cursorFrame(Display *d, Window w, int oy);

    // A day on the busy machine: the day clock's beats as the pie's damage, the night as the forest's
    // first closing frame, the music through the paced card (busy.cpp).
    void busyDay(BusyResult &out);

    // The ping probe over the window, with the loops heard in the music and the bytes read sampled
    // beside it (each reload of the soundfont reads its 5.8 MB again). A loop's hitch is the longest
    // wait of the pings sent from 300 ms before its onset to 100 ms after (loop.cpp).
    void loops(RunResult &r);

private:
    Sample alive(std::optional<Sample> s);

    const Options &m_opt;
    Subject m_subject;
    Audio m_audio;
    std::string m_log, m_runtime;
    std::unique_ptr<XServer> m_x;
    std::unique_ptr<Listener> m_listener;
    std::unique_ptr<SoundCard> m_card;
    const cpu_set_t *m_cores = nullptr;
    std::map<std::string, std::string> m_extraEnv;
    std::string m_soundFont;
    Window m_cover = 0;
    Child m_child;
    TopWindow m_picture;
    double m_paintedMs = 0, m_dayMs = 0;
    long m_polls = 0;
    int m_messages = 0; // answered before the start picture
};

// Runs each job on a thread of its own and waits for all; a failed job keeps its error.
void together(std::vector<std::function<void()>> jobs);
RunResult guarded(const std::function<void(RunResult &)> &f);

} // namespace bench
