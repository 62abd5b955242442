// The shared beat of the user-interface thread: due times on one grid, one precise timer armed for the next.
#include "beat.h"

#include <algorithm>
#include <chrono>

namespace ui {

namespace {

constexpr qint64 kNsPerMs = 1000000;

// The grid a period's ticks land on: 0 for none.
qint64 gridFor(qint64 periodNs)
{
    for (const int step : {Beat::kCoarseGridMs, Beat::kFineGridMs})
        if (periodNs % (step * kNsPerMs) == 0)
            return step * kNsPerMs;
    return 0;
}

} // namespace

Beat &Beat::instance()
{
    static Beat *beat = new Beat; // never destroyed: timers may be stopped during static destruction
    return *beat;
}

Beat::Beat()
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { fire(); });
}

qint64 Beat::nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int Beat::start(int periodMs, Handler handler)
{
    const qint64 period = qint64(std::max(1, periodMs)) * kNsPerMs;
    qint64 due = nowNs() + period;
    if (const qint64 grid = gridFor(period))
        due = (due + grid - 1) / grid * grid;
    m_entries.push_back({++m_lastHandle, period, due, std::move(handler)});
    arm();
    return m_lastHandle;
}

void Beat::stop(int handle)
{
    const auto it =
        std::find_if(m_entries.begin(), m_entries.end(), [handle](const Entry &e) { return e.handle == handle; });
    if (it == m_entries.end())
        return;
    m_entries.erase(it);
    arm();
}

Beat::Entry *Beat::find(int handle)
{
    for (Entry &e : m_entries)
        if (e.handle == handle)
            return &e;
    return nullptr;
}

const Beat::Entry *Beat::find(int handle) const { return const_cast<Beat *>(this)->find(handle); }

bool Beat::isActive(int handle) const { return find(handle) != nullptr; }

int Beat::remainingTime(int handle) const
{
    const Entry *e = find(handle);
    if (!e)
        return -1;
    return int(std::max<qint64>(0, (e->dueNs - nowNs() + kNsPerMs - 1) / kNsPerMs));
}

void Beat::arm()
{
    if (m_entries.empty()) {
        m_timer.stop();
        m_armedFor = -1;
        return;
    }
    qint64 next = m_entries.front().dueNs;
    for (const Entry &e : m_entries)
        next = std::min(next, e.dueNs);
    if (m_timer.isActive() && next == m_armedFor)
        return;
    // Whole milliseconds, rounded up: the timer never fires before the instant it is armed for.
    const qint64 wait = std::max<qint64>(0, (next - nowNs() + kNsPerMs - 1) / kNsPerMs);
    m_armedFor = next;
    m_timer.start(std::chrono::milliseconds(wait));
}

void Beat::fire()
{
    m_armedFor = -1;
    // Everything due at this wake-up, earliest first and, on the same instant, in the order started.
    const qint64 now = nowNs();
    while (true) {
        Entry *due = nullptr;
        for (Entry &e : m_entries)
            if (e.dueNs <= now && (!due || e.dueNs < due->dueNs))
                due = &e;
        if (!due)
            break;
        // Its next instant first, and the timer armed for whatever comes next: a handler that opens a
        // modal window leaves the beat going inside it.
        do
            due->dueNs += due->periodNs;
        while (due->dueNs <= now);
        const Handler handler = due->handler; // the handler may stop its own tick
        arm();
        handler();
    }
    arm();
}

} // namespace ui
