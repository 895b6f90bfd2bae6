/*
 * Keeps one table from handle to widget, current procedure, final handler and named values, and
 * routes messages through it. SendMessage calls the entry's procedure, which SetWindowLongA may
 * have swapped; a replacement passes the message down with CallWindowProcA until DefWindowProc
 * runs the window's own handler. The table has no lock.
 */
#include "Messages.h"

#include <QPointer>
#include <QWidget>

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace user {

namespace {

struct Entry {
    QPointer<QWidget> widget;
    MessageHandler handler;
    // Stays non-null, as SetWindowLongA turns away a zero procedure; SendMessage calls it
    // unchecked.
    WNDPROC proc = &DefWindowProc;
    bool topLevel = true;
    std::map<std::string, HANDLE, std::less<>> props;
};

// Ordered by handle, which grows with each registration, so broadcasts go in registration order.
std::map<HWND, Entry>& Table()
{
    static std::map<HWND, Entry> table;
    return table;
}

HWND g_next = 0x10000; // clear of the broadcast value and of small integers

} // namespace

HWND RegisterWindow(QWidget* widget, MessageHandler handler, bool topLevel)
{
    const HWND h = g_next;
    // Handles are not reused after UnregisterWindow, so a stale one finds no entry instead of a
    // later window: 0x10000, then 0x10004, then 0x10008.
    g_next += 4;
    Table()[h] = Entry { widget, std::move(handler), &DefWindowProc, topLevel, {} };
    return h;
}

void UnregisterWindow(HWND hWnd)
{
    Table().erase(hWnd);
}

void RebindWindow(HWND hWnd, QWidget* widget)
{
    if (const auto it = Table().find(hWnd); it != Table().end())
        it->second.widget = widget;
}

LONG_PTR SetWindowLongA(HWND hWnd, int nIndex, LONG_PTR dwNewLong)
{
    const auto it = Table().find(hWnd);
    if (it == Table().end() || nIndex != GWL_WNDPROC || dwNewLong == 0)
        return 0;
    // The first replacement gets DefWindowProc's address back, so passing messages to the returned
    // procedure still reaches the window's handler.
    const WNDPROC previous = std::exchange(it->second.proc, reinterpret_cast<WNDPROC>(dwNewLong));
    return reinterpret_cast<LONG_PTR>(previous);
}

LRESULT CallWindowProcA(WNDPROC lpPrevWndFunc, HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return lpPrevWndFunc ? lpPrevWndFunc(hWnd, uMsg, wParam, lParam) : 0;
}

bool SetPropA(HWND hWnd, const char* lpString, HANDLE hData)
{
    const auto it = Table().find(hWnd);
    if (it == Table().end() || !lpString)
        return false;
    it->second.props[lpString] = hData;
    return true;
}

HANDLE GetPropA(HWND hWnd, const char* lpString)
{
    const auto it = Table().find(hWnd);
    if (it == Table().end() || !lpString)
        return 0;
    const auto prop = it->second.props.find(std::string_view(lpString));
    return prop == it->second.props.end() ? 0 : prop->second;
}

HANDLE RemovePropA(HWND hWnd, const char* lpString)
{
    const auto it = Table().find(hWnd);
    if (it == Table().end() || !lpString)
        return 0;
    const auto prop = it->second.props.find(std::string_view(lpString));
    if (prop == it->second.props.end())
        return 0;
    const HANDLE value = prop->second;
    it->second.props.erase(prop);
    return value;
}

QWidget* WidgetFromHandle(HWND hWnd)
{
    const auto it = Table().find(hWnd);
    // Also null when the widget was destroyed before its handle was unregistered, because the
    // QPointer clears itself; IsWindow still gives true then.
    return it == Table().end() ? nullptr : it->second.widget.data();
}

bool IsWindow(HWND hWnd)
{
    return Table().count(hWnd) != 0;
}

LRESULT DefWindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    const auto it = Table().find(hWnd);
    if (it == Table().end() || !it->second.handler)
        return 0;
    // Copied: the handler may unregister its own window.
    const MessageHandler handler = it->second.handler;
    return handler(uMsg, wParam, lParam);
}

LRESULT SendMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (hWnd == HWND_BROADCAST) {
        // The handles are gathered first because a procedure may register or unregister windows,
        // and erasing the entry being visited would break the loop over the table. Windows gone by
        // their turn are skipped; those added during the broadcast do not get it.
        std::vector<HWND> targets;
        for (const auto& [h, e] : Table())
            if (e.topLevel)
                targets.push_back(h);
        for (HWND h : targets)
            if (IsWindow(h))
                SendMessage(h, uMsg, wParam, lParam);
        return 1;
    }
    const auto it = Table().find(hWnd);
    if (it == Table().end())
        return 0;
    return it->second.proc(hWnd, uMsg, wParam, lParam);
}

} // namespace user
