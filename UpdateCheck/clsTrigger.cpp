/*
 * Listens to shared timer ticks and raises Trigger for the tick that carries its own timer ID.
 */
#include "clsTrigger.h"

#include "clsTriggerSync.h"
#include "modTimer.h"

clsTrigger::clsTrigger()
    : m_cTriggerSync(modTimer::GetTriggerSync().Subscribe([this](user::UINT_PTR lID) { m_cTriggerSync_Timer(lID); }))
{
}

clsTrigger::~clsTrigger()
{
    if (m_lID != 0)
        modTimer::StopTimer(m_lID);
    modTimer::GetTriggerSync().Unsubscribe(m_cTriggerSync);
}

bool clsTrigger::Start(std::int32_t lTime)
{
    // Drops the earlier timer, so only the latest Start counts; if the new one is refused, m_lID
    // is 0 and nothing is armed.
    if (m_lID != 0)
        modTimer::StopTimer(m_lID);
    m_lID = modTimer::StartTimer(lTime);
    return m_lID != 0;
}

void clsTrigger::m_cTriggerSync_Timer(user::UINT_PTR lID)
{
    // Ticks of other timers arrive here too, and 0 means not armed.
    if (lID != m_lID || m_lID == 0)
        return;
    // Stopped first, so that a long handler cannot be entered again by the same timer.
    modTimer::StopTimer(m_lID);
    m_lID = 0;
    if (Trigger) {
        const auto handler = Trigger;
        handler();
    }
}
