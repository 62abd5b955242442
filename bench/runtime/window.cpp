/*
 * Picks the game's window out of the top-level ones by its size and copies window pixels into a
 * Picture.
 */
#include "window.h"

#include <X11/Xutil.h>

namespace bench {

std::optional<TopWindow> gameWindow(Display *d)
{
    // Strictly taller than the client area, since the menu bar adds height; the first match wins.
    for (const TopWindow &w : viewableWindows(d))
        if (w.w == kClientW && w.h > kClientH)
            return w;
    return std::nullopt;
}

Picture grab(Display *d, Window w, const Rect &r)
{
    Picture p;
    XImage *img = XGetImage(d, w, r.x, r.y, unsigned(r.w), unsigned(r.h), AllPlanes, ZPixmap);
    // A failed capture gives back the default Picture.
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

} // namespace bench
