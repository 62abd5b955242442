// Painter helpers of the portraits, the goods and the full-window pictures, on top of the toolkit.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPoint>
#include <QPolygon>

#include "toolkit.h"

#include <initializer_list>
#include <vector>

namespace art::pk {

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

// A clear layer to paint on with QPainter; keyed or set on a background afterwards.
inline QImage clearCanvas(int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

} // namespace art::pk
