// Timers: ticks every so many milliseconds on the user-interface thread while enabled.
#include "timer.h"

#include "application.h"

#include <exception>

namespace ui {

Timer::Timer(QObject *parent, const QString &name, int intervalMs) : QObject(parent), m_interval(intervalMs)
{
    setObjectName(name);
    // Precise: a tick never comes before its full interval has passed.
    m_qtimer.setTimerType(Qt::PreciseTimer);
    m_qtimer.setSingleShot(false);
    connect(&m_qtimer, &QTimer::timeout, this, &Timer::onQtTimeout);
}

void Timer::setInterval(int ms)
{
    if (ms == m_interval)
        return;
    m_interval = ms;
    update();
}

void Timer::setEnabled(bool on)
{
    if (on == m_enabled)
        return;
    m_enabled = on;
    update();
}

void Timer::update()
{
    if (m_enabled && m_interval > 0)
        m_qtimer.start(m_interval); // restarts: a full interval from now
    else
        m_qtimer.stop();
}

void Timer::tick()
{
    if (m_onTimer) {
        try {
            m_onTimer();
        } catch (...) {
            const QString text = Application::exceptionText(std::current_exception());
            if (!m_reported.contains(text)) {
                m_reported.insert(text);
                Application::reportError(text);
            }
        }
    }
    emit timeout();
}

void Timer::onQtTimeout()
{
    // Qt holds back a timer whose handler is still running; a fresh registration lets this one tick
    // on inside a modal window its own handler opened, at the same pace.
    if (m_qtimer.isActive())
        m_qtimer.start(m_interval);
    tick();
}

} // namespace ui
