// One message's way through a subclassed window: filter, MessageReceived, the previous procedure.
#include "OskadelTestSupport.h"

#include <stdexcept>

namespace {

using namespace oskadel_test;

constexpr com::VARIANT_BOOL F = com::VARIANT_FALSE;

// One row of the routing table: what the filter and the handler do to a message, and what each
// stage should then have seen.
struct Route {
    const char* name;
    std::int32_t filterId; // 0: no filter
    TestFilter::Body filter;
    bool sink;
    EventHandler handler;
    // Expected: the result, the event as the sink saw it on entry, what the previous procedure got.
    user::LRESULT result;
    std::optional<Seen> event; // hWnd filled in by the test
    std::optional<Received> previous;
};
void PrintTo(const Route& c, std::ostream* os)
{
    *os << c.name;
}

using Routes = OskadelTable<Route>;

// Sends one message through each row's setup and compares all four traces: the returned result,
// the filter's calls, the sink's events and what the window's previous procedure received.
TEST_P(Routes, GoThroughFilterEventAndPreviousProcedure)
{
    const Route& c = GetParam();
    TestWindow w;
    auto s = NewSubclass();
    std::vector<Seen> seen;
    com::EventConnection events;
    // Without this connection the event has no sinks, and HandleMessage goes from the filter
    // straight to the previous procedure.
    if (c.sink)
        events = Listen(s.Get(), seen, c.handler);
    com::ComPtr<TestFilter> filter;
    if (c.filterId != 0) {
        filter = TestFilter::New(c.filterId, c.filter);
        Add(s.Get(), filter.Get());
    }
    ASSERT_TRUE(Start(s.Get(), w.h));

    EXPECT_EQ(user::SendMessage(w.h, kMsg, kW, kL), c.result);

    if (filter) {
        std::vector<Seen> wantCalls;
        // The filter comes first, so it must see the message just as sent, with result 0 and no
        // cancel. For a row whose filter has another number the expected list stays empty.
        if (c.filterId == static_cast<std::int32_t>(kMsg))
            wantCalls.push_back({ w.h, kMsg, kW, kL, 0, F });
        EXPECT_EQ(filter->calls, wantCalls);
    }
    std::vector<Seen> wantEvents;
    if (c.event) {
        // The table is built before any window exists, so its rows carry 0 as hWnd and the real
        // handle is put in here.
        wantEvents.push_back(*c.event);
        wantEvents[0].hWnd = w.h;
    }
    EXPECT_EQ(seen, wantEvents);
    EXPECT_EQ(w.got, c.previous ? std::vector<Received> { *c.previous } : std::vector<Received> {});
}

// The filter number that matches the message the test sends. kClaim + 1 gives a filter that must
// not be asked.
const std::int32_t kClaim = kMsg;

INSTANTIATE_TEST_SUITE_P(Cases, Routes,
    ::testing::Values(
        Route { "FilterCancels", kClaim,
            [](Message& m) {
                // Cancelling in the filter skips both later stages, so the filter's 1 is returned
                // and neither the sink nor the window sees anything.
                m.result = 1;
                m.cancel = com::VARIANT_TRUE;
                return com::S_OK;
            },
            true, {}, 1, std::nullopt, std::nullopt },
        Route { "FilterAnswersWithoutCancelling", kClaim,
            [](Message& m) {
                // The 5 travels on as the event's starting result, which the sink sees, but
                // without a cancel the previous procedure's kAnswer replaces it.
                m.result = 5;
                return com::S_OK;
            },
            true, {}, kAnswer, Seen { 0, kMsg, kW, kL, 5, F }, Received { kMsg, kW, kL } },
        Route { "FilterChangesTheMessage", kClaim,
            [](Message& m) {
                // All three changes must show up in the event and in the previous procedure, since
                // both read the same variables that the filter wrote.
                m.msg = kMsg + 7;
                m.w = 0x77;
                m.l = 0x88;
                return com::S_OK;
            },
            true, {}, kAnswer, Seen { 0, kMsg + 7, 0x77, 0x88, 0, F }, Received { kMsg + 7, 0x77, 0x88 } },
        Route { "FilterChangesTheMessageWithoutSink", kClaim,
            [](Message& m) {
                // With no sink connected the change still has to reach the window, so the filter's
                // write must not depend on the event being fired.
                m.w = 0x77;
                return com::S_OK;
            },
            false, {}, kAnswer, std::nullopt, Received { kMsg, 0x77, kL } },
        Route { "FilterForAnotherMessage", kClaim + 1,
            [](Message& m) {
                // Were this filter asked by mistake, its cancel would end the message with 0 and
                // leave the sink and the window empty-handed.
                m.cancel = com::VARIANT_TRUE;
                return com::S_OK;
            },
            true, {}, kAnswer, Seen { 0, kMsg, kW, kL, 0, F }, Received { kMsg, kW, kL } },
        Route { "NoFilter", 0, {}, true, {}, kAnswer, Seen { 0, kMsg, kW, kL, 0, F }, Received { kMsg, kW, kL } },
        Route { "NoFilterNoSink", 0, {}, false, {}, kAnswer, std::nullopt, Received { kMsg, kW, kL } },
        Route { "HandlerChangesTheMessage", 0, {}, true,
            [](Message& m) {
                // The sink's record still shows the original values because it is taken before the
                // handler runs; only the previous procedure gets the changed ones.
                m.msg = kMsg + 5;
                m.w = 0x55;
                m.l = 0x66;
            },
            kAnswer, Seen { 0, kMsg, kW, kL, 0, F }, Received { kMsg + 5, 0x55, 0x66 } },
        Route { "HandlerCancels", 0, {}, true,
            [](Message& m) {
                // A cancel in the handler keeps its 9 as the result, because the previous
                // procedure that would overwrite it is not called.
                m.result = 9;
                m.cancel = com::VARIANT_TRUE;
            },
            9, Seen { 0, kMsg, kW, kL, 0, F }, std::nullopt },
        Route { "HandlerResultWithoutCancelGivesWay", 0, {}, true, [](Message& m) { m.result = 9; }, kAnswer,
            Seen { 0, kMsg, kW, kL, 0, F }, Received { kMsg, kW, kL } },
        Route { "HandlerCancelsKeepingTheFiltersResult", kClaim,
            [](Message& m) {
                // The handler only cancels and leaves the result alone, so the filter's 5 is what
                // comes back.
                m.result = 5;
                return com::S_OK;
            },
            true, [](Message& m) { m.cancel = com::VARIANT_TRUE; }, 5, Seen { 0, kMsg, kW, kL, 5, F },
            std::nullopt }),
    CaseName());

using Dispatch = OskadelTest;

// Two sinks on one object work on the same references in the order they were connected, so the
// second starts from what the first left.
TEST_F(Dispatch, EachSinkSeesTheChangesOfTheSinksBeforeIt)
{
    TestWindow w;
    auto s = NewSubclass();
    std::vector<Seen> first, second;
    auto e1 = Listen(s.Get(), first, [](Message& m) {
        m.w = 0x61;
        m.result = 3;
    });
    auto e2 = Listen(s.Get(), second, [](Message& m) { m.l = 0x62; });
    ASSERT_TRUE(Start(s.Get(), w.h));

    // The second round sends the same message again. Were the working copies kept between
    // messages, the first sink would now see 0x61 and 3 in place of kW and 0.
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(user::SendMessage(w.h, kMsg, kW, kL), kAnswer);
        ASSERT_EQ(first.size(), i + 1u);
        ASSERT_EQ(second.size(), i + 1u);
        EXPECT_EQ(first.back(), (Seen { w.h, kMsg, kW, kL, 0, F })) << "nothing carried over";
        EXPECT_EQ(second.back(), (Seen { w.h, kMsg, 0x61, kL, 3, F }));
        // The window gets one change from each sink: 0x61 from the first and 0x62 from the second.
        // The result 3 is lost to the previous procedure's answer.
        EXPECT_EQ(w.got.back(), (Received { kMsg, 0x61, 0x62 }));
    }
}

// Checks the typed binding in place of the raw argument list: its reference parameters have to
// reach HandleMessage's own variables.
TEST_F(Dispatch, TheTypeLibrarysHandlerBindingWritesThroughTheReferences)
{
    TestWindow w;
    auto s = NewSubclass();
    std::vector<std::int64_t> handles;
    auto events = Oskadel::AdviseMessageReceived(s.Get(),
        [&](user::HWND h, std::int32_t& msg, user::LONG_PTR& wp, user::LONG_PTR&, user::LRESULT& result,
            com::VARIANT_BOOL& cancel) {
            handles.push_back(h);
            // The first message is cancelled with 21, and the other one passes with a changed
            // wParam, so one handler shows both kinds of write.
            if (msg == static_cast<std::int32_t>(kMsg)) {
                result = 21;
                cancel = com::VARIANT_TRUE;
            } else {
                wp = 0x33;
            }
        });
    ASSERT_TRUE(Start(s.Get(), w.h));
    EXPECT_EQ(user::SendMessage(w.h, kMsg, kW, kL), 21);
    EXPECT_EQ(user::SendMessage(w.h, kMsg + 1, kW, kL), kAnswer);
    EXPECT_EQ(handles, (std::vector<std::int64_t> { w.h, w.h }));
    // Only the second message arrives at the window, with 0x33 written by the handler; the first
    // ended at the cancel.
    EXPECT_EQ(w.got, (std::vector<Received> { { kMsg + 1, 0x33, kL } }));
}

// Stopping from inside a handler removes the stored previous procedure while the message is still
// on its way, so HandleMessage has nothing left to call and returns the handler's result.
TEST_F(Dispatch, StopInsideAHandlerEndsTheMessageWithTheHandlersResult)
{
    TestWindow w;
    auto s = NewSubclass();
    std::vector<Seen> seen;
    auto events = Listen(s.Get(), seen, [&](Message& m) {
        EXPECT_EQ(s->StopSubclass(), com::S_OK);
        m.result = 12;
    });
    // Set for a message sent only after the stop, to show that the filter table no longer plays a
    // part. The test keeps its own reference so it can read the calls at the end.
    auto f = TestFilter::New(kMsg + 1);
    Add(s.Get(), f.Get());
    ASSERT_TRUE(Start(s.Get(), w.h));

    EXPECT_EQ(user::SendMessage(w.h, kMsg, kW, kL), 12);
    EXPECT_TRUE(w.got.empty()) << "not passed on";
    EXPECT_EQ(user::GetPropA(w.h, OldProcProperty), 0);
    EXPECT_EQ(user::GetPropA(w.h, ObjectAddressProperty), 0);

    // Both messages now go directly to the window. The event connection is still in place, yet the
    // sink's count stays at 1 because the object is no longer in the path.
    EXPECT_EQ(user::SendMessage(w.h, kMsg, kW, kL), kAnswer);
    EXPECT_EQ(user::SendMessage(w.h, kMsg + 1, kW, kL), kAnswer);
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_TRUE(f->calls.empty());
    EXPECT_EQ(w.got, (std::vector<Received> { { kMsg, kW, kL }, { kMsg + 1, kW, kL } }));
}

// The stage from which a test acts in the middle of a dispatch, by sending another message or by
// letting go of the object.
enum class From { Filter, Handler };
// One nesting case; order is the full log expected from the outer and the inner message together.
struct Reentry {
    const char* name;
    From from;
    std::vector<std::string> order;
};
void PrintTo(const Reentry& c, std::ostream* os)
{
    *os << c.name;
}
using Reentries = OskadelTable<Reentry>;

// HandleMessage keeps its state in local variables, so a message sent from a filter or handler
// runs through all its stages and returns before the outer one goes on.
TEST_P(Reentries, AMessageSentDuringDispatchIsDispatchedFullyFirst)
{
    constexpr user::UINT kInner = kMsg + 1;
    const From from = GetParam().from;
    TestWindow w;
    auto s = NewSubclass();
    std::vector<std::string> log;
    const auto name = [](std::int64_t msg) { return std::string(msg == kMsg ? "outer" : "inner"); };
    const auto sendInner = [&] {
        const user::LRESULT r = user::SendMessage(w.h, kInner, 1, 2);
        log.push_back("inner returned " + std::to_string(r));
    };
    w.onMessage = [&](user::UINT msg) {
        log.push_back("previous " + name(msg));
        // TestWindow reads its answer after this callback, so each message gets its own: 200 for
        // the inner one and kAnswer for the outer one.
        w.answer = msg == kMsg ? kAnswer : 200;
    };
    auto outer = TestFilter::New(kMsg, [&](Message&) {
        log.push_back("filter outer");
        if (from == From::Filter)
            sendInner();
        return com::S_OK;
    });
    auto inner = TestFilter::New(kInner, [&](Message&) {
        log.push_back("filter inner");
        return com::S_OK;
    });
    std::vector<Seen> seen;
    auto events = Listen(s.Get(), seen, [&](Message& m) {
        log.push_back("event " + name(m.msg));
        // The handler is called for the inner message too. Without the check on the number it
        // would send another inner message from each one and never end.
        if (from == From::Handler && m.msg == static_cast<std::int32_t>(kMsg))
            sendInner();
    });
    Add(s.Get(), outer.Get());
    Add(s.Get(), inner.Get());
    ASSERT_TRUE(Start(s.Get(), w.h));

    EXPECT_EQ(user::SendMessage(w.h, kMsg, kW, kL), kAnswer);
    EXPECT_EQ(log, GetParam().order);
    // The inner message is recorded first, although it was sent second, because the outer one
    // reaches the previous procedure only after the nested send returns.
    EXPECT_EQ(w.got, (std::vector<Received> { { kInner, 1, 2 }, { kMsg, kW, kL } }));
}

// The two logs differ in where the inner block sits: before "event outer" when the filter sends,
// after it when the handler does.
INSTANTIATE_TEST_SUITE_P(Cases, Reentries,
    ::testing::Values(Reentry { "FromAFilter", From::Filter,
                          { "filter outer", "filter inner", "event inner", "previous inner", "inner returned 200",
                              "event outer", "previous outer" } },
        Reentry { "FromAHandler", From::Handler,
            { "filter outer", "event outer", "filter inner", "event inner", "previous inner", "inner returned 200",
                "previous outer" } }),
    CaseName());

// Each window finds its object through its own property, so two objects with filters for the same
// message number must not mix.
TEST_F(Dispatch, TwoSubclassedWindowsReachOnlyTheirOwnObject)
{
    // Different answers, so the returned value alone tells which window's procedure was reached.
    TestWindow a(101), b(102);
    auto sa = NewSubclass();
    auto sb = NewSubclass();
    auto fa = TestFilter::New(kMsg);
    auto fb = TestFilter::New(kMsg);
    Add(sa.Get(), fa.Get());
    Add(sb.Get(), fb.Get());
    std::vector<Seen> seenA, seenB;
    auto ea = Listen(sa.Get(), seenA);
    auto eb = Listen(sb.Get(), seenB);
    ASSERT_TRUE(Start(sa.Get(), a.h));
    ASSERT_TRUE(Start(sb.Get(), b.h));

    EXPECT_EQ(user::SendMessage(a.h, kMsg, 1, 1), 101);
    EXPECT_EQ(user::SendMessage(b.h, kMsg, 2, 2), 102);
    EXPECT_EQ(user::SendMessage(b.h, kMsg, 3, 3), 102);
    EXPECT_EQ(fa->calls, (std::vector<Seen> { { a.h, kMsg, 1, 1, 0, F } }));
    EXPECT_EQ(seenA, (std::vector<Seen> { { a.h, kMsg, 1, 1, 0, F } }));
    EXPECT_EQ(fb->calls, (std::vector<Seen> { { b.h, kMsg, 2, 2, 0, F }, { b.h, kMsg, 3, 3, 0, F } }));
    // Neither the filter nor the sink changes anything, so both must have seen the same two
    // messages.
    EXPECT_EQ(seenB, fb->calls);
    EXPECT_EQ(a.got, (std::vector<Received> { { kMsg, 1, 1 } }));
    EXPECT_EQ(b.got, (std::vector<Received> { { kMsg, 2, 2 }, { kMsg, 3, 3 } }));
}

// With the address gone the library's procedure is still installed but cannot find the object, so
// it answers 0 without passing the message on.
TEST_F(Dispatch, AWindowWithoutItsObjectsAddressAnswersZeroToNobody)
{
    TestWindow w;
    auto s = NewSubclass();
    auto f = TestFilter::New(kMsg);
    Add(s.Get(), f.Get());
    std::vector<Seen> seen;
    auto events = Listen(s.Get(), seen);
    ASSERT_TRUE(Start(s.Get(), w.h));
    // Removes only the object's address. The previous procedure's property stays, and StopSubclass
    // needs that one to restore the window at the end.
    ASSERT_NE(user::RemovePropA(w.h, ObjectAddressProperty), 0);

    EXPECT_EQ(user::SendMessage(w.h, kMsg, kW, kL), 0);
    EXPECT_EQ(user::SendMessage(w.h, kMsg + 1, kW, kL), 0);
    EXPECT_TRUE(f->calls.empty());
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(w.got.empty());

    // The object can still put the window back.
    EXPECT_EQ(s->StopSubclass(), com::S_OK);
    EXPECT_EQ(CurrentProc(w.h), &user::DefWindowProc);
    EXPECT_EQ(user::SendMessage(w.h, kMsg, kW, kL), kAnswer);
}

// One way for a filter to fail, either by throwing or by returning a failed HRESULT. The test runs
// it as the filter's last step.
struct Throw {
    const char* name;
    std::function<com::HRESULT()> fail;
};
void PrintTo(const Throw& c, std::ostream* os)
{
    *os << c.name;
}
using ThrowingFilters = OskadelTable<Throw>;

INSTANTIATE_TEST_SUITE_P(Cases, ThrowingFilters,
    ::testing::Values(Throw { "RuntimeError",
                          []() -> com::HRESULT { rt::Raise(rt::errInvalidProcedureCall, QStringLiteral("Filter")); } },
        Throw { "StdException", []() -> com::HRESULT { throw std::runtime_error("broken"); } },
        Throw { "Int", []() -> com::HRESULT { throw 7; } }, Throw { "FailedResult", [] { return com::E_FAIL; } },
        Throw { "FailedResultWithRecord",
            [] {
                // Returns a failure and leaves an error record as well, which must make no
                // difference to the dispatch.
                return com::ReportError({ 1234, QStringLiteral("Filter failed"), {}, {}, 0 });
            } }),
    CaseName());

// A failing filter must neither stop the message nor let an exception out of the window procedure;
// it just counts as having answered 0.
TEST_P(ThrowingFilters, CountAsResultZeroAndTheMessageGoesOn)
{
    TestWindow w;
    auto s = NewSubclass();
    bool failed = false;
    auto f = TestFilter::New(kMsg, [&](Message& m) {
        // Only the first call fails. From the second on the filter answers 5, which shows that it
        // stays in the table after a failure.
        if (failed) {
            m.result = 5;
            return com::S_OK;
        }
        failed = true;
        m.w = 0x42; // written before the failure: stays
        m.result = 9; // a failing filter's result does not count
        return GetParam().fail();
    });
    Add(s.Get(), f.Get());
    std::vector<Seen> seen;
    auto events = Listen(s.Get(), seen);
    ASSERT_TRUE(Start(s.Get(), w.h));

    user::LRESULT result = -1;
    EXPECT_NO_THROW(result = user::SendMessage(w.h, kMsg, kW, kL));
    EXPECT_EQ(result, kAnswer);
    ASSERT_EQ(seen.size(), 1u);
    // The sink sees the 0x42 written before the failure, but result 0 and not 9, because
    // CallFilter drops a failing filter's result.
    EXPECT_EQ(seen[0], (Seen { w.h, kMsg, 0x42, kL, 0, F }));
    EXPECT_EQ(w.got, (std::vector<Received> { { kMsg, 0x42, kL } }));

    // The next message is dispatched as usual.
    EXPECT_EQ(user::SendMessage(w.h, kMsg, kW, kL), kAnswer);
    ASSERT_EQ(seen.size(), 2u);
    // Here w is back to kW and the result is the filter's 5, so nothing of the failed message is
    // left over.
    EXPECT_EQ(seen[1], (Seen { w.h, kMsg, kW, kL, 5, F }));
    EXPECT_EQ(w.got.back(), (Received { kMsg, kW, kL }));
    // Clears any error record a case has left behind, so that the next test does not find it.
    com::SetErrorInfo(std::nullopt);
}

// One way for a sink to throw, with the result it writes beforehand and the result the sender
// should get.
struct SinkThrow {
    const char* name;
    std::function<void()> raise;
    std::optional<user::LRESULT> writes; // the throwing handler's lResult, if it sets one first
    user::LRESULT result;
};
void PrintTo(const SinkThrow& c, std::ostream* os)
{
    *os << c.name;
}
using ThrowingSinks = OskadelTable<SinkThrow>;

// Unlike a failing filter, a failing sink ends the whole message: the sinks after it and the
// previous procedure are skipped.
TEST_P(ThrowingSinks, EndTheMessageWithTheResultReachedSoFar)
{
    TestWindow w;
    auto s = NewSubclass();
    auto f = TestFilter::New(kMsg, [](Message& m) {
        m.result = 5;
        return com::S_OK;
    });
    Add(s.Get(), f.Get());
    bool thrown = false;
    std::vector<Seen> first, second;
    auto e1 = Listen(s.Get(), first, [&](Message& m) {
        if (thrown)
            return;
        // Set before the throw, as nothing after raise() runs. The sink therefore fails once and
        // lets the second message pass.
        thrown = true;
        if (GetParam().writes)
            m.result = *GetParam().writes;
        GetParam().raise();
    });
    auto e2 = Listen(s.Get(), second);
    ASSERT_TRUE(Start(s.Get(), w.h));

    user::LRESULT result = -1;
    EXPECT_NO_THROW(result = user::SendMessage(w.h, kMsg, kW, kL));
    // This is 7 when the handler wrote 7 before throwing, and the filter's 5 when it wrote
    // nothing.
    EXPECT_EQ(result, GetParam().result);
    EXPECT_EQ(first.size(), 1u);
    EXPECT_TRUE(second.empty()) << "the failure ends the event";
    EXPECT_TRUE(w.got.empty()) << "and the message";

    EXPECT_EQ(user::SendMessage(w.h, kMsg, kW, kL), kAnswer);
    EXPECT_EQ(first.size(), 2u);
    // The second sink's only event is from the second message. It carries the filter's 5, since
    // the first sink then returns without writing.
    EXPECT_EQ(second, (std::vector<Seen> { { w.h, kMsg, kW, kL, 5, F } }));
    EXPECT_EQ(w.got, (std::vector<Received> { { kMsg, kW, kL } }));
    com::SetErrorInfo(std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Cases, ThrowingSinks,
    ::testing::Values(SinkThrow { "RuntimeError", [] { rt::Raise(rt::errInvalidProcedureCall); }, 7, 7 },
        SinkThrow { "StdException", [] { throw std::runtime_error("broken"); }, 7, 7 },
        SinkThrow { "IntWithoutResult", [] { throw 7; }, std::nullopt, 5 }),
    CaseName());

// The client lets go of the object during a message it dispatches.
struct LastRelease {
    const char* name;
    From from;
    bool cancel;
    user::LRESULT result;
};
using LastReleases = OskadelTable<LastRelease>;

// The client's last reference goes in the middle of a dispatch. The one held by HandleMessage must
// carry the object to the end of the message, and only then may its destructor restore the window.
TEST_P(LastReleases, TheMessageCompletesAndTheWindowIsPutBack)
{
    const LastRelease& c = GetParam();
    TestWindow w;
    auto s = NewSubclass();
    com::EventConnection events;
    // Drops the connection as well as the object pointer, so the client holds neither when the
    // dispatch goes on.
    const auto letGo = [&] {
        events.Disconnect();
        s.Reset();
    };
    bool filterGone = false;
    auto f = TestFilter::New(
        kMsg,
        [&](Message& m) {
            if (c.from == From::Filter)
                letGo();
            // Written after letting go on purpose: the message's variables belong to the dispatch
            // still in progress, so the write must arrive even though the client's pointer is
            // already empty.
            m.w = 0x31;
            return com::S_OK;
        },
        &filterGone);
    Add(s.Get(), f.Get());
    std::vector<Seen> seen;
    events = Listen(s.Get(), seen, [&](Message& m) {
        if (c.from == From::Handler)
            letGo();
        m.l = 0x32;
        if (c.cancel) {
            m.result = 9;
            m.cancel = com::VARIANT_TRUE;
        }
    });
    ASSERT_TRUE(Start(s.Get(), w.h));
    f.Reset(); // the object holds the filter's only reference

    EXPECT_EQ(user::SendMessage(w.h, kMsg, kW, kL), c.result);
    EXPECT_FALSE(s);
    // The object is destroyed as HandleMessage returns, and its StopSubclass empties the filter
    // table, which held the last reference to the filter.
    EXPECT_TRUE(filterGone);
    EXPECT_EQ(seen.size(), c.from == From::Handler ? 1u : 0u) << "a filter's release takes the sink with it";
    std::vector<Received> wantPrevious;
    // Both writes reach the window when the handler lets go, giving 0x31 and 0x32. When the filter
    // does, the sink is gone before the event, so l stays kL.
    if (!c.cancel)
        wantPrevious.push_back({ kMsg, 0x31, c.from == From::Handler ? user::LPARAM { 0x32 } : kL });
    EXPECT_EQ(w.got, wantPrevious);

    // Later messages go straight to the window's own procedure.
    EXPECT_EQ(user::GetPropA(w.h, OldProcProperty), 0);
    EXPECT_EQ(user::GetPropA(w.h, ObjectAddressProperty), 0);
    EXPECT_EQ(CurrentProc(w.h), &user::DefWindowProc);
    const std::size_t before = w.got.size();
    EXPECT_EQ(user::SendMessage(w.h, kMsg, kW, kL), kAnswer);
    EXPECT_EQ(w.got.size(), before + 1);
    EXPECT_EQ(w.got.back(), (Received { kMsg, kW, kL }));
    // With the object destroyed its count in the module is gone as well, so the library must
    // report that it can be unloaded.
    EXPECT_EQ(CanUnloadNow(), com::S_OK);
}

// Without a cancel the previous procedure still answers after the release; with one, the handler's
// 9 is returned and the window sees nothing.
INSTANTIATE_TEST_SUITE_P(Cases, LastReleases,
    ::testing::Values(LastRelease { "FromAFilter", From::Filter, false, kAnswer },
        LastRelease { "FromAHandler", From::Handler, false, kAnswer },
        LastRelease { "FromAHandlerThatCancels", From::Handler, true, 9 }),
    CaseName());

} // namespace
