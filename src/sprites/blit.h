// Drawing a picture part within a paint region, shared by the two sprite controls.
#pragma once

#include <QImage>
#include <QPainter>
#include <QRegion>

namespace sprites {

// Copies the part of img at `from` onto the rectangle `to` (same size), only within region. A region of
// several rectangles is drawn one rectangle at a time, each as its own clip: the raster engine blends a
// single clip rectangle on its fast path, but a many-piece clip span by span at several times the cost.
inline void drawWithin(QPainter &p, const QRegion &region, const QImage &img, const QRect &to, QPoint from)
{
    const bool pieces = region.rectCount() > 1;
    if (pieces)
        p.save();
    for (const QRect &r : region) {
        const QRect part = r & to;
        if (part.isEmpty())
            continue;
        if (pieces)
            p.setClipRect(part);
        p.drawImage(part.topLeft(), img, part.translated(from - to.topLeft()));
    }
    if (pieces)
        p.restore();
}

// Fills colour into `area`, only within region.
inline void fillWithin(QPainter &p, const QRegion &region, const QRect &area, Qt::GlobalColor colour)
{
    for (const QRect &r : region)
        p.fillRect(r & area, colour);
}

} // namespace sprites
