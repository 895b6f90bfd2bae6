/*
 * Checks the window table: registering widgets under handles, sending and broadcasting messages,
 * chaining window procedures, and storing properties on a window. A message enters at the
 * procedure set last; each procedure finds its predecessor in a window property and calls it,
 * until DefWindowProc reaches the handler given at registration. The procedures append to the
 * shared g_trace, so tests clear it before a send and then read the path from it. A predecessor
 * must be stored before the next message arrives, because the procedures look it up on each call.
 */
#include "user/Messages.h"

#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace user;

// One delivered message, with a letter for the window that received it.
struct Received {
    char who;
    UINT msg;
    WPARAM w;
    LPARAM l;
};

TEST(Messages, ASentMessageReachesTheWindowAndItsResultComesBack)
{
    QWidget widget;
    std::vector<Received> got;
    const HWND h = RegisterWindow(&widget, [&](UINT m, WPARAM w, LPARAM l) {
        got.push_back({ 'a', m, w, l });
        return LRESULT { 77 };
    });
    EXPECT_TRUE(IsWindow(h));
    EXPECT_EQ(WidgetFromHandle(h), &widget);
    // The negative LPARAM shows that its sign survives the trip.
    EXPECT_EQ(SendMessage(h, 0x1234, 5, -6), 77);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].msg, 0x1234u);
    EXPECT_EQ(got[0].w, 5u);
    EXPECT_EQ(got[0].l, -6);

    UnregisterWindow(h);
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(WidgetFromHandle(h), nullptr);
    EXPECT_EQ(SendMessage(h, 0x1234, 0, 0), 0) << "an unknown handle gets nothing";
    EXPECT_EQ(got.size(), 1u);
}

TEST(Messages, HandlesArePointerSizedAndNeverTheBroadcastValue)
{
    QWidget a, b;
    // An empty handler is allowed; such a window exists and answers 0.
    const HWND ha = RegisterWindow(&a, {});
    const HWND hb = RegisterWindow(&b, {});
    EXPECT_NE(ha, hb);
    EXPECT_NE(ha, HWND_BROADCAST);
    EXPECT_NE(hb, HWND_BROADCAST);
    static_assert(sizeof(HWND) == sizeof(void*));
    EXPECT_EQ(SendMessage(ha, 1, 0, 0), 0) << "a window without handling answers 0";
    UnregisterWindow(ha);
    UnregisterWindow(hb);
}

TEST(Messages, ABroadcastReachesEveryTopLevelWindowInOrder)
{
    QWidget a, b, child;
    std::vector<Received> got;
    auto handler = [&](char who) {
        return [&got, who](UINT m, WPARAM w, LPARAM l) {
            got.push_back({ who, m, w, l });
            return LRESULT { 0 };
        };
    };
    const HWND ha = RegisterWindow(&a, handler('a'));
    // The last argument registers this window as not top-level, so a broadcast must pass it by.
    const HWND hc = RegisterWindow(&child, handler('c'), false);
    // Declared ahead of the registration because the handler captures it by reference and needs
    // the final handle when it unregisters itself.
    HWND hb = 0;
    // b leaves the table while it handles the broadcast; the broadcast goes on safely.
    hb = RegisterWindow(&b, [&](UINT m, WPARAM w, LPARAM l) {
        got.push_back({ 'b', m, w, l });
        UnregisterWindow(hb);
        return LRESULT { 0 };
    });

    // The answer to a broadcast is 1, whatever the handlers return; both return 0 here.
    EXPECT_EQ(SendMessage(HWND_BROADCAST, WM_FONTCHANGE, 0, 0), 1);
    // Two and not three: the child window got nothing.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].who, 'a');
    EXPECT_EQ(got[1].who, 'b');
    EXPECT_EQ(got[0].msg, WM_FONTCHANGE);
    EXPECT_EQ(got[1].msg, WM_FONTCHANGE);
    EXPECT_FALSE(IsWindow(hb));

    UnregisterWindow(ha);
    UnregisterWindow(hc);
}

// --- Window procedures ---------------------------------------------------------------------------

// What the procedures and windows below did, in order.
std::string g_trace;

// Each subclassing procedure keeps its predecessor in a window property, as a real one does.
constexpr const char* OuterPrev = "Test.OuterPrev";
constexpr const char* InnerPrev = "Test.InnerPrev";
constexpr const char* RelayPrev = "Test.RelayPrev";
// The second window that Relay writes to; it must be set before message 1 is sent.
HWND g_other = 0;

// Procedures are set, returned and stored as integers, so the tests compare them in that form.
LONG_PTR Address(WNDPROC proc)
{
    return reinterpret_cast<LONG_PTR>(proc);
}

// Turns the stored integer back into a procedure. With the property missing the result is null,
// for which CallWindowProcA answers 0.
WNDPROC Previous(HWND h, const char* property)
{
    return reinterpret_cast<WNDPROC>(GetPropA(h, property));
}

// Each changes the message on the way in and the result on the way out, so that order shows.
LRESULT Inner(HWND h, UINT m, WPARAM w, LPARAM l)
{
    g_trace += 'i';
    // Multiplying here while Outer adds makes the order visible: 1 becomes (1 + 1) * 10 = 20 with
    // Outer in front, but would be 1 * 10 + 1 = 11 the other way round.
    return CallWindowProcA(Previous(h, InnerPrev), h, m, w * 10, l) + 100;
}

LRESULT Outer(HWND h, UINT m, WPARAM w, LPARAM l)
{
    g_trace += 'o';
    return CallWindowProcA(Previous(h, OuterPrev), h, m, w + 1, l) + 1000;
}

// Message 1 asks its own window (message 2) and another (message 3) before passing 1 on.
LRESULT Relay(HWND h, UINT m, WPARAM w, LPARAM l)
{
    // The opening bracket is written on entry and the closing one on exit, so nested calls show up
    // as nested brackets.
    g_trace += '[' + std::to_string(m);
    LRESULT r = 0;
    // Only message 1 sends more messages, which is what ends the recursion: message 2 comes back
    // to this procedure and is simply passed on.
    if (m == 1)
        r = SendMessage(h, 2, w, l) + SendMessage(g_other, 3, w, l);
    r += CallWindowProcA(Previous(h, RelayPrev), h, m, w, l);
    g_trace += ']';
    return r;
}

// Puts its predecessor back in the middle of a message, as a subclasser's last release does.
LRESULT Unhooking(HWND h, UINT m, WPARAM w, LPARAM l)
{
    g_trace += 'u';
    // Held in a local because the call below still needs it after this procedure has been
    // unhooked.
    const WNDPROC previous = Previous(h, OuterPrev);
    SetWindowLongA(h, GWL_WNDPROC, Address(previous));
    return CallWindowProcA(previous, h, m, w, l);
}

// Ends its own window in the middle of a message.
LRESULT Ending(HWND h, UINT m, WPARAM w, LPARAM l)
{
    g_trace += 'e';
    // Has to be read before the window ends, since its properties go with it.
    const WNDPROC previous = Previous(h, OuterPrev);
    UnregisterWindow(h);
    return CallWindowProcA(previous, h, m, w, l);
}

// Makes a window's own handler: it leaves its letter in the trace, records the message if asked
// to, and answers 7. It keeps only a pointer to the vector, which must therefore outlive the
// window.
MessageHandler Tracing(char who, std::vector<Received>* got = nullptr)
{
    return [who, got](UINT m, WPARAM w, LPARAM l) {
        g_trace += who;
        if (got)
            got->push_back({ who, m, w, l });
        return LRESULT { 7 };
    };
}

TEST(WindowProcedures, EachSubclassingProcedurePassesOnToItsPredecessor)
{
    QWidget widget;
    std::vector<Received> got;
    const HWND h = RegisterWindow(&widget, Tracing('w', &got));
    const LONG_PTR first = SetWindowLongA(h, GWL_WNDPROC, Address(&Inner));
    // A window that nobody has subclassed reports DefWindowProc, which leads on to its registered
    // handler.
    EXPECT_EQ(first, Address(&DefWindowProc));
    ASSERT_TRUE(SetPropA(h, InnerPrev, first));
    const LONG_PTR second = SetWindowLongA(h, GWL_WNDPROC, Address(&Outer));
    EXPECT_EQ(second, Address(&Inner));
    ASSERT_TRUE(SetPropA(h, OuterPrev, second));

    g_trace.clear();
    // Each procedure adds its share on the way back: 7 from the window, 100 from Inner and 1000
    // from Outer make 1107.
    EXPECT_EQ(SendMessage(h, 0x8001, 1, -5), 7 + 100 + 1000);
    EXPECT_EQ(g_trace, "oiw");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].msg, 0x8001u);
    EXPECT_EQ(got[0].w, (1u + 1) * 10) << "the outer procedure's change comes first";
    EXPECT_EQ(got[0].l, -5);

    g_trace.clear();
    EXPECT_EQ(SendMessage(HWND_BROADCAST, WM_FONTCHANGE, 0, 0), 1);
    EXPECT_EQ(g_trace, "oiw") << "a broadcast goes through the procedures too";

    // Unhooked in reverse order, each predecessor is back.
    EXPECT_EQ(SetWindowLongA(h, GWL_WNDPROC, GetPropA(h, OuterPrev)), Address(&Outer));
    g_trace.clear();
    EXPECT_EQ(SendMessage(h, 0x8001, 1, 0), 7 + 100);
    EXPECT_EQ(g_trace, "iw");
    // Inner's stored predecessor is DefWindowProc, so after this the window is as it was before
    // any subclassing.
    EXPECT_EQ(SetWindowLongA(h, GWL_WNDPROC, GetPropA(h, InnerPrev)), Address(&Inner));
    g_trace.clear();
    EXPECT_EQ(SendMessage(h, 0x8001, 1, 0), 7);
    EXPECT_EQ(g_trace, "w");

    // A null procedure is answered with 0 and not called.
    EXPECT_EQ(CallWindowProcA(nullptr, h, 0x8001, 0, 0), 0);
    UnregisterWindow(h);
}

TEST(WindowProcedures, SetWindowLongChangesNothingWhenItCannot)
{
    QWidget widget, gone;
    const HWND h = RegisterWindow(&widget, Tracing('w'));
    const HWND dead = RegisterWindow(&gone, Tracing('d'));
    UnregisterWindow(dead);
    // The first three rows have a bad handle; the last three have the live window but an index or
    // a procedure that cannot be used.
    const struct {
        const char* name;
        HWND hWnd;
        int index;
        LONG_PTR proc;
    } cases[] = {
        { "a handle that names no window", dead, GWL_WNDPROC, Address(&Outer) },
        { "handle 0", 0, GWL_WNDPROC, Address(&Outer) },
        { "the broadcast handle", HWND_BROADCAST, GWL_WNDPROC, Address(&Outer) },
        { "another index", h, -16, Address(&Outer) },
        { "index 0", h, 0, Address(&Outer) },
        { "a null procedure", h, GWL_WNDPROC, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SetWindowLongA(c.hWnd, c.index, c.proc), 0);
        g_trace.clear();
        // Sent to the live window after each refused call. Had Outer been installed after all, the
        // trace would begin with o.
        EXPECT_EQ(SendMessage(h, 0x8001, 0, 0), 7);
        EXPECT_EQ(g_trace, "w");
        EXPECT_FALSE(IsWindow(dead));
    }
    // The returned previous procedure confirms once more that none of the refused calls left
    // anything behind.
    EXPECT_EQ(SetWindowLongA(h, GWL_WNDPROC, Address(&DefWindowProc)), Address(&DefWindowProc));
    UnregisterWindow(h);
}

TEST(WindowProcedures, AProcedureMaySendMessagesWhileItHandlesOne)
{
    QWidget widget, other;
    // The answers scale with the message number, 10 times here and 1000 times in the other window,
    // so a sum shows which messages arrived where.
    const HWND h = RegisterWindow(&widget, [](UINT m, WPARAM, LPARAM) {
        g_trace += 'h' + std::to_string(m);
        return LRESULT(m * 10);
    });
    g_other = RegisterWindow(&other, [](UINT m, WPARAM, LPARAM) {
        g_trace += 'x' + std::to_string(m);
        return LRESULT(m * 1000);
    });
    // The old procedure is returned by the inner call and stored by the outer one, before any
    // message can reach Relay.
    ASSERT_TRUE(SetPropA(h, RelayPrev, SetWindowLongA(h, GWL_WNDPROC, Address(&Relay))));

    g_trace.clear();
    // Message 2 comes back from this window as 20, message 3 from the other as 3000, and message 1
    // itself adds 10, which makes 3030.
    EXPECT_EQ(SendMessage(h, 1, 0, 0), 20 + 3000 + 10);
    EXPECT_EQ(g_trace, "[1[2h2]x3h1]") << "the nested message goes through the whole chain again";
    UnregisterWindow(h);
    UnregisterWindow(g_other);
}

TEST(WindowProcedures, AProcedureMayUnhookItselfOrEndItsWindowDuringAMessage)
{
    QWidget widget;
    const HWND h = RegisterWindow(&widget, Tracing('w'));
    ASSERT_TRUE(SetPropA(h, OuterPrev, SetWindowLongA(h, GWL_WNDPROC, Address(&Unhooking))));
    g_trace.clear();
    // During this call Unhooking restores the predecessor and still passes the message on, so the
    // sender gets the usual 7.
    EXPECT_EQ(SendMessage(h, 0x8001, 0, 0), 7);
    EXPECT_EQ(SendMessage(h, 0x8001, 0, 0), 7);
    EXPECT_EQ(g_trace, "uww") << "the second message goes straight to the predecessor";

    // The returned DefWindowProc shows that the unhooking took effect. OuterPrev still holds that
    // same procedure, so Ending can use it without storing it again.
    EXPECT_EQ(SetWindowLongA(h, GWL_WNDPROC, Address(&Ending)), Address(&DefWindowProc));
    g_trace.clear();
    // Ending passes the message on with a handle that no longer names a window, so the registered
    // handler is not reached and the answer is 0.
    EXPECT_EQ(SendMessage(h, 0x8001, 0, 0), 0) << "the window is gone before its own handling";
    EXPECT_EQ(g_trace, "e");
    EXPECT_FALSE(IsWindow(h));

    // The window's own handling may end it too, and still use its state afterwards.
    HWND self = 0;
    // The captured string is read after the handler has unregistered its own window, so the
    // handler must be kept alive until it returns. At 64 characters the text is too long for the
    // usual in-object storage, so a handler freed too early would leave it pointing at released
    // memory.
    self = RegisterWindow(&widget, [&self, said = std::string(64, 's')](UINT, WPARAM, LPARAM) {
        UnregisterWindow(self);
        g_trace = said;
        return LRESULT { 9 };
    });
    EXPECT_EQ(SendMessage(self, 0x8001, 0, 0), 9);
    EXPECT_EQ(g_trace, std::string(64, 's'));
    EXPECT_FALSE(IsWindow(self));
}

// --- Window properties ---------------------------------------------------------------------------

TEST(WindowProperties, AreNamedPointerSizedValuesOfOneWindow)
{
    QWidget a, b;
    const HWND ha = RegisterWindow(&a, {});
    const HWND hb = RegisterWindow(&b, {});
    EXPECT_EQ(GetPropA(ha, "Value"), 0) << "missing";
    EXPECT_TRUE(SetPropA(ha, "Value", 11));
    EXPECT_TRUE(SetPropA(ha, "Value", -3)) << "replaces";
    EXPECT_EQ(GetPropA(ha, "Value"), -3);
    EXPECT_EQ(GetPropA(ha, "value"), 0) << "names compare exactly";
    EXPECT_EQ(GetPropA(ha, "Value "), 0);
    EXPECT_EQ(GetPropA(hb, "Value"), 0) << "another window's";

    // Uses the upper half of the 64 bits as well, so a value cut to 32 bits would not compare
    // equal.
    const HANDLE wide = static_cast<HANDLE>(0x123456789ABCDEF0);
    {
        std::string name = "Wide";
        EXPECT_TRUE(SetPropA(ha, name.c_str(), wide));
        name = "XXXX"; // the window keeps a name of its own
    }
    EXPECT_EQ(GetPropA(ha, "Wide"), wide);

    // Removing a property gives back the value it held, or 0 when there was none.
    EXPECT_EQ(RemovePropA(ha, "Value"), -3);
    EXPECT_EQ(GetPropA(ha, "Value"), 0);
    EXPECT_EQ(RemovePropA(ha, "Value"), 0) << "removed already";
    EXPECT_EQ(RemovePropA(ha, "Never"), 0);
    EXPECT_EQ(GetPropA(ha, "Wide"), wide) << "the others stay";

    UnregisterWindow(ha);
    EXPECT_EQ(GetPropA(ha, "Wide"), 0) << "gone with the window";
    EXPECT_EQ(RemovePropA(ha, "Wide"), 0);
    UnregisterWindow(hb);
}

TEST(WindowProperties, NeedALiveWindowAndAName)
{
    QWidget widget, gone;
    const HWND h = RegisterWindow(&widget, {});
    ASSERT_TRUE(SetPropA(h, "Name", 5));
    const HWND dead = RegisterWindow(&gone, {});
    // Given a property while it is alive, so the checks below show that the value cannot be
    // reached through the old handle.
    ASSERT_TRUE(SetPropA(dead, "Name", 6));
    UnregisterWindow(dead);
    // Each row must fail for setting, reading and removing alike, and without an error being
    // thrown.
    const struct {
        const char* name;
        HWND hWnd;
        const char* property;
    } cases[] = {
        { "a handle that names no window", dead, "Name" },
        { "handle 0", 0, "Name" },
        { "the broadcast handle", HWND_BROADCAST, "Name" },
        { "no name", h, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(SetPropA(c.hWnd, c.property, 9));
        EXPECT_EQ(GetPropA(c.hWnd, c.property), 0);
        EXPECT_EQ(RemovePropA(c.hWnd, c.property), 0);
        // Had the call without a name or with a bad handle landed on this window, the 5 would have
        // become 9 or been removed.
        EXPECT_EQ(GetPropA(h, "Name"), 5) << "the live window's property is untouched";
        EXPECT_FALSE(IsWindow(dead));
    }
    UnregisterWindow(h);
}

TEST(WindowProcedures, ARebindKeepsTheHandlesProceduresAndProperties)
{
    QWidget first, second;
    const HWND h = RegisterWindow(&first, Tracing('w'));
    ASSERT_TRUE(SetPropA(h, "Kept", 4));
    ASSERT_TRUE(SetPropA(h, OuterPrev, SetWindowLongA(h, GWL_WNDPROC, Address(&Outer))));

    // Only the widget behind the handle changes; what was attached to the handle stays.
    RebindWindow(h, &second);
    EXPECT_EQ(WidgetFromHandle(h), &second);
    EXPECT_EQ(GetPropA(h, "Kept"), 4);
    g_trace.clear();
    // 7 from the original handler and 1000 from Outer: both still serve the handle.
    EXPECT_EQ(SendMessage(h, 0x8001, 0, 0), 1007);
    EXPECT_EQ(g_trace, "ow");

    {
        // Destroyed at the end of this block without being unregistered, so the table has to
        // notice by itself that the widget is gone.
        auto replaced = std::make_unique<QWidget>();
        RebindWindow(h, replaced.get());
        EXPECT_EQ(WidgetFromHandle(h), replaced.get());
    }
    EXPECT_EQ(WidgetFromHandle(h), nullptr) << "the widget is gone";
    EXPECT_TRUE(IsWindow(h)) << "the handle is not";
    // Delivery goes by the handle and needs no widget, so the chain answers as before.
    EXPECT_EQ(SendMessage(h, 0x8001, 0, 0), 1007);

    UnregisterWindow(h);
    // The first widget is still alive, so it is the handle's end alone that makes this call do
    // nothing.
    RebindWindow(h, &first);
    EXPECT_FALSE(IsWindow(h)) << "a rebind does not bring a window back";
    EXPECT_EQ(WidgetFromHandle(h), nullptr);
}

} // namespace
