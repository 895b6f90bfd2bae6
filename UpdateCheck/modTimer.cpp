#include "modTimer.h"

#include "clsTriggerSync.h"

#include <memory>

namespace modTimer {

user::UINT_PTR StartTimer(std::int32_t lInterval)
{
    if (lInterval <= 0)
        return 0;
    return user::SetTimer(0, 0, static_cast<user::UINT>(lInterval), &TimerProc);
}

void StopTimer(user::UINT_PTR lID)
{
    user::KillTimer(0, lID);
}

clsTriggerSync& GetTriggerSync()
{
    // Module state is per thread: each server thread has its own receiver.
    thread_local std::unique_ptr<clsTriggerSync> sync;
    if (!sync)
        sync = std::make_unique<clsTriggerSync>();
    return *sync;
}

void TimerProc(user::HWND, user::UINT, user::UINT_PTR idEvent, user::DWORD)
{
    GetTriggerSync().FireTimer(idEvent);
}

} // namespace modTimer
