/*
 * Starts a private Xvfb and connects to it, then offers the checks and clicks made on that
 * display. The constructor walks display numbers from a shared counter, skips those in use, and
 * keeps the first server that comes up and accepts a connection. The window list gives the places
 * at which the picture comparison reads the screen; clicks go through xdotool as a separate
 * process.
 */
#include "xserver.h"

#include <X11/Xutil.h>

#include <atomic>
#include <cstdlib>

namespace bench {

namespace {

// Atomic, so servers started from several threads at once each draw a different number.
std::atomic<int> nextDisplay{640};

bool displayTaken(int n)
{
    // Either trace counts: the socket or the lock file, so a leftover of one alone also rules the
    // number out.
    const std::string id = std::to_string(n);
    return access(("/tmp/.X11-unix/X" + id).c_str(), F_OK) == 0
        || access(("/tmp/.X" + id + "-lock").c_str(), F_OK) == 0;
}

} // namespace

void XServer::setDisplayBase(int base) { nextDisplay = base; }

XServer::XServer(const std::string &logPath, const cpu_set_t *cores)
{
    const std::string xvfb = which("Xvfb");
    if (xvfb.empty())
        throw std::runtime_error("Xvfb not found (apt-get install xvfb)");
    for (int tries = 0; tries < 200; ++tries) {
        const int n = nextDisplay++;
        if (displayTaken(n))
            continue;
        const std::string name = ":" + std::to_string(n);
        m_child = spawn({xvfb, name, "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"}, "",
                        childEnvironment({}), logPath, -1, cores);
        // Up when its socket is there; gone when another server took the number first.
        const double until = nowMs() + 10000;
        while (m_child.alive() && access(("/tmp/.X11-unix/X" + std::to_string(n)).c_str(), F_OK) != 0
               && nowMs() < until)
            sleepMs(2);
        // A server that exited, for instance because the number was taken after the check above,
        // costs one try and the next number follows.
        if (!m_child.alive())
            continue;
        for (int i = 0; i < 500 && !m_display; ++i, sleepMs(2))
            m_display = XOpenDisplay(name.c_str());
        if (!m_display) {
            // The destructor does not run when a constructor throws, so the child is stopped here.
            m_child.stop();
            throw std::runtime_error("cannot open display " + name + " (see " + logPath + ")");
        }
        m_name = name;
        return;
    }
    throw std::runtime_error("no free display from " + std::to_string(nextDisplay.load()) + " on (see " + logPath
                             + ")");
}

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

bool showsPicture(Display *d, const TopWindow &w, const Picture &pic)
{
    if (w.w != pic.w || w.h != pic.h)
        return false;
    for (int i = 0; i < 8; ++i) {
        // Eight rows from the top to the last one above the hint band: a height of 480 gives 0,
        // 65, 130 and so on to 455.
        const int y = (pic.h - 1 - kHintBand) * i / 7;
        // Read from the root, so anything covering the window counts against the match.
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
        // At least 99 percent of each row must match: 792 pixels of 800.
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

} // namespace bench
