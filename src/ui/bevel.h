// The classic one-pixel 3-D edge shared by panels and picture buttons.
#pragma once

#include "colors.h"

#include <QPainter>
#include <QRect>

namespace ui {

// Highlight on the top and left edges and shadow on the others when raised, the other way round
// when sunken.
inline void drawBevel(QPainter &p, const QRect &r, bool raised)
{
    if (r.width() < 2 || r.height() < 2)
        return;
    const QColor light = toQColor(clWhite);
    const QColor dark = toQColor(clGray);
    p.setPen(raised ? light : dark);
    p.drawLine(r.left(), r.top(), r.right(), r.top());
    p.drawLine(r.left(), r.top(), r.left(), r.bottom());
    p.setPen(raised ? dark : light);
    p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    p.drawLine(r.right(), r.top(), r.right(), r.bottom());
}

} // namespace ui
