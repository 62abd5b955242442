// The shared beat of the user-interface thread: every periodic tick of the program, one timer for all.
#pragma once

#include <QObject>
#include <QTimer>

#include <functional>
#include <vector>

namespace ui {

// Every clock of the program ticks through here, so that ticks falling on the same instant wake the
// thread once. A period of whole tenths of a second ticks on the tenths of one steady clock, one of
// whole twentieths on its twentieths: clocks of such periods meet wherever their periods allow,
// however and whenever they were started (the game's day clock, upkeep, animals and birds and the
// smoke's frames on the tenths, the animals' frames on the twentieths). Any other period ticks
// exactly a period after its start, and then every period.
//
// A tick never comes before its full period has passed: the first comes a period after start(),
// or up to a grid step later to land on the grid. Ticks missed while the thread was busy are not
// made up.
// Handlers run on the user-interface thread; one may open a modal window, and the beat goes on
// ticking inside it (its own handler is then called again from within).
class Beat {
public:
    static constexpr int kCoarseGridMs = 100;
    static constexpr int kFineGridMs = 50;
    using Handler = std::function<void()>;

    static Beat &instance();

    // Ticks every periodMs (> 0) from now on; returns the handle of the tick.
    int start(int periodMs, Handler handler);
    // Stops a tick; an unknown or stopped handle does nothing.
    void stop(int handle);
    bool isActive(int handle) const;
    // Milliseconds until the handle's next tick, or -1 when none is coming.
    int remainingTime(int handle) const;

private:
    Beat();

    struct Entry {
        int handle;
        qint64 periodNs;
        qint64 dueNs;
        Handler handler;
    };

    static qint64 nowNs();
    void arm();
    void fire();
    Entry *find(int handle);
    const Entry *find(int handle) const;

    std::vector<Entry> m_entries; // in the order they were started: ties tick in that order
    QTimer m_timer;
    qint64 m_armedFor = -1;
    int m_lastHandle = 0;
};

} // namespace ui
