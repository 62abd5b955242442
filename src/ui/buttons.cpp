// Push buttons and the 65 × 65 picture button of the shop.
#include "buttons.h"

#include "bevel.h"

#include <QEnterEvent>
#include <QKeyEvent>
#include <QPainter>

namespace ui {

PushButton::PushButton(QWidget *parent, const QString &name, const QString &caption)
    : QPushButton(caption, parent)
{
    setObjectName(name);
    // Inside a dialog Qt would otherwise make the first of these buttons the default one, which
    // Enter then presses from anywhere in the window.
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] {
        if (m_onClick)
            m_onClick();
    });
}

void PushButton::setOnClick(std::function<void()> handler) { m_onClick = std::move(handler); }

void PushButton::keyPressEvent(QKeyEvent *e)
{
    // Qt lets Enter press only a button that is or may become the default one; here the focused one is pressed.
    const bool enter = (e->key() == Qt::Key_Return && e->modifiers() == Qt::NoModifier)
        || (e->key() == Qt::Key_Enter && e->modifiers() == Qt::KeypadModifier);
    if (!enter) {
        QPushButton::keyPressEvent(e);
        return;
    }
    e->accept();
    // A held key must not go on to press the button of the next window that opens.
    if (!e->isAutoRepeat() && isEnabled())
        click();
}

PictureButton::PictureButton(QWidget *parent, const QString &name)
    : QAbstractButton(parent)
{
    setObjectName(name);
    setFixedSize(kSize, kSize);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_onClick)
            m_onClick();
    });
}

void PictureButton::setPicture(const QPixmap &p)
{
    m_picture = p;
    update();
}

void PictureButton::setPictureElsewhere(const QPixmap &p)
{
    m_elsewhere = p;
    update();
}

void PictureButton::setOnClick(std::function<void()> handler) { m_onClick = std::move(handler); }

void PictureButton::enterEvent(QEnterEvent *e)
{
    m_hover = true;
    update();
    QAbstractButton::enterEvent(e);
}

void PictureButton::leaveEvent(QEvent *e)
{
    m_hover = false;
    update();
    QAbstractButton::leaveEvent(e);
}

void PictureButton::paintEvent(QPaintEvent *e)
{
    QPainter p(this);
    const QRect r = rect();
    const bool over = m_hover && isEnabled();
    const bool elsewhere = !over && !m_elsewhere.isNull();
    const QPixmap &pic = elsewhere ? m_elsewhere : m_picture;
    if (!pic.isNull()) {
        const QSize s = pic.deviceIndependentSize().toSize();
        QPoint at((r.width() - s.width()) / 2, (r.height() - s.height()) / 2);
        if (over && isDown())
            at += QPoint(1, 1);
        drawPixelArt(p, e->region(), pic, at, elsewhere ? m_scaledElsewhere : m_scaledPicture);
    }
    if (over)
        drawBevel(p, r, !isDown());
}

} // namespace ui
