// Push buttons and the 65 × 65 picture button of the shop.
#include "buttons.h"

#include "bevel.h"

#include <QEnterEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QToolTip>

#include <cstdlib>
#include <limits>

namespace ui {

namespace {

bool isEnter(const QKeyEvent *e)
{
    return (e->key() == Qt::Key_Return && e->modifiers() == Qt::NoModifier)
        || (e->key() == Qt::Key_Enter && e->modifiers() == Qt::KeypadModifier);
}

bool isArrow(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

// The window going away and coming back (another window over it, a menu) leaves the keyboard's choice as it was.
bool comesAndGoesWithTheWindow(Qt::FocusReason r)
{
    return r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason;
}

} // namespace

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
    if (!isEnter(e)) {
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
    setFocusPolicy(Qt::TabFocus);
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

void PictureButton::focusInEvent(QFocusEvent *e)
{
    QAbstractButton::focusInEvent(e);
    if (!comesAndGoesWithTheWindow(e->reason()))
        m_keyboardFocus = e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason;
    showHint();
    update();
}

void PictureButton::focusOutEvent(QFocusEvent *e)
{
    QAbstractButton::focusOutEvent(e);
    if (m_keyboardFocus && QToolTip::isVisible() && QToolTip::text() == toolTip())
        QToolTip::hideText();
    if (!comesAndGoesWithTheWindow(e->reason()))
        m_keyboardFocus = false;
    update();
}

void PictureButton::showHint()
{
    if (keyboardFocused() && !toolTip().isEmpty())
        QToolTip::showText(mapToGlobal(QPoint(0, height())), toolTip(), this);
}

PictureButton *PictureButton::neighbour(Qt::Key arrow) const
{
    if (!parentWidget())
        return nullptr;
    const QPoint from = geometry().center();
    PictureButton *best = nullptr;
    int bestScore = std::numeric_limits<int>::max();
    for (PictureButton *b : parentWidget()->findChildren<PictureButton *>(Qt::FindDirectChildrenOnly)) {
        if (b == this || !b->isEnabled() || !b->isVisibleTo(parentWidget()))
            continue;
        const QPoint d = b->geometry().center() - from;
        const bool across = arrow == Qt::Key_Left || arrow == Qt::Key_Right;
        const int ahead = arrow == Qt::Key_Left ? -d.x()
            : arrow == Qt::Key_Right            ? d.x()
            : arrow == Qt::Key_Up               ? -d.y()
                                                : d.y();
        const int aside = std::abs(across ? d.y() : d.x());
        // The goods of a row stand a pixel or so apart in height: only a step of half a button counts.
        if (ahead < kSize / 2)
            continue;
        // Along the row or column first: one step aside weighs as two ahead.
        const int score = ahead + 2 * aside;
        if (score < bestScore) {
            bestScore = score;
            best = b;
        }
    }
    return best;
}

void PictureButton::keyPressEvent(QKeyEvent *e)
{
    if (isEnter(e)) {
        e->accept();
        // A held key must not go on to buy again behind the question it opened.
        if (!e->isAutoRepeat() && isEnabled())
            click();
        return;
    }
    if (isArrow(e->key()) && e->modifiers() == Qt::NoModifier) {
        e->accept();
        if (PictureButton *next = neighbour(static_cast<Qt::Key>(e->key())))
            next->setFocus(Qt::TabFocusReason);
        return;
    }
    QAbstractButton::keyPressEvent(e);
}

void PictureButton::keyReleaseEvent(QKeyEvent *e)
{
    QAbstractButton::keyReleaseEvent(e);
    // The tooltip hides itself on every key going by, the release of the key that brought the focus here
    // among them.
    if (!e->isAutoRepeat() && !QToolTip::isVisible())
        showHint();
}

void PictureButton::paintEvent(QPaintEvent *e)
{
    QPainter p(this);
    const QRect r = rect();
    // Focused by keyboard it stands as under the pointer, so the player sees what Enter would buy.
    const bool over = (m_hover || keyboardFocused()) && isEnabled();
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
    if (keyboardFocused()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = r.adjusted(3, 3, -3, -3);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
    }
}

} // namespace ui
