#include "Messages.h"

#include <QPointer>
#include <QWidget>

#include <map>
#include <vector>

namespace user {

namespace {

struct Entry {
    QPointer<QWidget> widget;
    MessageHandler handler;
    WNDPROC proc = &DefWindowProc;
    bool topLevel = true;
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
    g_next += 4;
    Table()[h] = Entry { widget, std::move(handler), &DefWindowProc, topLevel };
    return h;
}

void UnregisterWindow(HWND hWnd)
{
    Table().erase(hWnd);
}

QWidget* WidgetFromHandle(HWND hWnd)
{
    const auto it = Table().find(hWnd);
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
