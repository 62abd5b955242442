// Timers: ticks every so many milliseconds on the user-interface thread while enabled.
#include "timer.h"

#include "application.h"
#include "beat.h"

#include <exception>

namespace ui {

Timer::Timer(QObject *parent, const QString &name, int intervalMs)
    : QObject(parent)
    , m_interval(intervalMs)
{
    setObjectName(name);
}

Timer::~Timer() { Beat::instance().stop(m_beat); }

bool Timer::isRunning() const { return m_beat != 0 && Beat::instance().isActive(m_beat); }

int Timer::remainingTime() const { return m_beat ? Beat::instance().remainingTime(m_beat) : -1; }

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
    Beat &beat = Beat::instance();
    beat.stop(m_beat);
    m_beat = 0;
    // A fresh start: a full interval from now. The beat keeps it ticking at the same pace even
    // while its own handler waits in a modal window.
    if (m_enabled && m_interval > 0)
        m_beat = beat.start(m_interval, [this] { tick(); });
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

} // namespace ui
