// TTranImage: painting with the see-through colour, sizing from the picture, the pointer test.
#include "sprites/tranimag.h"

#include "sprites/blit.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace {

// 0x00BBGGRR as the 0xRRGGBB of a QRgb.
QRgb keyRgb(ui::TColor c) { return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF) & 0xFFFFFF; }

// The pixel the pointer's device pixel shows, also on a scaled display.
QPoint eventPoint(const QMouseEvent *e) { return ui::pointerPixel(e); }

} // namespace

TTranImage::TTranImage(QWidget *parent)
    : QWidget(parent)
{
    // Not WA_OpaquePaintEvent: Qt paints what lies beneath first, which is what shows through the key.
    resize(30, 30);
    setMouseTracking(true);
    if (parent)
        setVisible(true);
}

void TTranImage::SetBitMap(const QImage &picture)
{
    const QSize old = size();
    m_bitmap = picture;
    prepare();
    const int h = picture.height();
    const int w = picture.width();
    resize(w == 0 ? 30 : w, h == 0 ? 30 : h);
    // A zero dimension passes through 0 on its way to 30, and that change alone redraws the control.
    if ((w != old.width() || h != old.height()) && size() == old)
        update();
}

void TTranImage::LoadBitMap(const QImage &picture)
{
    m_bitmap = picture;
    prepare();
    update();
}

void TTranImage::SetTransparentColor(ui::TColor color)
{
    if (color == m_transparentColor)
        return;
    m_transparentColor = color;
    prepare();
    update();
}

bool TTranImage::PointOnImage(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width() || y >= height())
        return false;
    // A point beyond the picture reads as no colour at all, so it never matches the key.
    if (ui::isSystemColor(m_transparentColor) || !m_bitmap.valid(x, y))
        return true;
    return (m_bitmap.pixel(x, y) & 0xFFFFFF) != keyRgb(m_transparentColor);
}

void TTranImage::prepare()
{
    m_scaled.clear();
    if (m_bitmap.isNull()) {
        m_prepared = QImage();
        return;
    }
    if (ui::isSystemColor(m_transparentColor)) {
        m_prepared = m_bitmap.convertToFormat(QImage::Format_RGB32);
        return;
    }
    // The picture's RGB as it stands; a picture has no alpha of its own here.
    const QImage src = m_bitmap.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = keyRgb(m_transparentColor);
    m_prepared = QImage(src.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < src.height(); ++y) {
        const QRgb *in = reinterpret_cast<const QRgb *>(src.constScanLine(y));
        QRgb *out = reinterpret_cast<QRgb *>(m_prepared.scanLine(y));
        for (int x = 0; x < src.width(); ++x) {
            const QRgb rgb = in[x] & 0xFFFFFF;
            out[x] = rgb == key ? 0 : (0xFF000000 | rgb);
        }
    }
}

void TTranImage::PaintTo(QPainter &painter, const QRegion &region) const
{
    if (m_bitmap.height() > 0) {
        const QRect part = rect() & m_prepared.rect();
        if (const auto map = ui::scaledDeviceMap(painter)) {
            // Cut at the control's edge before scaling, so a pixel beyond it never shows in part.
            if (!part.isEmpty())
                m_scaled.draw(painter, *map, region, m_prepared, {part.topLeft(), part.size()}, 0, part.topLeft());
        } else {
            sprites::drawWithin(painter, region, m_prepared, part, part.topLeft());
        }
    } else {
        // The control's bounds in its parent, used unmoved: only the part that overlaps (0, 0, w, h) shows.
        sprites::fillWithin(painter, region, geometry() & rect(), Qt::white);
    }
}

void TTranImage::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    PaintTo(p, event->region());
}

void TTranImage::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pt = eventPoint(event);
    m_cursorOverImage = PointOnImage(pt.x(), pt.y());
    event->accept();
    if (OnMouseMove)
        OnMouseMove(this, event->modifiers(), pt.x(), pt.y());
}

void TTranImage::mousePressEvent(QMouseEvent *event)
{
    const QPoint pt = eventPoint(event);
    event->accept();
    if (OnMouseDown)
        OnMouseDown(this, event->button(), event->modifiers(), pt.x(), pt.y());
}

void TTranImage::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint pt = eventPoint(event);
    event->accept();
    if (OnMouseUp)
        OnMouseUp(this, event->button(), event->modifiers(), pt.x(), pt.y());
}
