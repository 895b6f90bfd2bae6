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
using LONG_PTR = std::intptr_t;
using HANDLE = std::intptr_t;
using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

inline constexpr HWND HWND_BROADCAST = 0xFFFF;
inline constexpr UINT WM_FONTCHANGE = 0x001D;
inline constexpr UINT WM_GETMINMAXINFO = 0x0024;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_RBUTTONUP = 0x0205;
inline constexpr UINT WM_RBUTTONDBLCLK = 0x0206;

// The key state in wParam of a mouse message.
inline constexpr WPARAM MK_LBUTTON = 0x0001;
inline constexpr WPARAM MK_RBUTTON = 0x0002;
inline constexpr WPARAM MK_SHIFT = 0x0004;
inline constexpr WPARAM MK_CONTROL = 0x0008;
inline constexpr WPARAM MK_MBUTTON = 0x0010;

// The position in lParam of a mouse message: x in the low 16 bits, y in the next, both signed.
constexpr LPARAM MAKELPARAM(int x, int y)
{
    return static_cast<LPARAM>(static_cast<std::uint32_t>(static_cast<std::uint16_t>(x))
        | (static_cast<std::uint32_t>(static_cast<std::uint16_t>(y)) << 16));
}

inline constexpr int GWL_WNDPROC = -4;

struct POINT {
    std::int32_t x;
    std::int32_t y;
};

// The answer to WM_GETMINMAXINFO, whose lParam points at it; sizes in pixels, of the outer frame.
struct MINMAXINFO {
    POINT ptReserved;
    POINT ptMaxSize;
    POINT ptMaxPosition;
    POINT ptMinTrackSize;
    POINT ptMaxTrackSize;
};
static_assert(sizeof(MINMAXINFO) == 40);

// How a window itself handles a message at the end of its procedure chain.
using MessageHandler = std::function<LRESULT(UINT, WPARAM, LPARAM)>;

// Gives the window a handle, with its own handling as the window procedure's last step.
// A top-level window receives broadcasts.
HWND RegisterWindow(QWidget* widget, MessageHandler handler, bool topLevel = true);
void UnregisterWindow(HWND hWnd);
// Points a handle at another widget (a control whose input widget was replaced); its procedure
// chain and properties stay.
void RebindWindow(HWND hWnd, QWidget* widget);

// The widget behind a handle, or nullptr for a handle that names no live window.
QWidget* WidgetFromHandle(HWND hWnd);
bool IsWindow(HWND hWnd);

// Sends a message through the window's procedure and returns its result. An unknown handle
// gives 0. HWND_BROADCAST sends to every top-level window, in the order they were registered,
// and gives 1.
LRESULT SendMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

// Replaces the window's procedure (nIndex GWL_WNDPROC, the new procedure's address in dwNewLong)
// and gives the previous one; 0, changing nothing, for a handle that names no window, another
// index, or a null procedure.
LONG_PTR SetWindowLongA(HWND hWnd, int nIndex, LONG_PTR dwNewLong);
// Calls a window procedure, as a subclassing procedure does to pass a message on; 0 for none.
LRESULT CallWindowProcA(WNDPROC lpPrevWndFunc, HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

// Named pointer-sized values on a window; names compare exactly. SetPropA replaces an existing
// value and is false for a handle that names no window; GetPropA gives 0 for a missing one;
// RemovePropA removes the property and gives its value (0 if it had none).
bool SetPropA(HWND hWnd, const char* lpString, HANDLE hData);
HANDLE GetPropA(HWND hWnd, const char* lpString);
HANDLE RemovePropA(HWND hWnd, const char* lpString);

// The procedure every window starts with: the window's own handling (0 when it has none).
LRESULT DefWindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

} // namespace user
