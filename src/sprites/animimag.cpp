// TAnimImage: frame geometry of the strip, the setters' rules and the frame timer.
#include "sprites/animimag.h"

#include "sprites/blit.h"
#include "ui/timer.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace {

// The pixel the pointer's device pixel shows, also on a scaled display.
QPoint eventPoint(const QMouseEvent *e) { return ui::pointerPixel(e); }

} // namespace

TAnimImage::TAnimImage(QWidget *parent)
    : QWidget(parent)
{
    resize(105, 105);
    setMouseTracking(true);
    if (parent)
        setVisible(true);
}

void TAnimImage::SetPicture(const QImage &strip)
{
    m_picture = strip;
    // Frames are opaque; converting once here keeps every paint a plain copy.
    m_prepared = strip.isNull() ? QImage() : strip.convertToFormat(QImage::Format_RGB32);
    m_changes.clear();
    m_scaled.clear();
    StripChanged();
}

void TAnimImage::SetAutoSize(bool on)
{
    m_autoSize = on;
    StripChanged();
}

void TAnimImage::SetStretch(bool on)
{
    m_stretch = on;
    StripChanged();
}

void TAnimImage::SetCenter(bool on)
{
    if (on == m_center)
        return;
    m_center = on;
    StripChanged();
}

void TAnimImage::SetImageCount(int count)
{
    m_imageCount = count < 1 ? 1 : count;
    m_changes.clear();
    if (m_imageCount == 1)
        m_currentFrame = 0;
    StripChanged();
    update();
}

void TAnimImage::SetInterval(int ms)
{
    if (ms > 0)
        m_interval = ms;
    // An unchanged interval leaves a running timer on its beat.
    if (m_frameTimer)
        m_frameTimer->setInterval(m_interval);
}

void TAnimImage::SetContinuous(bool on)
{
    if (on == Continuous())
        return;
    if (on) {
        m_frameTimer = new ui::Timer(this, QString(), m_interval);
        m_frameTimer->setOnTimer([this] { StepFrame(); });
        updateFrameTimer();
    } else {
        delete m_frameTimer;
        m_frameTimer = nullptr;
    }
}

void TAnimImage::SetDirection(DirectionSet direction) { m_direction = direction; }

void TAnimImage::StripChanged()
{
    const int fw = frameWidth();
    const int fh = m_picture.height();
    if (m_autoSize && fw > 0 && fh > 0)
        setGeometry(x(), y(), fw, fh);
    updateOpacity();
    update();
}

void TAnimImage::updateOpacity()
{
    // Opaque only when one frame covers the control; otherwise Qt repaints what lies beneath first.
    // Qt leaves out the siblings beneath an opaque control as well, so the flag must follow every
    // change of size, or a control grown past its frame would show stale pixels there.
    setAttribute(Qt::WA_OpaquePaintEvent, frameWidth() == width() && m_picture.height() == height());
}

void TAnimImage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateOpacity();
}

void TAnimImage::SetInSight(bool on)
{
    m_inSight = on;
    updateFrameTimer();
}

void TAnimImage::updateFrameTimer()
{
    if (m_frameTimer)
        m_frameTimer->setEnabled(isVisible() && m_inSight);
}

// Shown and hidden with itself or with its window; the frame it had stays until it is shown again.
void TAnimImage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    updateFrameTimer();
}

void TAnimImage::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    updateFrameTimer();
}

QRect TAnimImage::frameRect() const
{
    const int fw = frameWidth();
    const int fh = m_picture.height();
    if (fw <= 0 || fh <= 0)
        return QRect();
    if (m_stretch)
        return rect();
    QRect dest(0, 0, fw, fh);
    if (m_center)
        dest.moveTo((width() - fw) / 2, (height() - fh) / 2);
    return dest;
}

QRect TAnimImage::changeBetween(int from, int to) const
{
    const int fw = frameWidth();
    const int fh = m_picture.height();
    const QRect whole(0, 0, fw, fh);
    if (from == to)
        return QRect();
    if (from < 0 || to < 0 || from >= m_imageCount || to >= m_imageCount || fw * m_imageCount > m_prepared.width())
        return whole;
    // Remembered for every pair of frames met so far; the strip's frames are few.
    const int key = from * m_imageCount + to;
    if (m_changes.size() != size_t(m_imageCount * m_imageCount))
        m_changes.assign(size_t(m_imageCount * m_imageCount), std::nullopt);
    if (m_changes[size_t(key)])
        return *m_changes[size_t(key)];
    int left = fw, top = fh, right = -1, bottom = -1;
    for (int y = 0; y < fh; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(m_prepared.constScanLine(y));
        for (int x = 0; x < fw; ++x)
            if (line[from * fw + x] != line[to * fw + x]) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    }
    const QRect changed = right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
    m_changes[size_t(key)] = changed;
    return changed;
}

void TAnimImage::StepFrame()
{
    if (m_imageCount <= 1)
        return;
    const int old = m_currentFrame;
    m_currentFrame += m_direction == DForward ? 1 : -1;
    if (m_currentFrame >= m_imageCount)
        m_currentFrame = 0;
    if (m_currentFrame < 0)
        m_currentFrame = m_imageCount - 1;
    // The new frame overwrites the old one in the same place; nothing else needs drawing, and of the
    // frame only the pixels that differ from the old one (the smoke's frames share their edges, the
    // part the cabin covers among them).
    const QRect dest = frameRect();
    if (dest.isEmpty())
        return;
    QRect changed = dest;
    if (dest.size() == QSize(frameWidth(), m_picture.height())) {
        changed = changeBetween(old, m_currentFrame).translated(dest.topLeft());
        // On a display scaled by a fraction a device pixel can take in two pixels of the frame: one
        // pixel more all round keeps the ones mixed with a changed pixel.
        const qreal scale = devicePixelRatioF();
        if (!changed.isEmpty() && scale != std::floor(scale))
            changed = changed.adjusted(-1, -1, 1, 1) & dest;
    }
    changed &= rect();
    if (!changed.isEmpty())
        update(changed);
}

void TAnimImage::PaintTo(QPainter &painter, const QRegion &region) const
{
    const QRect dest = frameRect();
    if (dest.isEmpty())
        return;
    const int fw = frameWidth();
    const int fh = m_picture.height();
    const QRect source(fw * m_currentFrame, 0, fw, fh);
    // A frame index beyond the strip copies nothing; an opaque control must still cover its area.
    if (testAttribute(Qt::WA_OpaquePaintEvent) && !m_prepared.rect().contains(source))
        sprites::fillWithin(painter, region, dest & rect(), Qt::black);
    if (dest.size() == source.size()) {
        const QRect shown = dest & rect();
        const QPoint into = shown.topLeft() - dest.topLeft();
        if (const auto map = ui::scaledDeviceMap(painter)) {
            // Every frame scaled once, each on its own; a step only picks another one.
            if (!shown.isEmpty())
                m_scaled.draw(painter, *map, region, m_prepared, {into, shown.size(), fw, m_imageCount}, m_currentFrame,
                              shown.topLeft());
            return;
        }
        sprites::drawWithin(painter, region, m_prepared, shown, source.topLeft() + into);
        return;
    }
    // Stretched to the control (no strip of the game is): Qt's own scaling, at any display scale.
    const bool pieces = region.rectCount() > 1;
    if (pieces)
        painter.save();
    for (const QRect &r : region) {
        if (pieces)
            painter.setClipRect(r);
        painter.drawImage(dest, m_prepared, source);
    }
    if (pieces)
        painter.restore();
}

void TAnimImage::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    PaintTo(p, event->region());
}

void TAnimImage::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pt = eventPoint(event);
    event->accept();
    if (OnMouseMove)
        OnMouseMove(this, event->modifiers(), pt.x(), pt.y());
}

void TAnimImage::mousePressEvent(QMouseEvent *event)
{
    const QPoint pt = eventPoint(event);
    event->accept();
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
    if (OnMouseDown)
        OnMouseDown(this, event->button(), event->modifiers(), pt.x(), pt.y());
}

void TAnimImage::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint pt = eventPoint(event);
    event->accept();
    // A click is a left press and release both on the control.
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(pt);
    if (event->button() == Qt::LeftButton)
        m_pressed = false;
    if (OnMouseUp)
        OnMouseUp(this, event->button(), event->modifiers(), pt.x(), pt.y());
    if (click && OnClick)
        OnClick(this);
}

void TAnimImage::mouseDoubleClickEvent(QMouseEvent *event)
{
    mousePressEvent(event);
    if (event->button() == Qt::LeftButton && OnDblClick)
        OnDblClick(this);
}
