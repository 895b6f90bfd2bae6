// Subclass's life with a window: starting, filters, stopping, the final release, late binding.
#include "OskadelTestSupport.h"

namespace {

using namespace oskadel_test;

// A snapshot of what subclassing changes on a window: its two properties and its procedure.
// Comparing snapshots taken before and after a call shows whether the call touched the window.
struct Props {
    user::HANDLE oldProc;
    user::HANDLE address;
    user::WNDPROC proc;
    friend bool operator==(const Props&, const Props&) = default;
};

Props PropsOf(user::HWND h)
{
    return { user::GetPropA(h, OldProcProperty), user::GetPropA(h, ObjectAddressProperty), CurrentProc(h) };
}

// A window left as it was: no properties, its own procedure, messages straight to its handling.
void ExpectUntouched(TestWindow& w)
{
    EXPECT_EQ(user::GetPropA(w.h, OldProcProperty), 0);
    EXPECT_EQ(user::GetPropA(w.h, ObjectAddressProperty), 0);
    EXPECT_EQ(CurrentProc(w.h), &user::DefWindowProc);
    // The window may already have received messages in the calling test, so the check counts from
    // here and looks only at the newest entry.
    const std::size_t before = w.got.size();
    EXPECT_EQ(user::SendMessage(w.h, kMsg, kW, kL), kAnswer);
    ASSERT_EQ(w.got.size(), before + 1);
    EXPECT_EQ(w.got.back(), (Received { kMsg, kW, kL }));
}

using SubclassStart = OskadelTest;

// With no filter added, a message passes from the new procedure to the sink and on to the window's
// own handling, whose answer comes back to the sender.
TEST_F(SubclassStart, TiesTheWindowToTheObjectThroughItsProperties)
{
    TestWindow w;
    auto s = NewSubclass();
    std::vector<Seen> seen;
    auto events = Listen(s.Get(), seen);

    ASSERT_TRUE(Start(s.Get(), w.h));
    // The procedure that was in place before the start is kept in the property.
    EXPECT_EQ(user::GetPropA(w.h, OldProcProperty), reinterpret_cast<user::HANDLE>(&user::DefWindowProc));
    EXPECT_NE(user::GetPropA(w.h, ObjectAddressProperty), 0);
    EXPECT_NE(CurrentProc(w.h), &user::DefWindowProc);

    EXPECT_EQ(user::SendMessage(w.h, kMsg, kW, kL), kAnswer);
    ASSERT_EQ(seen.size(), 1u);
    // The sink is handed a result of 0 and a cancel flag of false. It changes neither, so the
    // message goes on to the window, as the next check shows.
    EXPECT_EQ(seen[0], (Seen { w.h, kMsg, kW, kL, 0, com::VARIANT_FALSE }));
    EXPECT_EQ(w.got, (std::vector<Received> { { kMsg, kW, kL } }));
}

// A: held by `first`; B: free; `second`: idle.
enum class Caller { First, Second };
// Null and Destroyed differ: the first is the handle 0, the second a handle that once belonged to
// a window.
enum class Target { HeldWindow, FreeWindow, Null, Destroyed };

struct Refusal {
    const char* name;
    Caller caller;
    Target target;
};

using StartRefusals = OskadelTable<Refusal>;

// Makes one refused StartSubclass call in a setting where the first object already holds window a,
// then checks that both windows, both objects and their filters behave as if the call had not been
// made.
TEST_P(StartRefusals, AnswerFalseAndChangeNothing)
{
    TestWindow a, b, dead;
    // The const member h keeps its value after Destroy, which gives the table a stale handle to
    // pass.
    dead.Destroy();
    auto first = NewSubclass();
    auto second = NewSubclass();
    auto firstFilter = TestFilter::New(kMsg);
    auto secondFilter = TestFilter::New(kMsg);
    Add(first.Get(), firstFilter.Get());
    Add(second.Get(), secondFilter.Get());
    ASSERT_TRUE(Start(first.Get(), a.h));
    // Taken after the first object has started, so aBefore describes a subclassed window and
    // bBefore a free one.
    const Props aBefore = PropsOf(a.h), bBefore = PropsOf(b.h);

    const Refusal& c = GetParam();
    Oskadel::_Subclass* caller = c.caller == Caller::First ? first.Get() : second.Get();
    const user::HWND target = c.target == Target::HeldWindow ? a.h
        : c.target == Target::FreeWindow                     ? b.h
        : c.target == Target::Null                           ? 0
                                                             : dead.h;
    EXPECT_FALSE(Start(caller, target));

    EXPECT_EQ(PropsOf(a.h), aBefore);
    EXPECT_EQ(PropsOf(b.h), bBefore);
    EXPECT_EQ(user::SendMessage(a.h, kMsg, kW, kL), kAnswer);
    // The filter has no body and does not cancel, so the window still answers; the recorded call
    // is what shows that the first object is in the chain.
    EXPECT_EQ(firstFilter->calls.size(), 1u) << "the first object still has its window";
    EXPECT_TRUE(secondFilter->calls.empty());
    // Only a refused second object can be started now; in the other cases the refused caller is
    // the first object, which still holds window a. Here the second object takes window b, so its
    // release further down must also restore b.
    if (c.caller == Caller::Second) {
        // The refused object stayed idle, filters and all.
        ASSERT_TRUE(Start(second.Get(), b.h));
        EXPECT_EQ(user::SendMessage(b.h, kMsg, kW, kL), kAnswer);
        EXPECT_EQ(secondFilter->calls.size(), 1u);
    }
    // The second object's release must not undo the first one's subclassing.
    second.Reset();
    EXPECT_EQ(PropsOf(a.h), aBefore);
    EXPECT_EQ(user::SendMessage(a.h, kMsg, kW, kL), kAnswer);
    // One call came from the message before the release and one from the message after it.
    EXPECT_EQ(firstFilter->calls.size(), 2u);
    ExpectUntouched(b);
}

// The reasons for refusal are an object that already has a window (the first two cases), a window
// that another object holds, and a handle with no window behind it (the last two).
INSTANTIATE_TEST_SUITE_P(Cases, StartRefusals,
    ::testing::Values(Refusal { "SecondStartSameWindow", Caller::First, Target::HeldWindow },
        Refusal { "SecondStartAnotherWindow", Caller::First, Target::FreeWindow },
        Refusal { "SecondObjectOnAHeldWindow", Caller::Second, Target::HeldWindow },
        Refusal { "NullHandle", Caller::Second, Target::Null },
        Refusal { "DestroyedWindow", Caller::Second, Target::Destroyed }),
    CaseName());

using SubclassFilters = OskadelTest;

enum class When { BeforeStart, AfterStart };
struct FilterTiming {
    const char* name;
    When when;
};
using FilterTimings = OskadelTable<FilterTiming>;

// Adds the filter on either side of the start and expects the same behaviour, so a started object
// must also look up filters that arrive later.
TEST_P(FilterTimings, TheFilterSeesItsMessage)
{
    TestWindow w;
    auto s = NewSubclass();
    // The answer 3 differs from the window's own 100, so the sender can tell who answered. Setting
    // cancel keeps the message from the window, which is why w.got stays empty.
    auto f = TestFilter::New(kMsg, [](Message& m) {
        m.result = 3;
        m.cancel = com::VARIANT_TRUE;
        return com::S_OK;
    });
    if (GetParam().when == When::BeforeStart)
        Add(s.Get(), f.Get());
    ASSERT_TRUE(Start(s.Get(), w.h));
    if (GetParam().when == When::AfterStart)
        Add(s.Get(), f.Get());

    EXPECT_EQ(user::SendMessage(w.h, kMsg, kW, kL), 3);
    EXPECT_EQ(f->calls, (std::vector<Seen> { { w.h, kMsg, kW, kL, 0, com::VARIANT_FALSE } }));
    EXPECT_TRUE(w.got.empty());
    // The filter is filed under kMsg alone, so this message reaches the window, answers 100 and
    // leaves the filter's call count at 1.
    EXPECT_EQ(user::SendMessage(w.h, kMsg + 1, kW, kL), kAnswer) << "another message passes";
    EXPECT_EQ(f->calls.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, FilterTimings,
    ::testing::Values(
        FilterTiming { "BeforeStart", When::BeforeStart }, FilterTiming { "AfterStart", When::AfterStart }),
    CaseName());

TEST_F(SubclassFilters, ASecondFilterForTheSameMessageRaises457AndIsNeverCalled)
{
    TestWindow w;
    auto s = NewSubclass();
    auto first = TestFilter::New(kMsg);
    bool secondGone = false;
    auto second = TestFilter::New(kMsg, {}, &secondGone);
    Add(s.Get(), first.Get());
    // Caught by hand rather than with EXPECT_THROW because the number and the text are both
    // checked; ADD_FAILURE covers the case where nothing is thrown.
    try {
        Add(s.Get(), second.Get());
        ADD_FAILURE() << "no error";
    } catch (const rt::RuntimeError& e) {
        EXPECT_EQ(e.Number(), 457);
        EXPECT_EQ(e.Description(), QStringLiteral("This key is already associated with an element of this collection"));
    }
    // Once the test gives up its own reference, the filter can only be destroyed if the object
    // kept none after refusing it.
    second.Reset();
    EXPECT_TRUE(secondGone) << "the refused filter is not kept";

    ASSERT_TRUE(Start(s.Get(), w.h));
    // Two messages, both of which must go to the first filter: the refused one neither replaced it
    // nor disturbed its entry.
    user::SendMessage(w.h, kMsg, kW, kL);
    user::SendMessage(w.h, kMsg, kW, kL);
    EXPECT_EQ(first->calls.size(), 2u);
}

TEST_F(SubclassFilters, AFilterIsFiledUnderTheMessageIdItHadWhenAdded)
{
    TestWindow w;
    auto s = NewSubclass();
    auto f = TestFilter::New(kMsg);
    Add(s.Get(), f.Get());
    // The filter was filed under 0x400 and now reports 0x401. Messages must still be matched by
    // the stored 0x400, so the first send below misses it and the next two reach it.
    f->id = kMsg + 1;
    ASSERT_TRUE(Start(s.Get(), w.h));
    user::SendMessage(w.h, kMsg + 1, kW, kL);
    EXPECT_TRUE(f->calls.empty());
    user::SendMessage(w.h, kMsg, kW, kL);
    user::SendMessage(w.h, kMsg, kW, kL);
    EXPECT_EQ(f->calls.size(), 2u);
    // The id is read once, while the filter is being added, and not again for each message.
    EXPECT_EQ(f->idReads, 1);
    // The first key is still taken, the new one is free.
    EXPECT_THROW(Add(s.Get(), TestFilter::New(kMsg).Get()), rt::RuntimeError);
    Add(s.Get(), TestFilter::New(kMsg + 1).Get());
}

TEST_F(SubclassFilters, NoFilterRaisesObjectNotSet)
{
    auto s = NewSubclass();
    try {
        Add(s.Get(), nullptr);
        ADD_FAILURE() << "no error";
    } catch (const rt::RuntimeError& e) {
        // A missing filter raises 91, the object-not-set error. The AddFilterWithNothing case of
        // BadCalls expects the same number from a late-bound call.
        EXPECT_EQ(e.Number(), 91);
    }
}

// One way for get_MessageID to fail, with the error record that AddFilter must raise for it.
struct IdFailure {
    const char* name;
    TestFilter::IdBody idBody;
    rt::ErrRecord expected;
};
void PrintTo(const IdFailure& c, std::ostream* os)
{
    *os << c.name;
}

// Builds a record from plain literals; the arguments left out become empty strings and a zero help
// context, which the test compares too.
rt::ErrRecord Record(std::int32_t number, const char* description, const char* source = "", const char* help = "",
    std::int32_t context = 0)
{
    return { number, QString::fromUtf8(description), QString::fromUtf8(source), QString::fromUtf8(help), context };
}

using FilterIdFailures = OskadelTable<IdFailure>;

// Lets get_MessageID fail in the middle of AddFilter, checks that the caller gets the filter's
// error field by field, then checks that the object took nothing from the failed call.
TEST_P(FilterIdFailures, ComeBackAsTheFiltersOwnErrorAndAddNothing)
{
    TestWindow w;
    auto s = NewSubclass();
    auto broken = TestFilter::New(kMsg);
    broken->idBody = GetParam().idBody;
    try {
        Add(s.Get(), broken.Get());
        ADD_FAILURE() << "no error";
    } catch (const rt::RuntimeError& e) {
        const rt::ErrRecord& got = e.Record();
        const rt::ErrRecord& want = GetParam().expected;
        EXPECT_EQ(got.Number, want.Number);
        EXPECT_EQ(got.Description, want.Description);
        EXPECT_EQ(got.Source, want.Source);
        EXPECT_EQ(got.HelpFile, want.HelpFile);
        EXPECT_EQ(got.HelpContext, want.HelpContext);
    }
    // The id it wrote before failing is not taken.
    auto good = TestFilter::New(kMsg);
    // Each idBody writes kMsg before it fails. Had that key been stored, this second filter with
    // the same id would raise 457.
    Add(s.Get(), good.Get());
    ASSERT_TRUE(Start(s.Get(), w.h));
    user::SendMessage(w.h, kMsg, kW, kL);
    EXPECT_TRUE(broken->calls.empty());
    EXPECT_EQ(good->calls.size(), 1u);
}

// The failures reach AddFilter in different forms: a runtime error number with a full record, a
// result code with a record, a bare result code, and a C++ exception. The source and description
// must survive wherever the filter gave them.
INSTANTIATE_TEST_SUITE_P(Cases, FilterIdFailures,
    ::testing::Values(IdFailure { "RuntimeErrorRecord",
                          [](std::int32_t* id) {
                              *id = kMsg;
                              return com::ReportError(
                                  Record(1234, "The filter broke", "MyApp.Filter", "filter.hlp", 42));
                          },
                          Record(1234, "The filter broke", "MyApp.Filter", "filter.hlp", 42) },
        IdFailure { "ResultNumberRecord",
            [](std::int32_t* id) {
                *id = kMsg;
                return com::ReportError(Record(com::E_ACCESSDENIED, "No id for you", "MyApp.Filter"));
            },
            Record(com::E_ACCESSDENIED, "No id for you", "MyApp.Filter") },
        IdFailure { "ResultWithoutRecord",
            [](std::int32_t* id) {
                *id = kMsg;
                // Clears any record left by an earlier call, so that only the result code remains
                // to describe the failure. The expected record therefore has the standard text for
                // E_NOTIMPL and an empty source.
                com::SetErrorInfo(std::nullopt);
                return com::E_NOTIMPL;
            },
            Record(com::E_NOTIMPL, "Not implemented") },
        IdFailure { "ThrownRuntimeError",
            [](std::int32_t* id) -> com::HRESULT {
                *id = kMsg;
                // Leaves by exception instead of a returned result, yet the same number, text and
                // source must reach the caller.
                throw rt::RuntimeError(Record(999, "Thrown", "MyApp.Filter"));
            },
            Record(999, "Thrown", "MyApp.Filter") }),
    CaseName());

using SubclassStop = OskadelTest;

enum class Again { SameWindow, AnotherWindow };
struct Restart {
    const char* name;
    Again where;
};
using StopAndRestart = OskadelTable<Restart>;

// Stops a started object and checks that its filters are released and the window restored, then
// starts it again on the same or another window, where the sink works at once but a filter has to
// be added anew.
TEST_P(StopAndRestart, StopRestoresTheWindowAndARestartNeedsItsFiltersAgain)
{
    TestWindow a, b;
    auto s = NewSubclass();
    std::vector<Seen> seen;
    auto events = Listen(s.Get(), seen);
    bool filterGone = false;
    auto f = TestFilter::New(
        kMsg,
        [](Message& m) {
            // A filter that was still in force after the stop would swallow the message that
            // ExpectUntouched sends, and the window would not record it.
            m.cancel = com::VARIANT_TRUE;
            return com::S_OK;
        },
        &filterGone);
    Add(s.Get(), f.Get());
    ASSERT_TRUE(Start(s.Get(), a.h));
    // From here the object holds the last reference, so filterGone turns true at the moment the
    // object lets the filter go.
    f.Reset();

    EXPECT_EQ(s->StopSubclass(), com::S_OK);
    EXPECT_TRUE(filterGone) << "the filters are released";
    ExpectUntouched(a);
    // The sink is still connected, so an empty list means that the message sent by ExpectUntouched
    // bypassed the object altogether.
    EXPECT_TRUE(seen.empty());

    TestWindow& next = GetParam().where == Again::SameWindow ? a : b;
    ASSERT_TRUE(Start(s.Get(), next.h));
    // Both outcomes come from this one message: the window's own 100 shows that no filter is left,
    // and the single event shows that the connection outlived the stop.
    EXPECT_EQ(user::SendMessage(next.h, kMsg, kW, kL), kAnswer) << "no filter until added again";
    EXPECT_EQ(seen.size(), 1u) << "the sink stays connected";
    auto again = TestFilter::New(kMsg, [](Message& m) {
        m.result = 4;
        m.cancel = com::VARIANT_TRUE;
        return com::S_OK;
    });
    Add(s.Get(), again.Get());
    // The new filter's 4 in place of the window's 100 shows that a restarted object accepts
    // filters and obeys them.
    EXPECT_EQ(user::SendMessage(next.h, kMsg, kW, kL), 4);
}

INSTANTIATE_TEST_SUITE_P(Cases, StopAndRestart,
    ::testing::Values(Restart { "SameWindow", Again::SameWindow }, Restart { "AnotherWindow", Again::AnotherWindow }),
    CaseName());

// Stopping an object that was never started succeeds, releases its filters and leaves it able to
// take the same key and start normally.
TEST_F(SubclassStop, OnAnIdleObjectOnlyClearsTheFilters)
{
    TestWindow w;
    auto s = NewSubclass();
    bool gone = false;
    auto f = TestFilter::New(kMsg, {}, &gone);
    Add(s.Get(), f.Get());
    // Leaves the object with the only reference, so that gone reports when the object releases the
    // filter.
    f.Reset();
    EXPECT_EQ(s->StopSubclass(), com::S_OK);
    EXPECT_TRUE(gone);
    ExpectUntouched(w);
    Add(s.Get(), TestFilter::New(kMsg).Get()); // the key is free again
    EXPECT_TRUE(Start(s.Get(), w.h));
}

TEST_F(SubclassStop, AfterTheWindowIsDestroyedReturnsToIdle)
{
    TestWindow a, b;
    auto s = NewSubclass();
    bool gone = false;
    auto f = TestFilter::New(kMsg, {}, &gone);
    Add(s.Get(), f.Get());
    f.Reset();
    ASSERT_TRUE(Start(s.Get(), a.h));
    // The window goes first, so StopSubclass has only a stale handle to work with. It must still
    // answer S_OK and release the filter.
    a.Destroy();
    EXPECT_EQ(s->StopSubclass(), com::S_OK);
    EXPECT_TRUE(gone);
    // An object that still counted itself as started would refuse another window, as the
    // SecondStartAnotherWindow case shows, so success here means it is idle again.
    EXPECT_TRUE(Start(s.Get(), b.h));
}

using SubclassRelease = OskadelTest;

// Releases a started object without calling StopSubclass first; the release alone has to free the
// filters, remove the properties and put the old procedure back.
TEST_F(SubclassRelease, TheFinalReleaseLeavesTheWindowAsItWas)
{
    TestWindow w;
    auto s = NewSubclass();
    std::vector<Seen> seen;
    auto events = Listen(s.Get(), seen);
    bool gone = false;
    auto f = TestFilter::New(kMsg, {}, &gone);
    Add(s.Get(), f.Get());
    f.Reset();
    ASSERT_TRUE(Start(s.Get(), w.h));

    events.Disconnect(); // the connection holds a reference too
    s.Reset();
    EXPECT_TRUE(gone);
    ExpectUntouched(w);
    EXPECT_TRUE(seen.empty());
    // S_OK means that nothing in the library is in use any more, which would not hold if the
    // object had leaked a reference to itself.
    EXPECT_EQ(CanUnloadNow(), com::S_OK) << "the object itself is gone";
}

TEST_F(SubclassRelease, TheFinalReleaseAfterTheWindowIsDestroyedIsHarmless)
{
    TestWindow a;
    auto s = NewSubclass();
    ASSERT_TRUE(Start(s.Get(), a.h));
    // The window is gone before the object, so the final release finds a handle that no longer
    // names a window, and must still free the object.
    a.Destroy();
    s.Reset();
    EXPECT_FALSE(user::IsWindow(a.h));
    EXPECT_EQ(CanUnloadNow(), com::S_OK);
}

using LateBinding = OskadelTest;

// One name lookup. The id counts only when hr is S_OK; the failing rows carry a 0 that is not
// compared.
struct Name {
    const char* name;
    const char* member;
    com::HRESULT hr;
    com::DISPID id;
};
using MemberNames = OskadelTable<Name>;

TEST_P(MemberNames, AreFoundIgnoringCase)
{
    auto d = NewSubclass().As<com::IDispatch>();
    ASSERT_TRUE(d);
    // Matches no id in the table, so a lookup that answers S_OK without writing the id fails the
    // comparison.
    com::DISPID id = -99;
    EXPECT_EQ(d->GetIDsOfNames(QString::fromLatin1(GetParam().member), &id), GetParam().hr);
    if (GetParam().hr == com::S_OK) {
        EXPECT_EQ(id, GetParam().id);
    }
}

// Case is ignored but the whole name has to match: a prefix, a longer name and an empty one are
// unknown. MessageReceived belongs to the event interface, so it is not found here either.
INSTANTIATE_TEST_SUITE_P(Cases, MemberNames,
    ::testing::Values(Name { "StartSubclass", "StartSubclass", com::S_OK, Oskadel::_Subclass::DISPID_StartSubclass },
        Name { "startsubclass", "startsubclass", com::S_OK, Oskadel::_Subclass::DISPID_StartSubclass },
        Name { "ADDFILTER", "ADDFILTER", com::S_OK, Oskadel::_Subclass::DISPID_AddFilter },
        Name { "stopSUBCLASS", "stopSUBCLASS", com::S_OK, Oskadel::_Subclass::DISPID_StopSubclass },
        Name { "Prefix", "Start", com::DISP_E_UNKNOWNNAME, 0 },
        Name { "Longer", "StopSubclassNow", com::DISP_E_UNKNOWNNAME, 0 },
        Name { "EventName", "MessageReceived", com::DISP_E_UNKNOWNNAME, 0 },
        Name { "Empty", "", com::DISP_E_UNKNOWNNAME, 0 }),
    CaseName());

// Takes the arguments by value so that they are writable and stay alive throughout Invoke. They
// are passed in the order given, whereas IDispatch expects the last argument first; no valid call
// here has more than one, so the order does not matter.
com::HRESULT Call(com::IDispatch* d, com::DISPID id, std::vector<com::VARIANT> args, com::VARIANT* result)
{
    com::DISPPARAMS params { args.data(), static_cast<std::uint32_t>(args.size()) };
    return d->Invoke(id, com::DISPATCH_METHOD, &params, result);
}

// Takes one object through start, add, stop and a refused start by dispatch id alone, checking
// after each step both the result variant and the effect on the window.
TEST_F(LateBinding, InvokeRunsEachMemberByItsDispatchId)
{
    using S = Oskadel::_Subclass;
    TestWindow w;
    auto d = NewSubclass().As<com::IDispatch>();
    ASSERT_TRUE(d);
    auto f = TestFilter::New(kMsg, [](Message& m) {
        m.result = 3;
        m.cancel = com::VARIANT_TRUE;
        return com::S_OK;
    });
    // Preset to an integer so that the Boolean type found after the call can only have been
    // written by Invoke.
    com::VARIANT result = com::VARIANT::I4(7);
    bool started = false;

    ASSERT_EQ(Call(d.Get(), S::DISPID_StartSubclass, { com::VARIANT::I8(w.h) }, &result), com::S_OK);
    EXPECT_EQ(result.vt(), com::VT_BOOL);
    EXPECT_EQ(result.GetBool(started), com::S_OK);
    EXPECT_TRUE(started);
    EXPECT_NE(user::GetPropA(w.h, ObjectAddressProperty), 0);

    // Preset again because AddFilter has no value to return: the 7 must be replaced by an empty
    // variant, not left behind.
    result = com::VARIANT::I4(7);
    ASSERT_EQ(Call(d.Get(), S::DISPID_AddFilter, { com::VARIANT::Dispatch(f.Get()) }, &result), com::S_OK);
    EXPECT_TRUE(result.IsEmpty());
    EXPECT_EQ(user::SendMessage(w.h, kMsg, kW, kL), 3);
    EXPECT_EQ(f->calls.size(), 1u);
    // Late-bound failures come back as a result code rather than an exception, so the runtime
    // number is taken from the code. Reaching 457 also shows that the Object form of the argument
    // was accepted as a filter, like the Dispatch form above.
    EXPECT_EQ(com::NumberFromHResult(
                  Call(d.Get(), S::DISPID_AddFilter, { com::VARIANT::Object(TestFilter::New(kMsg).Get()) }, nullptr)),
        457);
    // The failed call may have left an error record; clearing it keeps it from being taken for the
    // error of a later call.
    com::SetErrorInfo(std::nullopt);

    EXPECT_EQ(Call(d.Get(), S::DISPID_StopSubclass, {}, nullptr), com::S_OK);
    EXPECT_EQ(user::GetPropA(w.h, ObjectAddressProperty), 0);
    EXPECT_EQ(user::SendMessage(w.h, kMsg, kW, kL), kAnswer);

    // A refusal is a false result, not a failure.
    ASSERT_EQ(Call(d.Get(), S::DISPID_StartSubclass, { com::VARIANT::I8(0) }, &result), com::S_OK);
    EXPECT_EQ(result.vt(), com::VT_BOOL);
    // The variable is still true from the first start, so the false checked next must come from
    // this result.
    EXPECT_EQ(result.GetBool(started), com::S_OK);
    EXPECT_FALSE(started);
}

struct BadCall {
    const char* name;
    com::DISPID id;
    // Called when the test runs, so that the objects some cases pass are not created and held
    // while the table is built.
    std::function<std::vector<com::VARIANT>()> args;
    com::HRESULT hr;
};
void PrintTo(const BadCall& c, std::ostream* os)
{
    *os << c.name;
}
using BadCalls = OskadelTable<BadCall>;

// Makes one malformed call, compares its exact result code, then starts the same object on a
// window. The start would be refused if the bad call had already put the object to work.
TEST_P(BadCalls, FailWithTheirDispatchErrorAndChangeNothing)
{
    TestWindow w;
    auto s = NewSubclass();
    auto d = s.As<com::IDispatch>();
    EXPECT_EQ(Call(d.Get(), GetParam().id, GetParam().args(), nullptr), GetParam().hr);
    com::SetErrorInfo(std::nullopt);
    // Still idle and without filters.
    ASSERT_TRUE(Start(s.Get(), w.h));
    EXPECT_EQ(user::SendMessage(w.h, kMsg, kW, kL), kAnswer);
    EXPECT_EQ(w.got.size(), 1u);
}

// A lambda cannot deduce its return type from a bare braced list, so the cases go through this
// function to return a vector, even an empty one.
std::vector<com::VARIANT> Args(std::initializer_list<com::VARIANT> list)
{
    return list;
}

// Ids 1, 2 and 3 stand for start, add and stop, as the case names say, and 99 matches no member. A
// wrong number of arguments is told apart from a wrong type, and a null object is neither: it
// raises runtime error 91, while an object that is not a filter is a type mismatch.
INSTANTIATE_TEST_SUITE_P(Cases, BadCalls,
    ::testing::Values(BadCall { "UnknownMember", 99, [] { return Args({}); }, com::DISP_E_MEMBERNOTFOUND },
        BadCall { "StartWithoutHandle", 1, [] { return Args({}); }, com::DISP_E_BADPARAMCOUNT },
        BadCall { "StartWithTwoArguments", 1,
            [] {
                return Args({ com::VARIANT::I8(1), com::VARIANT::I8(2) });
            },
            com::DISP_E_BADPARAMCOUNT },
        BadCall { "StartWithAString", 1, [] { return Args({ com::VARIANT::String(QStringLiteral("w")) }); },
            com::DISP_E_TYPEMISMATCH },
        BadCall { "AddFilterWithoutFilter", 2, [] { return Args({}); }, com::DISP_E_BADPARAMCOUNT },
        BadCall {
            "AddFilterWithAnInteger", 2, [] { return Args({ com::VARIANT::I4(kMsg) }); }, com::DISP_E_TYPEMISMATCH },
        BadCall { "AddFilterWithAnotherObject", 2,
            [] { return Args({ com::VARIANT::Object(com::Make<com::EventSink>(Oskadel::__Subclass::iid).Get()) }); },
            com::DISP_E_TYPEMISMATCH },
        BadCall { "AddFilterWithNothing", 2, [] { return Args({ com::VARIANT::Object(nullptr) }); },
            com::HResultFromNumber(91) },
        BadCall { "StopWithAnArgument", 3, [] { return Args({ com::VARIANT::I4(0) }); }, com::DISP_E_BADPARAMCOUNT }),
    CaseName());

} // namespace
