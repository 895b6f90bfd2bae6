#pragma once
// Window handles and messages of the programs' windows. Every loaded window has a handle in a
// per-process table; a message sent to a handle goes through the window's current procedure.
// Everything here runs on the user-interface thread.
#include <cstdint>
#include <functional>

class QWidget;

namespace user {

using HWND = std::intptr_t;
using UINT = std::uint32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

inline constexpr HWND HWND_BROADCAST = 0xFFFF;
inline constexpr UINT WM_FONTCHANGE = 0x001D;

// How a window itself handles a message at the end of its procedure chain.
using MessageHandler = std::function<LRESULT(UINT, WPARAM, LPARAM)>;

// Gives the window a handle, with its own handling as the window procedure's last step.
// A top-level window receives broadcasts.
HWND RegisterWindow(QWidget* widget, MessageHandler handler, bool topLevel = true);
void UnregisterWindow(HWND hWnd);

// The widget behind a handle, or nullptr for a handle that names no live window.
QWidget* WidgetFromHandle(HWND hWnd);
bool IsWindow(HWND hWnd);

// Sends a message through the window's procedure and returns its result. An unknown handle
// gives 0. HWND_BROADCAST sends to every top-level window, in the order they were registered,
// and gives 1.
LRESULT SendMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

// The procedure every window starts with: the window's own handling (0 when it has none).
LRESULT DefWindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

} // namespace user
