/*
 * Runs plain callbacks from Qt timers: SetTimer starts a timer on a per-thread QObject and files
 * the callback under its id, timerEvent looks it up at each tick, and KillTimer removes both. An
 * id therefore counts only on its own thread.
 */
#include "Timers.h"

#include <QAbstractEventDispatcher>
#include <QDeadlineTimer>
#include <QObject>
#include <QThread>
#include <QTimerEvent>

#include <climits>
#include <map>
#include <memory>

namespace user {

namespace {

// Receives the ticks of the timers of one thread.
class TimerHost final : public QObject {
public:
    std::map<int, TIMERPROC> callbacks;

protected:
    void timerEvent(QTimerEvent* event) override
    {
        const auto it = callbacks.find(event->timerId());
        if (it == callbacks.end())
            return;
        const auto now = static_cast<DWORD>(QDeadlineTimer::current().deadline());
        // Nothing touches the iterator after this call, so the callback may kill its own timer.
        it->second(0, WM_TIMER, static_cast<UINT_PTR>(event->timerId()), now);
    }
};

TimerHost* Host(bool create)
{
    thread_local std::unique_ptr<TimerHost> host;
    if (!host && create && QAbstractEventDispatcher::instance(QThread::currentThread()))
        host = std::make_unique<TimerHost>();
    return host.get();
}

} // namespace

UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc)
{
    if (hWnd != 0 || nIDEvent != 0 || !lpTimerFunc)
        return 0;
    TimerHost* host = Host(true);
    if (!host)
        return 0;
    // Capped because a larger interval would turn negative as an int: 0xFFFFFFFF becomes
    // 2147483647.
    const int id = host->startTimer(static_cast<int>(qMin<UINT>(uElapse, INT_MAX)), Qt::PreciseTimer);
    if (id <= 0)
        return 0;
    host->callbacks[id] = lpTimerFunc;
    return static_cast<UINT_PTR>(id);
}

bool KillTimer(HWND hWnd, UINT_PTR uIDEvent)
{
    TimerHost* host = Host(false);
    // Larger ids are refused before the narrowing cast, which could turn 0x100000001 into the live
    // id 1.
    if (hWnd != 0 || !host || uIDEvent > INT_MAX)
        return false;
    const int id = static_cast<int>(uIDEvent);
    if (host->callbacks.erase(id) == 0)
        return false;
    host->killTimer(id);
    return true;
}

} // namespace user
