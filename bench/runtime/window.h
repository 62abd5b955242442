// The game window seen from outside: its items' places, its pixels, its damage.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>

#include <cmath>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "base.h"
#include "picture.h"
#include "xserver.h"

namespace bench {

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
std::optional<TopWindow> gameWindow(Display *d);
// The window's pixels in a rectangle of its own coordinates.
Picture grab(Display *d, Window w, const Rect &r);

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

} // namespace bench
