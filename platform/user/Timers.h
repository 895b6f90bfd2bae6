#pragma once
// Thread timers: a callback that runs on the thread that armed the timer, from that thread's
// event loop, only when the thread is idle, every interval until the timer is killed. Identifiers
// of live timers are distinct. A thread needs a Qt event loop (the main thread's application, or a
// QThread) for its timers to be armed.
#include "Messages.h"

namespace user {

using UINT_PTR = std::uintptr_t;
using DWORD = std::uint32_t;
using TIMERPROC = void (*)(HWND hWnd, UINT uMsg, UINT_PTR idEvent, DWORD dwTime);

inline constexpr UINT WM_TIMER = 0x0113;

// A thread timer (hWnd 0, nIDEvent 0): gives its new identifier, or 0 when none can be armed (a
// window handle, a null callback, a thread without an event loop). The callback receives 0,
// WM_TIMER, the identifier and the milliseconds since the system started.
UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc);
// Stops a timer of the calling thread; false, with no effect, for one it does not know.
bool KillTimer(HWND hWnd, UINT_PTR uIDEvent);

} // namespace user
