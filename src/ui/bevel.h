// The classic one-pixel 3-D edge shared by panels and picture buttons.
#pragma once

#include "colors.h"
#include "devicepixels.h"

#include <QPainter>
#include <QRect>

namespace ui {

// Highlight on the top and left edges and shadow on the others when raised, the other way round
// when sunken. Each line is a row or column of logical pixels filled as such: a pen's line on a scaled
// display is one device pixel thin or falls partly outside the item, and leaves the fill showing
// between the edge and the item beside it.
inline void drawBevel(QPainter &p, const QRect &r, bool raised)
{
    if (r.width() < 2 || r.height() < 2)
        return;
    const QColor light = toQColor(clWhite);
    const QColor dark = toQColor(clGray);
    fillAligned(p, QRect(r.left(), r.top(), r.width(), 1), raised ? light : dark);
    fillAligned(p, QRect(r.left(), r.top(), 1, r.height()), raised ? light : dark);
    fillAligned(p, QRect(r.left(), r.bottom(), r.width(), 1), raised ? dark : light);
    fillAligned(p, QRect(r.right(), r.top(), 1, r.height()), raised ? dark : light);
}

} // namespace ui
