// Gauges: a progress indicator drawn as a bar or a pie, without text.
#include "gauge.h"

#include "devicepixels.h"

#include <QPainter>

namespace ui {

Gauge::Gauge(QWidget *parent, const QString &name)
    : QWidget(parent)
{
    setObjectName(name);
}

void Gauge::setKind(Kind k)
{
    if (k == m_kind)
        return;
    m_kind = k;
    update();
}

void Gauge::setProgress(int value)
{
    // The range must be set first: with the default maximum of 100, a progress of 150 is dropped,
    // and raising the maximum to 200 later doesn't bring it back.
    if (value < m_min || value > m_max || value == m_progress)
        return;
    m_progress = value;
    update();
}

void Gauge::setMinValue(int v)
{
    // Moving the range from 0–100 up to 200–300 needs the maximum set first, since a minimum of
    // 200 is refused while the maximum is 100. Equal ends are accepted.
    if (v > m_max || v == m_min)
        return;
    m_min = v;
    if (m_progress < m_min)
        m_progress = m_min;
    update();
}

void Gauge::setMaxValue(int v)
{
    if (v < m_min || v == m_max)
        return;
    m_max = v;
    if (m_progress > m_max)
        m_progress = m_max;
    update();
}

double Gauge::fraction() const
{
    if (m_max <= m_min)
        return 0.0;
    // Converted before dividing, as whole-number division would give 0 until the gauge is full.
    return double(m_progress - m_min) / double(m_max - m_min);
}

void Gauge::setForeColor(TColor c)
{
    m_fore = c;
    update();
}

void Gauge::setBackColor(TColor c)
{
    m_back = c;
    update();
}

void Gauge::setColor(TColor c)
{
    m_color = c;
    m_hasColor = true;
    update();
}

void Gauge::setBorder(bool on)
{
    m_border = on;
    update();
}

void Gauge::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QRect r = rect();
    // Logical rectangles filled as such, so on a scaled display the border, the bar and the items
    // beside them meet without a gap.
    if (m_hasColor)
        fillAligned(p, r, toQColor(m_color));
    if (m_border && m_kind == Kind::Bar) {
        fillAligned(p, QRect(r.left(), r.top(), r.width(), 1), Qt::black);
        fillAligned(p, QRect(r.left(), r.top(), 1, r.height()), Qt::black);
        fillAligned(p, QRect(r.left(), r.bottom(), r.width(), 1), Qt::black);
        fillAligned(p, QRect(r.right(), r.top(), 1, r.height()), Qt::black);
        // The bar stays inside the border lines; a gauge two pixels wide or high has nothing left
        // and stops at the next check.
        r.adjust(1, 1, -1, -1);
    }
    if (r.isEmpty())
        return;
    const double share = fraction();
    if (m_kind == Kind::Bar) {
        fillAligned(p, r, toQColor(m_back));
        // Rounded down, so 99 of 100 on a 98-pixel inside fills 97 and the last column waits for
        // the maximum.
        const int filled = int(r.width() * share);
        if (filled > 0)
            fillAligned(p, QRect(r.left(), r.top(), filled, r.height()), toQColor(m_fore));
        return;
    }
    // Pie: the whole disc in the background colour, the share from 12 o'clock clockwise on top.
    p.setRenderHint(QPainter::Antialiasing, false);
    // A one-pixel outline reaches one pixel past its rectangle at the right and bottom.
    const QRect disc = r.adjusted(0, 0, -1, -1);
    p.setPen(m_border ? QPen(Qt::black) : QPen(Qt::NoPen));
    p.setBrush(toQColor(m_back));
    p.drawEllipse(disc);
    // Qt counts sixteenths of a degree, anticlockwise when positive: a quarter gives -1440.
    const int span = -int(share * 360 * 16);
    if (span != 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(toQColor(m_fore));
        if (share >= 1.0)
            p.drawEllipse(disc);
        else
            p.drawPie(disc, 90 * 16, span);
        // The foreground fill can cover the outline's inner edge, so it is drawn again without a
        // brush.
        if (m_border) {
            p.setPen(Qt::black);
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(disc);
        }
    }
}

} // namespace ui
