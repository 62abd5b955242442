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
std::vector<TopWindow> viewableWindows(Display *d);

// True when the screen shows the picture at the window's place: rows across its height, each nearly
// every pixel within a small tolerance (the server holds exact 24-bit colour, so it is exact in practice).
// The game's picture window draws its hint ("Napsauta tai paina Enter …") on a band this high along the
// picture's bottom edge; the rows compared lie above it.
constexpr int kHintBand = 24;

bool showsPicture(Display *d, const TopWindow &w, const Picture &pic);

void click(const std::string &display, const std::string &logPath, int x, int y);

} // namespace bench
