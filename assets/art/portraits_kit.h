// Small drawing helpers shared by the portraits, the goods and the full-window pictures.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPoint>
#include <QPolygon>

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace art::pk {

// A fixed-seed generator so every run paints the same bytes.
class Rng {
public:
    explicit Rng(std::uint32_t seed) : s_(seed ? seed : 1u) {}
    std::uint32_t next()
    {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return s_;
    }
    int range(int lo, int hi) { return lo + int(next() % std::uint32_t(hi - lo + 1)); }
    double unit() { return double(next() % 100000u) / 100000.0; }

private:
    std::uint32_t s_;
};

inline QColor mix(const QColor &a, const QColor &b, double t)
{
    return QColor(int(a.red() + (b.red() - a.red()) * t + 0.5), int(a.green() + (b.green() - a.green()) * t + 0.5),
                  int(a.blue() + (b.blue() - a.blue()) * t + 0.5));
}

// 4 x 4 ordered-dither threshold in 0..1.
inline double bayer(int x, int y)
{
    static const int m[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return (m[y & 3][x & 3] + 0.5) / 16.0;
}

// A vertical run of a few flat shades, dithered where one gives way to the next: the old
// palette look, with no smooth gradient anywhere.
inline void ditherBands(QImage &img, const QRect &r, const std::vector<QColor> &shades)
{
    const int n = int(shades.size());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const double f = r.height() > 1 ? double(y - r.top()) / (r.height() - 1) * (n - 1) : 0.0;
        const int i = qBound(0, int(f), n - 1);
        const double t = f - i;
        QRgb *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = r.left(); x <= r.right(); ++x) {
            const bool up = i + 1 < n && t > bayer(x, y);
            line[x] = (up ? shades[i + 1] : shades[i]).rgb();
        }
    }
}

inline void poly(QPainter &p, std::initializer_list<QPoint> pts, const QColor &c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPolygon(QPolygon(QList<QPoint>(pts)));
}

inline void ellipse(QPainter &p, const QRectF &r, const QColor &c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(r);
}

inline void rect(QPainter &p, const QRect &r, const QColor &c) { p.fillRect(r, c); }

inline void line(QPainter &p, QPoint a, QPoint b, const QColor &c, int w = 1)
{
    p.setPen(QPen(c, w, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(a, b);
    p.setPen(Qt::NoPen);
}

// Layers are drawn on a clear canvas; this turns the canvas into a keyed picture: what is
// mostly covered becomes solid (composed onto a dark rim colour, so a soft edge never meets
// the key), the rest becomes the key.
inline QImage keyOut(const QImage &canvas, const QColor &key, const QColor &rim)
{
    QImage src = canvas.convertToFormat(QImage::Format_ARGB32);
    QImage out(src.size(), QImage::Format_RGB32);
    const QRgb k = key.rgb();
    for (int y = 0; y < src.height(); ++y) {
        const QRgb *s = reinterpret_cast<const QRgb *>(src.constScanLine(y));
        QRgb *d = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < src.width(); ++x) {
            const int a = qAlpha(s[x]);
            if (a < 128) {
                d[x] = k;
                continue;
            }
            const double t = a / 255.0;
            QRgb v = qRgb(int(qRed(s[x]) * t + rim.red() * (1 - t) + 0.5),
                          int(qGreen(s[x]) * t + rim.green() * (1 - t) + 0.5),
                          int(qBlue(s[x]) * t + rim.blue() * (1 - t) + 0.5));
            if ((v & 0xffffff) == (k & 0xffffff))
                v = qRgb(qRed(v) ^ 1, qGreen(v), qBlue(v));
            d[x] = v | 0xff000000u;
        }
    }
    return out;
}

// Nudges every pixel that happens to equal one of the game's see-through colours, so an
// opaque picture never has a hole.
inline void avoidKeys(QImage &img)
{
    static const QRgb keys[] = {qRgb(255, 255, 0), qRgb(128, 0, 128), qRgb(128, 0, 0), qRgb(192, 192, 192)};
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            const QRgb v = img.pixel(x, y) | 0xff000000u;
            for (QRgb k : keys)
                if (v == k)
                    img.setPixel(x, y, qRgb(qRed(v) ^ 1, qGreen(v), qBlue(v)));
        }
    }
}

// A clear canvas to paint layers on, with the painter set for hard edges.
inline QImage clearCanvas(int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

} // namespace art::pk
