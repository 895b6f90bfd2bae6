#include "user/Messages.h"

#include <QWidget>
#include <gtest/gtest.h>
#include <tuple>
#include <vector>

namespace {

using namespace user;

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
    const HWND hc = RegisterWindow(&child, handler('c'), false);
    HWND hb = 0;
    // b leaves the table while it handles the broadcast; the broadcast goes on safely.
    hb = RegisterWindow(&b, [&](UINT m, WPARAM w, LPARAM l) {
        got.push_back({ 'b', m, w, l });
        UnregisterWindow(hb);
        return LRESULT { 0 };
    });

    EXPECT_EQ(SendMessage(HWND_BROADCAST, WM_FONTCHANGE, 0, 0), 1);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].who, 'a');
    EXPECT_EQ(got[1].who, 'b');
    EXPECT_EQ(got[0].msg, WM_FONTCHANGE);
    EXPECT_EQ(got[1].msg, WM_FONTCHANGE);
    EXPECT_FALSE(IsWindow(hb));

    UnregisterWindow(ha);
    UnregisterWindow(hc);
}

} // namespace
