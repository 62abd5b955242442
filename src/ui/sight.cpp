// Whether a window can be seen: Qt's exposure and window state, and on X11 the server's visibility events.
#include "ui/sight.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>

namespace ui {

namespace {

xcb_connection_t *x11Connection()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

} // namespace

Sight::Sight(QWidget *window, std::function<void(bool)> changed)
    : QObject(window)
    , m_window(window)
    , m_changed(std::move(changed))
{
    window->installEventFilter(this);
    QCoreApplication::instance()->installNativeEventFilter(this);
    watchNativeWindow();
    m_inSight = !window->isHidden() && !window->isMinimized() && m_watched && m_watched->isExposed();
}

Sight::~Sight()
{
    m_window->removeEventFilter(this);
    if (m_watched)
        m_watched->removeEventFilter(this);
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

void Sight::watchNativeWindow()
{
    QWindow *w = m_window->windowHandle();
    if (!w || w == m_watched)
        return;
    if (m_watched)
        m_watched->removeEventFilter(this);
    m_watched = w;
    w->installEventFilter(this);
    // Qt does not ask an X server whether the window is covered: the server tells only those who
    // ask, on top of the events Qt itself asked for.
    xcb_connection_t *c = x11Connection();
    if (!c)
        return;
    m_xWindow = unsigned(m_window->winId());
    xcb_get_window_attributes_reply_t *a =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, m_xWindow), nullptr);
    if (!a)
        return;
    const uint32_t mask = a->your_event_mask | XCB_EVENT_MASK_VISIBILITY_CHANGE;
    std::free(a);
    xcb_change_window_attributes(c, m_xWindow, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
}

bool Sight::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::WinIdChange:
    case QEvent::PlatformSurface:
        if (watched == m_window)
            watchNativeWindow();
        update();
        break;
    case QEvent::Hide:
    case QEvent::WindowStateChange:
    case QEvent::Expose: update(); break;
    default: break;
    }
    return false;
}

bool Sight::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (m_xWindow == 0 || eventType != "xcb_generic_event_t")
        return false;
    const auto *e = static_cast<const xcb_generic_event_t *>(message);
    if ((e->response_type & 0x7f) != XCB_VISIBILITY_NOTIFY)
        return false;
    const auto *v = static_cast<const xcb_visibility_notify_event_t *>(message);
    if (v->window != m_xWindow)
        return false;
    m_covered = v->state == XCB_VISIBILITY_FULLY_OBSCURED;
    update();
    return false;
}

void Sight::update()
{
    // Exposure changes after the event that changed it: asked afresh each time.
    const bool now =
        !m_window->isHidden() && !m_window->isMinimized() && m_watched && m_watched->isExposed() && !m_covered;
    if (now == m_inSight)
        return;
    m_inSight = now;
    if (m_changed)
        m_changed(now);
}

} // namespace ui
