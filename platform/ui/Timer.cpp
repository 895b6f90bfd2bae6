/*
 * Drives Tick from a QTimer that runs only while the control is enabled and its interval is above
 * 0.
 */
#include "Timer.h"

#include "Event.h"
#include <QTimer>

namespace ui {

Timer::Timer(QString name)
    : m_name(std::move(name))
    , m_timer(std::make_unique<QTimer>())
{
    QObject::connect(m_timer.get(), &QTimer::timeout, m_timer.get(), [this] { RaiseEvent("Timer", Tick); });
}

Timer::~Timer() = default;

bool Timer::Enabled() const
{
    return m_enabled;
}

void Timer::SetEnabled(bool enabled)
{
    // Kept apart from the QTimer's state: enabled at interval 0 still reads as enabled, and
    // ticking begins once SetInterval gives a positive interval.
    m_enabled = enabled;
    Rearm();
}

std::int32_t Timer::Interval() const
{
    return m_timer->interval();
}

void Timer::SetInterval(std::int32_t milliseconds)
{
    m_timer->setInterval(milliseconds);
    Rearm();
}

void Timer::Rearm()
{
    // An interval of 0 never ticks, as with the classic control.
    if (m_enabled && m_timer->interval() > 0)
        m_timer->start();
    else
        m_timer->stop();
}

} // namespace ui
