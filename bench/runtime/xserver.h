// The private X server and what the driver sees on it: the top-level windows, the start picture, a click.
#pragma once

#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "picture.h"
#include "process.h"

namespace bench {

// An Xvfb of its own on a display number taken from a range no other server uses (the lowest free
// number, which Xvfb's -displayfd would take, is where other people's servers come and go).
class XServer {
public:
    explicit XServer(const std::string &logPath, const cpu_set_t *cores = nullptr);
    // The first display number tried; each server takes the next free one from there.
    static void setDisplayBase(int base);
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
std::vector<TopWindow> viewableWindows(Display *d);

// True when the screen shows the picture at the window's place: rows across its height, each nearly
// every pixel within a small tolerance (the server holds exact 24-bit colour, so it is exact in practice).
// The game's picture window draws its hint ("Napsauta tai paina Enter …") on a band this high along the
// picture's bottom edge; the rows compared lie above it.
constexpr int kHintBand = 24;

bool showsPicture(Display *d, const TopWindow &w, const Picture &pic);

void click(const std::string &display, const std::string &logPath, int x, int y);

} // namespace bench
