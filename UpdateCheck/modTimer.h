#pragma once
// Thread timers for the deferred work of the server, and each thread's receiver of their ticks.
#include "user/Timers.h"

#include <cstdint>

class clsTriggerSync;

namespace modTimer {

// Arms a thread timer of lInterval milliseconds; 0 (nothing armed) for 0 or less, or when the
// system refuses one.
user::UINT_PTR StartTimer(std::int32_t lInterval);
void StopTimer(user::UINT_PTR lID);
// The calling thread's receiver, made on the thread's first call and kept until the thread ends.
clsTriggerSync& GetTriggerSync();
// The timer callback: hands the identifier to the thread's receiver.
void TimerProc(user::HWND hWnd, user::UINT uMsg, user::UINT_PTR idEvent, user::DWORD dwTime);

} // namespace modTimer
