// Painter helpers of the portraits, the goods and the full-window pictures, on top of the toolkit.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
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

// A closed polygon as a path.
inline QPainterPath polyPath(std::initializer_list<QPointF> pts)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(pts)));
    path.closeSubpath();
    return path;
}

inline void fillPath(QPainter &p, const QPainterPath &path, const QColor &c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(path);
}

// The shape with a rim of `width` pixels in `rim` round it: the old sprite look.
inline void rimmed(QPainter &p, const QPainterPath &path, const QColor &c, const QColor &rim, double width)
{
    QPainterPathStroker st;
    st.setWidth(width);
    st.setJoinStyle(Qt::MiterJoin);
    fillPath(p, path.united(st.createStroke(path)), rim);
    fillPath(p, path, c);
}

// A clear layer to paint on with QPainter; keyed or set on a background afterwards.
inline QImage clearCanvas(int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

} // namespace art::pk
