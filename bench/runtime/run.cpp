#include "run.h"

#include <stdexcept>
#include <thread>

namespace bench {

Run::Run(const Options &o, const Subject &s, Audio audio, const std::string &logDir, const std::string &tag,
         bool listen)
    : m_opt(o)
    , m_subject(s)
    , m_audio(audio)
    , m_log(logDir + "/" + tag + ".log")
    , m_runtime(logDir + "/runtime-" + tag)
{
    m_soundFont = o.soundFont;
    fs::create_directories(m_runtime);
    fs::permissions(m_runtime, fs::perms::owner_all);
    if (listen && audio == Audio::Music)
        m_listener = std::make_unique<Listener>(m_runtime + "/audio.fifo");
}

Run::~Run()
{
    m_child.stop();
    m_listener.reset();
    m_card.reset();
}

void Run::start(const Picture &picture)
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
    // The same soundfont for every program, and the same game each time.
    env["KAATOLA_SOUNDFONT"] = m_soundFont;
    if (m_subject.isGame)
        env["KAATOLA_SEED"] = std::to_string(m_opt.seed);
    for (const auto &[k, v] : m_extraEnv)
        env[k] = v;
    std::vector<std::string> argv{m_subject.exe};
    argv.insert(argv.end(), m_subject.args.begin(), m_subject.args.end());
    if (!m_subject.isGame)
        argv.insert(argv.end(), {"--soundfont", m_soundFont});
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

// Clicks the start picture away; the day begins when it has gone (the anchor's stays).
void Run::beginDay()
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

void Run::cover()
{
    Display *d = m_x->display();
    XSetWindowAttributes a{};
    a.override_redirect = True;
    a.background_pixel = BlackPixel(d, DefaultScreen(d));
    m_cover = XCreateWindow(d, DefaultRootWindow(d), 0, 0, unsigned(DisplayWidth(d, DefaultScreen(d))),
                            unsigned(DisplayHeight(d, DefaultScreen(d))), 0, CopyFromParent, InputOutput,
                            CopyFromParent, CWOverrideRedirect | CWBackPixel, &a);
    XMapRaised(d, m_cover);
    XSync(d, False);
}

Sample Run::alive(std::optional<Sample> s)
{
    if (!s || !m_child.alive())
        throw std::runtime_error(m_subject.label + " ended during the run (see " + m_log + ")");
    return *s;
}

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
} // namespace bench
