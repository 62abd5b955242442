// Timers: ticks every so many milliseconds on the user-interface thread while enabled.
#pragma once

#include <QObject>
#include <QSet>
#include <QString>

#include <functional>

namespace ui {

// Created disabled with an interval of 1000 ms. A disabled timer, or one with an interval of 0 or less,
// never ticks. Enabling it, or changing the interval while it is enabled, starts a full interval from
// that moment; setting the same value again changes nothing. The ticks come from the shared beat
// (beat.h): an interval of whole tenths (or twentieths) of a second ticks on its grid, so the first
// tick may come up to 100 ms (50 ms) after the full interval, and timers that meet there wake the
// thread once.
//
// The timer keeps ticking while its own tick handler waits in a modal window (as the day clock does
// behind a message): each tick handler call may be entered again from inside a modal loop it opened.
class Timer : public QObject {
    Q_OBJECT
public:
    explicit Timer(QObject *parent = nullptr, const QString &name = QString(), int intervalMs = 1000);

    void setInterval(int ms);
    int interval() const { return m_interval; }

    void setEnabled(bool on);
    bool isEnabled() const { return m_enabled; }

    ~Timer() override;

    // Whether ticks are coming: enabled and a positive interval.
    bool isRunning() const;
    // Milliseconds until the next tick, or -1 when none is coming.
    int remainingTime() const;

    void setOnTimer(std::function<void()> handler) { m_onTimer = std::move(handler); }

    // Runs the tick handler now, as a tick would, whether enabled or not (for tests and callers that
    // want one tick at once). The schedule of the real ticks is not touched.
    //
    // A handler that fails is reported through the general error report, each failure text of a timer
    // once: a clock that fails on every tick (or every day) must not open a box every time.
    void tick();

signals:
    // Emitted on every tick, after the handler.
    void timeout();

private:
    void update();

    int m_beat = 0; // the handle of the tick on the beat, 0 while none is coming
    int m_interval;
    bool m_enabled = false;
    std::function<void()> m_onTimer;
    QSet<QString> m_reported;
};

} // namespace ui
