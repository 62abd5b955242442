// The drawing toolkit: hard-edged shapes, dithering and the key-colour rules.
#include "toolkit.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace art {

// The result is always 32 bits per pixel with no alpha in use. The fill and shade functions that
// write through scanLine as QRgb rely on that layout, so an image handed to them must be a 32-bit
// one.
QImage canvas(int w, int h, const QColor &fill)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(fill);
    return img;
}

// Interpolates each channel separately, with t = 0 giving a and t = 1 giving b. A t outside that
// range extrapolates, and the clamp then holds the channel in 0..255. Halfway from 0 to 255 is
// 127.5, which rounds to 128. The alpha of both inputs is dropped.
QColor mix(const QColor &a, const QColor &b, double t)
{
    auto ch = [t](int x, int y) { return std::clamp(int(std::lround(x + (y - x) * t)), 0, 255); };
    return QColor(ch(a.red(), b.red()), ch(a.green(), b.green()), ch(a.blue(), b.blue()));
}

// The sign of f picks the direction: 0.25 goes a quarter of the way to white, and -0.25 goes a
// quarter of the way to black, so a channel of 200 becomes 150.
QColor shade(const QColor &c, double f)
{
    return f >= 0 ? mix(c, QColor(255, 255, 255), f) : mix(c, QColor(0, 0, 0), -f);
}

double bayer(int x, int y)
{
    static const int m[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    // The half step keeps every threshold strictly between 0 and 1, from 0.03125 to 0.96875. A
    // fraction of 0 therefore never passes the test in ditherPick and a fraction of 1 always does.
    // Masking with 3 repeats the 4x4 tile across the image.
    return (m[y & 3][x & 3] + 0.5) / 16.0;
}

// Spreads t over the shades and lets the bayer threshold choose between the two nearest. With
// three shades and t = 0.55, f is 1.1, so i is 1 and the fraction 0.1; only the two lowest
// thresholds of the tile lie below it, and 2 pixels in 16 take shades[2]. The list must hold at
// least one shade.
QColor ditherPick(const std::vector<QColor> &shades, double t, int x, int y)
{
    const int n = int(shades.size());
    if (n == 1)
        return shades[0];
    const double f = std::clamp(t, 0.0, 1.0) * (n - 1);
    // At t = 1, f equals n - 1, and without this cap i + 1 would run past the end. Capped, the
    // fraction becomes 1 and the last shade is chosen.
    const int i = std::min(int(f), n - 2);
    return (f - i) > bayer(x, y) ? shades[i + 1] : shades[i];
}

namespace {

bool inside(const QImage &img, int x, int y) { return x >= 0 && y >= 0 && x < img.width() && y < img.height(); }

// Fills the pixels whose centres lie inside the path.
void fillPath(QImage &img, const QPainterPath &path, const QColor &c)
{
    // The margin allows for rounding of the bounds, and the intersection keeps the raw scan line
    // writes inside the image. A path wholly outside gives an empty rectangle, so the loops do not
    // run.
    const QRect b = path.boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1).intersected(img.rect());
    const QRgb v = c.rgb();
    for (int y = b.top(); y <= b.bottom(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = b.left(); x <= b.right(); ++x)
            if (path.contains(QPointF(x + 0.5, y + 0.5)))
                line[x] = v;
    }
}

} // namespace

void fillRect(QImage &img, const QRect &r, const QColor &c)
{
    const QRect b = r.intersected(img.rect());
    const QRgb v = c.rgb();
    for (int y = b.top(); y <= b.bottom(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = b.left(); x <= b.right(); ++x)
            line[x] = v;
    }
}

void fillPolygon(QImage &img, const QPolygonF &poly, const QColor &c)
{
    QPainterPath p;
    p.addPolygon(poly);
    p.closeSubpath();
    // Under the winding rule, parts that overlap in the same direction stay solid; the default
    // odd-even rule would leave holes there.
    p.setFillRule(Qt::WindingFill);
    fillPath(img, p, c);
}

void fillEllipse(QImage &img, const QRectF &r, const QColor &c)
{
    const double cx = r.center().x(), cy = r.center().y();
    const double rx = r.width() / 2.0, ry = r.height() / 2.0;
    // A flat or inverted rectangle draws nothing, which also keeps the divisions below away from
    // zero.
    if (rx <= 0 || ry <= 0)
        return;
    const QRect b = r.toAlignedRect().adjusted(-1, -1, 1, 1).intersected(img.rect());
    const QRgb v = c.rgb();
    for (int y = b.top(); y <= b.bottom(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = b.left(); x <= b.right(); ++x) {
            const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
            // Tests the pixel centre against the unit circle. In a 4x4 rectangle at the origin,
            // pixel (0, 0) gives 0.5625 + 0.5625 = 1.125 and stays out, while (1, 0) gives 0.625
            // and is painted, so just the corners are missing.
            if (dx * dx + dy * dy <= 1.0)
                line[x] = v;
        }
    }
}

// Paints each pixel whose centre is close enough to the nearest point of the segment. That point
// comes from projecting the centre onto the line, with t clamped so it cannot pass either end.
// When a and b coincide, t stays 0 and the result is a dot.
void drawLine(QImage &img, QPointF a, QPointF b, double width, const QColor &c)
{
    const double len = std::hypot(b.x() - a.x(), b.y() - a.y());
    const double r = std::max(width, 1.0) / 2.0;
    const QRect box =
        QRectF(a, b).normalized().adjusted(-r - 1, -r - 1, r + 1, r + 1).toAlignedRect().intersected(img.rect());
    const QRgb v = c.rgb();
    for (int y = box.top(); y <= box.bottom(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = box.left(); x <= box.right(); ++x) {
            const double px = x + 0.5, py = y + 0.5;
            double t = 0;
            if (len > 0)
                t = std::clamp(((px - a.x()) * (b.x() - a.x()) + (py - a.y()) * (b.y() - a.y())) / (len * len), 0.0,
                               1.0);
            const double qx = a.x() + t * (b.x() - a.x()), qy = a.y() + t * (b.y() - a.y());
            // Thin lines keep at least one pixel per step so they never break up.
            const double d = std::max(std::abs(px - qx), std::abs(py - qy));
            // Wider lines use the straight distance, which gives even thickness and round ends. Up
            // to width 1, the larger axis offset is compared with 0.5 instead: a centre 0.4 off on
            // both axes is painted, though its straight distance of about 0.57 would reject it.
            const double e = std::hypot(px - qx, py - qy);
            if ((width <= 1.0 ? d : e) <= r + (width <= 1.0 ? 0.0 : 0.0))
                line[x] = v;
        }
    }
}

void setPixel(QImage &img, int x, int y, const QColor &c)
{
    if (inside(img, x, y))
        img.setPixel(x, y, c.rgb());
}

// Moves a colour that equals one of the four keys by one step per channel, down where possible and
// from 0 up to 1, so (255, 255, 0) would turn into (254, 254, 1). Other colours keep their RGB.
// The result is opaque either way.
QColor offKey(const QColor &c)
{
    const QRgb v = c.rgb() & 0xffffff;
    for (const QColor &k : {kYellow, kPurple, kMaroon, kSilver})
        if (v == (k.rgb() & 0xffffff))
            return QColor(c.red() > 0 ? c.red() - 1 : 1, c.green() > 0 ? c.green() - 1 : 1,
                          c.blue() > 0 ? c.blue() - 1 : 1);
    return QColor(c.red(), c.green(), c.blue());
}

void clearKeys(QImage &img)
{
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            const QColor o = offKey(c);
            // Compares with an opaque copy of c, because offKey drops alpha and a translucent
            // pixel would otherwise count as changed.
            if (o != QColor(c.red(), c.green(), c.blue()))
                img.setPixel(x, y, o.rgb());
        }
}

// Turns alpha into a hard cut: below 128 a pixel becomes the key, from 128 up it keeps its full
// colour. Drawn pixels go through offKey so that artwork which happens to match a key is not taken
// for see-through.
QImage keyed(const QImage &argb, const QColor &key)
{
    const QImage src = argb.convertToFormat(QImage::Format_ARGB32);
    QImage out(src.size(), QImage::Format_RGB32);
    for (int y = 0; y < src.height(); ++y) {
        const QRgb *in = reinterpret_cast<const QRgb *>(src.constScanLine(y));
        QRgb *o = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < src.width(); ++x) {
            if (qAlpha(in[x]) < 128)
                o[x] = key.rgb();
            else
                o[x] = offKey(QColor(qRed(in[x]), qGreen(in[x]), qBlue(in[x]))).rgb();
        }
    }
    return out;
}

// Makes the same cut as keyed, but partly transparent pixels that survive are first blended over
// edge. A white pixel at half alpha over a black edge ends up mid grey, where keyed would leave it
// white.
QImage keyedSoft(const QImage &argb, const QColor &key, const QColor &edge)
{
    QImage flat(argb.size(), QImage::Format_ARGB32);
    flat.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the pixels of flat are read.
        QPainter p(&flat);
        p.fillRect(flat.rect(), edge);
        p.drawImage(0, 0, argb);
    }
    // The cut needs the alpha of the original picture, since flat has already been filled with
    // edge.
    const QImage src = argb.convertToFormat(QImage::Format_ARGB32);
    QImage out(argb.size(), QImage::Format_RGB32);
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x) {
            if (qAlpha(src.pixel(x, y)) < 128)
                out.setPixel(x, y, key.rgb());
            else
                out.setPixel(x, y, offKey(flat.pixelColor(x, y)).rgb());
        }
    return out;
}

void blitKeyed(QImage &dst, const QImage &src, QPoint p, const QColor &key)
{
    const QRgb k = key.rgb() & 0xffffff;
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x) {
            const QRgb v = src.pixel(x, y);
            // The mask leaves alpha out of the key comparison. Pixels that fall outside dst are
            // skipped, so p may be negative or hang over an edge.
            if ((v & 0xffffff) != k && inside(dst, p.x() + x, p.y() + y))
                dst.setPixel(p.x() + x, p.y() + y, v | 0xff000000u);
        }
}

} // namespace art

namespace art {

namespace {

void shadePath(QImage &img, const QPainterPath &path, const Shader &shader)
{
    const QRect b = path.boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1).intersected(img.rect());
    for (int y = b.top(); y <= b.bottom(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = b.left(); x <= b.right(); ++x)
            if (path.contains(QPointF(x + 0.5, y + 0.5)))
                line[x] = shader(x, y).rgb();
    }
}

// Marks the key pixels reachable from the border (4-neighbours).
std::vector<char> reachable(const QImage &img, QRgb key)
{
    const int w = img.width(), h = img.height();
    std::vector<char> seen(size_t(w) * size_t(h), 0);
    std::vector<int> stack;
    auto push = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= w || y >= h)
            return;
        const size_t i = size_t(y) * size_t(w) + size_t(x);
        if (seen[i] || (img.pixel(x, y) & 0xffffff) != (key & 0xffffff))
            return;
        // Marking on push, not on pop, puts each pixel on the stack at most once, even when
        // several neighbours reach it.
        seen[i] = 1;
        stack.push_back(int(i));
    };
    // The fill starts from all four sides. Corners are offered twice, and push ignores the repeat.
    for (int x = 0; x < w; ++x) {
        push(x, 0);
        push(x, h - 1);
    }
    for (int y = 0; y < h; ++y) {
        push(0, y);
        push(w - 1, y);
    }
    while (!stack.empty()) {
        const int i = stack.back();
        stack.pop_back();
        const int x = i % w, y = i / w;
        push(x + 1, y);
        push(x - 1, y);
        push(x, y + 1);
        push(x, y - 1);
    }
    return seen;
}

} // namespace

void shadePolygon(QImage &img, const QPolygonF &poly, const Shader &shader)
{
    QPainterPath p;
    p.addPolygon(poly);
    p.closeSubpath();
    p.setFillRule(Qt::WindingFill);
    shadePath(img, p, shader);
}

// Uses the same centre test as fillEllipse, so both cover the same pixels for the same rectangle.
// The shader receives image coordinates, not ones relative to r.
void shadeEllipse(QImage &img, const QRectF &r, const Shader &shader)
{
    const double cx = r.center().x(), cy = r.center().y();
    const double rx = r.width() / 2.0, ry = r.height() / 2.0;
    if (rx <= 0 || ry <= 0)
        return;
    const QRect b = r.toAlignedRect().adjusted(-1, -1, 1, 1).intersected(img.rect());
    for (int y = b.top(); y <= b.bottom(); ++y)
        for (int x = b.left(); x <= b.right(); ++x) {
            const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
            if (dx * dx + dy * dy <= 1.0)
                img.setPixel(x, y, shader(x, y).rgb());
        }
}

Shader litFrom(const QRectF &r, const std::vector<QColor> &shades, double bias)
{
    // Captures by value, so the shader stays usable after the caller's rectangle and shade list
    // are gone.
    return [r, shades, bias](int x, int y) {
        // The floor of 0.5 on the half extent prevents division by zero for an empty rectangle.
        const double dx = (x + 0.5 - r.center().x()) / std::max(r.width() / 2.0, 0.5);
        const double dy = (y + 0.5 - r.center().y()) / std::max(r.height() / 2.0, 0.5);
        // Light from the upper left: bright there, dark toward the lower right.
        const double t = 0.55 - 0.35 * dx - 0.35 * dy + bias;
        // Shades must run from dark to bright. With no bias the centre gets 0.55, the upper left
        // corner 1.25 and the lower right -0.15; ditherPick clamps the last two to the brightest
        // and darkest shade.
        return ditherPick(shades, t, x, y);
    };
}

// Repaints key pixels that have no 4-neighbour path of key colour to the border. A diagonal gap
// does not count as a way out, so an area open only at a corner is filled too.
void sealHoles(QImage &img, const QColor &key, const QColor &fill)
{
    const std::vector<char> seen = reachable(img, key.rgb());
    const QRgb k = key.rgb() & 0xffffff;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if ((img.pixel(x, y) & 0xffffff) == k && !seen[size_t(y) * size_t(img.width()) + size_t(x)])
                img.setPixel(x, y, fill.rgb());
}

void outlineShape(QImage &img, const QColor &key, const QColor &line)
{
    const QRgb k = key.rgb() & 0xffffff;
    // Neighbours are read from an untouched copy. Reading img itself would make fresh outline
    // pixels count as drawn, and the line would spread across the background.
    const QImage src = img.copy();
    auto drawn = [&](int x, int y) {
        // Positions beyond the image count as not drawn, so the border itself does not attract an
        // outline.
        return x >= 0 && y >= 0 && x < src.width() && y < src.height() && (src.pixel(x, y) & 0xffffff) != k;
    };
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (!drawn(x, y) && (drawn(x + 1, y) || drawn(x - 1, y) || drawn(x, y + 1) || drawn(x, y - 1)))
                img.setPixel(x, y, line.rgb());
    // A notch one pixel wide closes under the outline; what it closed is shade, not see-through.
    sealHoles(img, key, line);
}

// Tells whether no key pixel is enclosed, by the same reachability that sealHoles uses. An image
// without key pixels also gives true.
bool keyReachesBorder(const QImage &img, const QColor &key)
{
    const std::vector<char> seen = reachable(img, key.rgb());
    const QRgb k = key.rgb() & 0xffffff;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if ((img.pixel(x, y) & 0xffffff) == k && !seen[size_t(y) * size_t(img.width()) + size_t(x)])
                return false;
    return true;
}

// Repeats each source pixel as a scale by scale block with no blending, so no new colours arise.
// At scale 3, output columns 0 to 2 all read source column 0.
QImage enlarged(const QImage &img, int scale)
{
    const QImage src = img.convertToFormat(QImage::Format_ARGB32);
    QImage out(src.width() * scale, src.height() * scale,
               img.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y) {
        const QRgb *in = reinterpret_cast<const QRgb *>(src.constScanLine(y / scale));
        QRgb *o = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            o[x] = in[x / scale];
    }
    return out;
}

} // namespace art
