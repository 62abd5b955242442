// Panels: a coloured area with an optional classic 3-D bevel and a centred caption.
#include "panel.h"

#include "bevel.h"
#include "devicepixels.h"

#include <QPainter>

namespace ui {

// Paints the fill, then the bevel, then the caption, so each lies over the one before. The setters
// store a value and ask Qt for a repaint, but skip it when nothing changed.
Panel::Panel(QWidget *parent, const QString &name)
    : QWidget(parent)
{
    setObjectName(name);
}

void Panel::setBevel(Bevel b)
{
    if (b == m_bevel)
        return;
    m_bevel = b;
    update();
}

void Panel::setColor(TColor c)
{
    if (c == m_color)
        return;
    m_color = c;
    update();
}

void Panel::setCaption(const QString &text)
{
    if (text == m_caption)
        return;
    m_caption = text;
    update();
}

void Panel::setFontColor(TColor c)
{
    if (c == m_fontColor)
        return;
    m_fontColor = c;
    update();
}

void Panel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect r = rect();
    fillAligned(p, r, toQColor(m_color));
    if (m_bevel != Bevel::None)
        drawBevel(p, r, m_bevel == Bevel::Raised);
    if (!m_caption.isEmpty()) {
        p.setFont(font());
        p.setPen(toQColor(m_fontColor));
        // Centred in the full rectangle, bevel included, so changing the bevel does not move the
        // text; line breaks are drawn as spaces.
        p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, m_caption);
    }
}

} // namespace ui
