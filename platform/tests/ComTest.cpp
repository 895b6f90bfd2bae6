// The object layer against a real server library (com/TestServer.cpp), loaded by class identifier
// through the class registry in the test's own XDG_DATA_HOME.
#include "CounterLib.h"
#include "FifoRescue.h"
#include "com/Creation.h"
#include "com/Events.h"
#include "com/Registry.h"
#include "com/VersionNote.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <dlfcn.h>
#include <elf.h>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>
#include <vector>

// GoogleTest finds PrintTo through the namespace of the printed type. QString is a global class,
// so this overload must stay outside the unnamed namespace below, or failures would no longer
// print the text readably.
void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace com {
// Kept in com so that the lookup made for a GUID argument reaches it; failed comparisons then show
// the braced text instead of raw bytes.
void PrintTo(const GUID& g, std::ostream* os)
{
    *os << ToString(g).toStdString();
}
} // namespace com

namespace {

using namespace com;
using ComTest::CLSID_Counter;
using ComTest::ICounter;
using ComTest::ICounterEvents;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// The build defines both paths as macros. They must expand to string literals, because
// QStringLiteral accepts nothing else.
const QString ServerPath = QStringLiteral(COMTEST_SERVER);
const QString NoExportsPath = QStringLiteral(COMTEST_NOEXPORTS);

// Classes that no server serves.
constexpr CLSID OtherClass { 0x5E0C7A3F, 0x2B4D, 0x4F8E, { 0x9A, 0x61, 0x3C, 0x0D, 0x7E, 0x52, 0xB1, 0x94 } };
// The identifiers made up for these tests differ only in the last digits of the first group. A new
// one must not reuse a value, since the tests rely on this one being an event interface that the
// counter does not raise.
constexpr IID OtherEvents { 0x5E0C7A3E, 0x2B4D, 0x4F8E, { 0x9A, 0x61, 0x3C, 0x0D, 0x7E, 0x52, 0xB1, 0x94 } };
// The class of a proper registration, whose survival is checked after each refused one.
constexpr CLSID InjectedClass { 0x5E0C7A3C, 0x2B4D, 0x4F8E, { 0x9A, 0x61, 0x3C, 0x0D, 0x7E, 0x52, 0xB1, 0x94 } };
// Appears only inside text smuggled into other values. Finding it in the registry means that a
// line break in some value was written out as it stood.
constexpr CLSID ForgedClass { 0x5E0C7A3B, 0x2B4D, 0x4F8E, { 0x9A, 0x61, 0x3C, 0x0D, 0x7E, 0x52, 0xB1, 0x94 } };

// Whether the process has the library loaded, without loading it.
bool Loaded(const QString& path)
{
    // RTLD_NOLOAD gives a handle only for a library that is already in the process, but that
    // handle counts as one more reference. Without the dlclose the question itself would pin the
    // library, and the unloading tests would fail.
    void* handle = dlopen(path.toUtf8().constData(), RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

// Calls one of a library's exports the way regsvr does, and lets the library go again.
HRESULT CallExport(const QString& path, const char* name)
{
    // A file that does not load and an export that is not there give different results,
    // ERROR_MOD_NOT_FOUND_HR and E_NOTIMPL, so a failed assertion tells which it was. Both
    // registration exports are called through the one function type. The result is a plain number
    // and outlives the dlclose.
    void* handle = dlopen(path.toUtf8().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return ERROR_MOD_NOT_FOUND_HR;
    auto call = reinterpret_cast<DllRegisterServerFn>(dlsym(handle, name));
    const HRESULT hr = call ? call() : E_NOTIMPL;
    dlclose(handle);
    return hr;
}

QString UserClasses()
{
    // Read from the environment at each call. The folder is shared by the tests of this process
    // and by the regsvr processes that inherit the variable, so a test that writes a file here has
    // to remove it again.
    return qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/glyphary/classes");
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    // Creates the folders above the file and replaces any earlier content, which lets a loop reuse
    // one file name for case after case. The assertions return from this helper only: after a
    // failure the caller runs on, with the test already marked as failed.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// The record of the RuntimeError that f raises; a test failure when it raises none.
rt::ErrRecord ErrorOf(const std::function<void()>& f)
{
    // Only RuntimeError is caught; another exception passes through to the test framework. When f
    // raises nothing, the empty record returned lets the caller's own expectations run and fail as
    // well, instead of ending the test here.
    try {
        f();
    } catch (const rt::RuntimeError& e) {
        return e.Record();
    }
    ADD_FAILURE() << "no RuntimeError was raised";
    return {};
}

// Paths that name no regular file, as a hostile registration or command line may give them.
struct HostilePaths {
    // Must stay the first member. The paths below are initialised from it in declaration order,
    // and it is destroyed last, taking the files with it.
    QTemporaryDir dir;
    QString fifo = dir.filePath(QStringLiteral("libfifo.so"));
    QString linkToFifo = dir.filePath(QStringLiteral("liblink.so"));
    QString loop = dir.filePath(QStringLiteral("libloop.so"));
    QString socket = dir.filePath(QStringLiteral("libsocket.so"));
    QString folder = dir.filePath(QStringLiteral("libfolder.so"));
    QString unreadable = dir.filePath(QStringLiteral("libunreadable.so"));
    QString device = QStringLiteral("/dev/zero");
    // Holds the descriptor of the bound socket until the destructor closes it. The socket's file
    // goes with the folder.
    int socketFd = -1;

    HostilePaths()
    {
        EXPECT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        EXPECT_TRUE(QFile::link(fifo, linkToFifo));
        // Two links that name each other: following libloop.so leads to libloop.so.other and back
        // again, until the system gives up with its "too many levels" error. The first link is
        // made before its target exists, which a symbolic link allows.
        EXPECT_TRUE(QFile::link(loop + QStringLiteral(".other"), loop));
        EXPECT_TRUE(QFile::link(loop, loop + QStringLiteral(".other")));
        EXPECT_TRUE(QDir().mkpath(folder));
        // The content has to be written first, as the next step takes every permission away.
        WriteFile(unreadable, QByteArray(200, 'x'));
        EXPECT_TRUE(QFile::setPermissions(unreadable, {}));
        socketFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address {};
        // The address starts zeroed and at most size - 1 bytes of the path are copied in, so the
        // path stays terminated. The strict comparison reports a temporary folder whose name is
        // too long, which would otherwise bind a shortened path.
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(socket);
        EXPECT_LT(static_cast<std::size_t>(name.size()), sizeof address.sun_path);
        std::memcpy(
            address.sun_path, name.constData(), std::min(sizeof address.sun_path - 1, std::size_t(name.size())));
        // Binding is what creates the socket's file. Nothing listens on it, because the tests need
        // only a path of that kind.
        EXPECT_EQ(::bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    }
    ~HostilePaths() { ::close(socketFd); }
    // A copy would close the same descriptor a second time.
    HostilePaths(const HostilePaths&) = delete;
    HostilePaths& operator=(const HostilePaths&) = delete;

    struct Case {
        const char* name;
        QString path;
        QString reason;
    };
    // Each path with the reason it is refused. A superuser may read any file, so the unreadable one
    // is a case only for others.
    std::vector<Case> Cases() const
    {
        // The reasons are compared as text, in one test as the end of the whole message, so a
        // change of wording in the product must be made here too. The "under a file" path uses the
        // unreadable file as if it were a folder.
        std::vector<Case> cases { { "a FIFO", fifo, QStringLiteral("is a FIFO, not a regular file") },
            { "a link to a FIFO", linkToFifo, QStringLiteral("is a FIFO, not a regular file") },
            { "a link loop", loop, QStringLiteral("too many levels of symbolic links") },
            { "a socket", socket, QStringLiteral("is a socket, not a regular file") },
            { "a folder", folder, QStringLiteral("is a directory") },
            { "a character device", device, QStringLiteral("is a character device, not a regular file") },
            { "under a file", unreadable + QStringLiteral("/lib.so"),
                QStringLiteral("a part of the path is not a directory") } };
        if (::geteuid() != 0)
            cases.push_back({ "an unreadable file", unreadable, QStringLiteral("permission denied") });
        return cases;
    }
};

// The object's reference count, as AddRef and Release report it.
ULONG Refs(IUnknown* p)
{
    // Release returns the count left after its own decrement, and that is the count before this
    // call: with one owner it goes 1, 2, 1 and the answer is 1. The object is left as it was
    // found.
    p->AddRef();
    return p->Release();
}

// Sets an environment variable for its lifetime.
class ScopedEnv {
public:
    // The old state is taken in the initialisers, before the body overwrites it. The name is kept
    // as a pointer and read again in the destructor, so it has to outlive the object; the callers
    // pass string literals.
    ScopedEnv(const char* name, const QByteArray& value)
        : m_name(name)
        , m_had(qEnvironmentVariableIsSet(name))
        , m_old(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~ScopedEnv()
    {
        // A variable that was unset is removed again rather than left empty, since programs can
        // tell the two apart.
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

// A plain local object, to watch reference counting and destruction.
class IProbe : public IUnknown {
public:
    // An identifier of its own, so that a query for IProbe cannot be answered by another
    // interface.
    static constexpr IID iid { 0x5E0C7A3D, 0x2B4D, 0x4F8E, { 0x9A, 0x61, 0x3C, 0x0D, 0x7E, 0x52, 0xB1, 0x94 } };
    using Base = IUnknown;
    virtual int Id() = 0;

protected:
    // Protected, so nobody can delete an object through an interface pointer. Release is the way
    // to end it.
    ~IProbe() = default;
};

// Counts its living instances in an integer that the test owns: up in the constructor, down in the
// destructor. That integer must outlive the object. The private destructor keeps test code from
// deleting a probe directly or placing one on the stack.
class Probe final : public Object<IProbe> {
public:
    explicit Probe(int& alive)
        : m_alive(alive)
    {
        ++m_alive;
    }
    int Id() override { return 7; }

private:
    ~Probe() override { --m_alive; }
    int& m_alive;
};

// The test server registered by its own DllRegisterServer before each test.
class ComServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A record left on the thread by an earlier test could otherwise be read as the
        // explanation of a failure in this one.
        SetErrorInfo(std::nullopt);
        // Runs before each test, so a test may unregister the server or shadow its file without
        // upsetting the next. Tests that must be without the registration call DllUnregisterServer
        // first, because TearDown does not remove it.
        ASSERT_EQ(CallExport(ServerPath, "DllRegisterServer"), S_OK);
    }
    void TearDown() override { SetErrorInfo(std::nullopt); }

    static ComPtr<IConnectionPoint> PointOf(const ComPtr<ICounter>& counter)
    {
        // The reference that FindConnectionPoint hands out is owned by the returned pointer. A
        // failed result raises through Check, so callers need no test for an empty pointer.
        ComPtr<IConnectionPoint> point;
        Check(counter.As<IConnectionPointContainer>()->FindConnectionPoint(ICounterEvents::iid, point.Put()));
        return point;
    }
};

// The two references lead to the variables behind the event's by-reference arguments. What a
// handler writes is therefore seen by the next sink and by the counter. They are valid only while
// the event is being delivered, so a handler must not keep them.
struct Changed {
    std::int32_t oldValue;
    std::int32_t& newValue;
    VARIANT_BOOL& cancel;
};

// A sink of the counter's Changed event.
ComPtr<EventSink> ChangedSink(std::function<void(Changed)> handler)
{
    auto sink = Make<EventSink>(ICounterEvents::iid);
    // Turns the raw arguments into a Changed: index 0 is the old value, index 1 the new value by
    // reference, index 2 the cancel flag by reference. The count is tested before any index is
    // used, and with a wrong count the condition stops at the null pointers without reading
    // rgvarg[0]. An event of another shape raises a type mismatch and the handler is not called.
    sink->On(ICounterEvents::DISPID_Changed, [handler = std::move(handler)](DISPPARAMS& p) {
        std::int32_t oldValue = 0;
        std::int32_t* newValue = p.cArgs == 3 ? p.rgvarg[1].RefI4() : nullptr;
        VARIANT_BOOL* cancel = p.cArgs == 3 ? p.rgvarg[2].RefBool() : nullptr;
        if (!newValue || !cancel || FAILED(p.rgvarg[0].GetI4(oldValue)))
            Check(DISP_E_TYPEMISMATCH);
        handler({ oldValue, *newValue, *cancel });
    });
    return sink;
}

std::int32_t Increment(const ComPtr<ICounter>& counter, std::int32_t by)
{
    // The value comes from the object and not from an addition here. With sinks connected it may
    // differ from old value plus step, as when a sink multiplies it or cancels the change.
    std::int32_t value = 0;
    Check(counter->Increment(by, &value));
    return value;
}

// --- Identifiers ---------------------------------------------------------------------------------

TEST(Guid, TextRoundTripsInBothCases)
{
    // Text is written in upper case and read in either case. The row of small numbers gives each
    // byte a value of its own, so two swapped bytes or a lost leading zero would show.
    const struct {
        GUID guid;
        const char* text;
    } cases[] = {
        { {}, "{00000000-0000-0000-0000-000000000000}" },
        { { 0xFFFFFFFF, 0xFFFF, 0xFFFF, { 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF } },
            "{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}" },
        // Leading zeros in every group, and each byte of Data4 in its place.
        { { 0x00000001, 0x0002, 0x0003, { 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B } },
            "{00000001-0002-0003-0405-060708090A0B}" },
        { IDispatch::iid, "{00020400-0000-0000-C000-000000000046}" },
        { CLSID_Counter, "{5E0C7A31-2B4D-4F8E-9A61-3C0D7E52B194}" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(ToString(c.guid), text);
        EXPECT_EQ(ParseGuid(text), c.guid);
        EXPECT_EQ(ParseGuid(text.toLower()), c.guid);
    }
}

TEST(Guid, RejectsEveryOtherText)
{
    // Several rows are forms that general number parsers accept, such as "0x", a plus sign or a
    // space in place of a digit. Another has the right length but a hyphen one place late, so
    // checking length and digits alone would let it through.
    const char* const cases[] = {
        "",
        "00020400-0000-0000-C000-000000000046",
        "{00020400-0000-0000-C000-000000000046",
        "00020400-0000-0000-C000-000000000046}",
        "(00020400-0000-0000-C000-000000000046)",
        "{00020400-0000-0000-C000-00000000046}",
        "{00020400-0000-0000-C000-0000000000460}",
        "{0002040G-0000-0000-C000-000000000046}",
        "{0x020400-0000-0000-C000-000000000046}",
        "{+0020400-0000-0000-C000-000000000046}",
        "{00020400-0000-0000-C000-00000000004 }",
        " {00020400-0000-0000-C000-000000000046}",
        "{00020400-0000-0000-C000-000000000046} ",
        "{000204000-000-0000-C000-000000000046}",
        "{00020400-0000-0000-C000_000000000046}",
        // Digits of other scripts are no hexadecimal digits.
        "{0002040\u0663-0000-0000-C000-000000000046}",
        "{0002040\uFF11-0000-0000-C000-000000000046}",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        // Decoded as UTF-8 because the last two rows hold digits outside ASCII; as Latin-1 they
        // would turn into other characters and test something else.
        const std::optional<GUID> g = ParseGuid(QString::fromUtf8(text));
        // The message dereferences g, which is sound because it is built only when the expectation
        // fails, and then g holds a value.
        EXPECT_FALSE(g) << "read as " << ToString(*g).toStdString();
    }
}

// --- References and interfaces -------------------------------------------------------------------

TEST(ComPtr, CountsEachOwnedReferenceAndReleasesTheObjectOnce)
{
    // Lives outside the block below, so it can be read after every pointer in the block has been
    // destroyed.
    int alive = 0;
    {
        ComPtr<Probe> a = Make<Probe>(alive);
        EXPECT_EQ(Refs(a.Get()), 1u);

        ComPtr<Probe> copy = a;
        EXPECT_EQ(Refs(a.Get()), 2u);
        EXPECT_TRUE(copy == a);

        ComPtr<Probe> moved = std::move(copy);
        EXPECT_FALSE(copy);
        EXPECT_EQ(Refs(a.Get()), 2u) << "a move takes no reference";

        // Converting to a base interface takes a reference of its own: a, moved and base make
        // three. The two resets that follow bring the count back to one.
        ComPtr<IUnknown> base = a; // the converting copy
        EXPECT_EQ(Refs(a.Get()), 3u);
        base.Reset();
        moved.Reset();
        EXPECT_EQ(Refs(a.Get()), 1u);

        // Detach gives the pointer up without releasing it and Attach takes it without adding a
        // reference. Between these two lines raw alone stands for the reference, and losing it
        // there would leak the object.
        Probe* raw = a.Detach();
        EXPECT_FALSE(a);
        ComPtr<IProbe> adopted = ComPtr<IProbe>::Attach(raw);
        EXPECT_EQ(Refs(raw), 1u) << "Detach and Attach hand the one reference on";

        ComPtr<IProbe> out;
        EXPECT_EQ(adopted->QueryInterface(IProbe::iid, out.PutVoid()), S_OK);
        EXPECT_EQ(Refs(raw), 2u);
        // Put releases the pointer held before it returns the address to fill. Without that,
        // reusing a pointer for a second call would leak the first object.
        out.Put(); // an out-parameter drops what it held
        EXPECT_EQ(Refs(raw), 1u);

        ComPtr<IUnknown> unknown = adopted.As<IUnknown>();
        ASSERT_TRUE(unknown);
        EXPECT_EQ(Refs(raw), 2u);
        EXPECT_FALSE(adopted.As<IDispatch>());
        EXPECT_EQ(Refs(raw), 2u) << "a failed As takes no reference";
        EXPECT_FALSE(ComPtr<IProbe>().As<IUnknown>());

        ComPtr<IProbe> assigned;
        // The copy raises the count to three. The move then releases the reference that assigned
        // already held and takes over the one from adopted, which leaves two: unknown and
        // assigned.
        assigned = adopted;
        assigned = std::move(adopted);
        EXPECT_EQ(Refs(raw), 2u);
        EXPECT_EQ(assigned->Id(), 7);
        EXPECT_EQ(alive, 1) << "not released before its last reference";
    }
    EXPECT_EQ(alive, 0);
}

TEST_F(ComServer, AnObjectAnswersItsInterfacesAndTheirBasesOnly)
{
    const ComPtr<ICounter> counter = CreateObject<ICounter>(CLSID_Counter);
    ASSERT_TRUE(counter);
    // The event interface is refused although the counter raises it: sinks implement it, and the
    // counter only names it through its connection point. The connection point is likewise a
    // separate object, reached through the container and not by a query on the counter.
    const struct {
        const char* name;
        IID iid;
        HRESULT expected;
    } cases[] = {
        { "IUnknown", IUnknown::iid, S_OK },
        { "IDispatch", IDispatch::iid, S_OK },
        { "ICounter", ICounter::iid, S_OK },
        { "IConnectionPointContainer", IConnectionPointContainer::iid, S_OK },
        { "IClassFactory", IClassFactory::iid, E_NOINTERFACE },
        { "IConnectionPoint", IConnectionPoint::iid, E_NOINTERFACE },
        { "the event interface", ICounterEvents::iid, E_NOINTERFACE },
        { "an unknown interface", OtherClass, E_NOINTERFACE },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int garbage = 0;
        // The pointer starts out non-null, so a null after a refused query proves that
        // QueryInterface wrote it. A caller that ignores the result must not be left with an old
        // address.
        void* p = &garbage;
        EXPECT_EQ(counter->QueryInterface(c.iid, &p), c.expected);
        if (c.expected != S_OK) {
            EXPECT_EQ(p, nullptr);
            EXPECT_EQ(Refs(counter.Get()), 1u);
            continue;
        }
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(Refs(counter.Get()), 2u);
        // Takes over the reference that the query added and drops it at the end of the round. Each
        // row therefore starts with a count of one again.
        ComPtr<IUnknown> held = ComPtr<IUnknown>::Attach(static_cast<IUnknown*>(p));
        // Pointers to different interfaces of one object may differ, so identity is compared
        // through IUnknown, for which an object must give the same answer whichever interface is
        // asked.
        EXPECT_TRUE(held.As<IUnknown>() == counter.As<IUnknown>()) << "one identity from every interface";
    }
    EXPECT_EQ(counter->QueryInterface(IUnknown::iid, nullptr), E_POINTER);
    EXPECT_EQ(Refs(counter.Get()), 1u);
}

TEST_F(ComServer, ADualInterfaceReachesOneObjectEarlyAndLateBound)
{
    const ComPtr<ICounter> counter = CreateObject<ICounter>(CLSID_Counter);
    // This early-bound call leaves the value at 5. The late-bound call below adds 3 to it, and the
    // 8 read back both ways shows that both reach the same object.
    EXPECT_EQ(Increment(counter, 5), 5);

    const ComPtr<IDispatch> late = counter.As<IDispatch>();
    ASSERT_TRUE(late);
    DISPID increment = 0, value = 0;
    // Names are matched without regard to case: the member is Increment and is asked for in
    // capitals.
    ASSERT_EQ(late->GetIDsOfNames(QStringLiteral("INCREMENT"), &increment), S_OK);
    ASSERT_EQ(late->GetIDsOfNames(QStringLiteral("value"), &value), S_OK);
    // The parameters point at this variant and do not own it, so it must live until Invoke has
    // returned.
    VARIANT arg = VARIANT::I4(3);
    DISPPARAMS params { &arg, 1 };
    VARIANT result;
    ASSERT_EQ(late->Invoke(increment, DISPATCH_METHOD, &params, &result), S_OK);
    std::int32_t n = 0;
    EXPECT_EQ(result.GetI4(n), S_OK);
    EXPECT_EQ(n, 8);
    // A property read needs no arguments and passes a null parameter block. The result variant
    // still holds the method's 8 and is written again here.
    ASSERT_EQ(late->Invoke(value, DISPATCH_PROPERTYGET, nullptr, &result), S_OK);
    EXPECT_EQ(result.GetI4(n), S_OK);
    EXPECT_EQ(n, 8);
    EXPECT_EQ(counter->get_Value(&n), S_OK);
    EXPECT_EQ(n, 8);
}

// --- Creation ------------------------------------------------------------------------------------

TEST_F(ComServer, CreatesIndependentObjectsOfARegisteredClass)
{
    const ComPtr<ICounter> first = CreateObject<ICounter>(CLSID_Counter);
    ComPtr<ICounter> second;
    ASSERT_EQ(CoCreateInstance(CLSID_Counter, ICounter::iid, second.PutVoid()), S_OK);
    ASSERT_TRUE(first && second);
    EXPECT_FALSE(first == second);
    // Interleaved on purpose: 2, then 40 on the other object, then 2 + 1 = 3. A counter shared
    // between the objects would show in the third result.
    EXPECT_EQ(Increment(first, 2), 2);
    EXPECT_EQ(Increment(second, 40), 40);
    EXPECT_EQ(Increment(first, 1), 3);

    ComPtr<IClassFactory> factory;
    ASSERT_EQ(CoGetClassObject(CLSID_Counter, IClassFactory::iid, factory.PutVoid()), S_OK);
    int garbage = 0;
    void* p = &garbage;
    // A non-null first argument asks for the new object to become part of an outer one, which this
    // factory refuses. The out-pointer is cleared on this path too.
    EXPECT_EQ(factory->CreateInstance(first.Get(), ICounter::iid, &p), CLASS_E_NOAGGREGATION);
    EXPECT_EQ(p, nullptr);
    // Made non-null again, or the null left by the previous call would hide a second call that
    // writes nothing.
    p = &garbage;
    EXPECT_EQ(factory->CreateInstance(nullptr, IClassFactory::iid, &p), E_NOINTERFACE);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(CoCreateInstance(CLSID_Counter, ICounter::iid, nullptr), E_POINTER);
}

TEST_F(ComServer, ARegistrationThatCannotServeTheClassFailsWithItsReason)
{
    // Each case's file is the only registration.
    ASSERT_EQ(CallExport(ServerPath, "DllUnregisterServer"), S_OK);
    const QString file = UserClasses() + QStringLiteral("/case.classes");
    const QString notALibrary = UserClasses() + QStringLiteral("/notes.txt");
    // A regular, readable file whose bytes are no library, so the failure comes from the loader
    // and not from the check of the file's kind.
    WriteFile(notALibrary, QByteArray(200, 'x'));
    // The opening line shared by most rows; a row then adds its own Library line. The file is
    // rewritten for each row and removed after it.
    const QString counterSection = QStringLiteral("[Class ") + ToString(CLSID_Counter) + QStringLiteral("]\n");

    // The results fall into three groups. Without a usable entry the class counts as not
    // registered, which includes an empty library and a damaged identifier. An entry whose file
    // does not load gives the module error. A library that loads but cannot serve reports either
    // the absent export or the unavailable class. A relative path counts from the registration
    // file's folder, not from the working folder.
    const struct {
        const char* name;
        QString text;
        CLSID create;
        HRESULT expected; // S_OK: the object is created
        QString mentions; // besides the result's standard text
    } cases[] = {
        { "an absolute library path", counterSection + "Library=" + ServerPath, CLSID_Counter, S_OK, {} },
        { "a path relative to the file's folder",
            counterSection + "Library=" + QDir(UserClasses()).relativeFilePath(ServerPath), CLSID_Counter, S_OK, {} },
        { "the identifier in lower case, comments and spaces",
            "# written by hand\nstray line\n[Class " + ToString(CLSID_Counter).toLower()
                + "]\n  Library = " + ServerPath + "  \n",
            CLSID_Counter, S_OK, {} },
        { "no registration", {}, CLSID_Counter, REGDB_E_CLASSNOTREG, ToString(CLSID_Counter) },
        { "an empty library", counterSection + "Library=\n", CLSID_Counter, REGDB_E_CLASSNOTREG, {} },
        { "another kind of section", "[Interface " + ToString(CLSID_Counter) + "]\nLibrary=" + ServerPath,
            CLSID_Counter, REGDB_E_CLASSNOTREG, {} },
        { "a malformed identifier", "[Class " + ToString(CLSID_Counter).chopped(1) + "]\nLibrary=" + ServerPath,
            CLSID_Counter, REGDB_E_CLASSNOTREG, {} },
        { "a missing library", counterSection + "Library=/nonexistent/libmissing.so", CLSID_Counter,
            ERROR_MOD_NOT_FOUND_HR, QStringLiteral("libmissing.so") },
        { "a file that is no library", counterSection + "Library=" + notALibrary, CLSID_Counter, ERROR_MOD_NOT_FOUND_HR,
            notALibrary },
        { "a library without DllGetClassObject", counterSection + "Library=" + NoExportsPath, CLSID_Counter,
            CO_E_ERRORINDLL, QStringLiteral("DllGetClassObject") },
        { "a server that does not serve the class", "[Class " + ToString(OtherClass) + "]\nLibrary=" + ServerPath,
            OtherClass, CLASS_E_CLASSNOTAVAILABLE, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(file, c.text.toUtf8());
        if (c.expected == S_OK) {
            const ComPtr<ICounter> counter = CreateObject<ICounter>(c.create);
            ASSERT_TRUE(counter);
            EXPECT_EQ(Increment(counter, 1), 1);
        } else {
            // The description must begin with the result's standard text and contain the row's
            // detail. An empty detail matches any text, so those rows check only the beginning.
            const rt::ErrRecord e = ErrorOf([&] { CreateObject<ICounter>(c.create); });
            EXPECT_EQ(e.Number, NumberFromHResult(c.expected));
            EXPECT_THAT(e.Description.toStdString(), StartsWith(StandardText(c.expected).toStdString()));
            EXPECT_THAT(e.Description.toStdString(), HasSubstr(c.mentions.toStdString()));
            EXPECT_FALSE(Loaded(NoExportsPath)) << "a library that cannot serve is not kept";
        }
        QFile::remove(file);
    }
    QFile::remove(notALibrary);
}

// dlopen would wait for a writer on a FIFO for ever, or read /dev/zero without end: such a library
// is refused before it is opened, with the reason. A regression fails here instead of hanging.
TEST_F(ComServer, ALibraryThatIsNoRegularFileIsRefusedAtOnceWithItsReason)
{
    ASSERT_EQ(CallExport(ServerPath, "DllUnregisterServer"), S_OK);
    // Builds the special files once for all cases. Only the registration is rewritten in the loop.
    const HostilePaths hostile;
    const QString file = UserClasses() + QStringLiteral("/case.classes");
    const QString counterSection = QStringLiteral("[Class ") + ToString(CLSID_Counter) + QStringLiteral("]\n");
    std::vector<HostilePaths::Case> cases = hostile.Cases();
    // Written as a relative path, so it passes only if the kind of file is checked after the path
    // has been joined to the registration's folder.
    cases.push_back({ "a FIFO named relative to the file's folder", QDir(UserClasses()).relativeFilePath(hostile.fifo),
        QStringLiteral("is a FIFO, not a regular file") });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(file, (counterSection + QStringLiteral("Library=") + c.path).toUtf8());
        rt::ErrRecord e;
        // The record is assigned inside the call and read after it. BlocksOnFifo gets the same
        // FIFO for every case, also for those whose path is something else.
        EXPECT_FALSE(testing_support::BlocksOnFifo(QFile::encodeName(hostile.fifo), [&] {
            e = ErrorOf([] { CreateObject<ICounter>(CLSID_Counter); });
        })) << "the creation waited on the FIFO";
        EXPECT_EQ(e.Number, NumberFromHResult(ERROR_MOD_NOT_FOUND_HR));
        EXPECT_THAT(e.Description.toStdString(), StartsWith(StandardText(ERROR_MOD_NOT_FOUND_HR).toStdString()));
        EXPECT_THAT(e.Description.toStdString(), HasSubstr((QStringLiteral(": ") + c.reason).toStdString()));
    }
    QFile::remove(file);
}

// A registration file itself may be a FIFO, a device or a link to one: it is passed over, and the
// next file that names the class is used.
TEST_F(ComServer, ARegistrationFileThatIsNoRegularFileIsPassedOver)
{
    // The server's own registration from SetUp stays in place in this test: it is the next file
    // that the lookup has to reach.
    const HostilePaths hostile;
    // Sorted before the server's own file, so each is met first.
    const QString first = UserClasses() + QStringLiteral("/a.classes");
    for (const auto& c : hostile.Cases()) {
        SCOPED_TRACE(c.name);
        // A link cannot be made over an existing name, so the one from the previous round goes
        // first. The removal after the loop matters as well, since later tests search the same
        // folder.
        QFile::remove(first);
        ASSERT_TRUE(QFile::link(c.path, first));
        std::optional<ClassRegistration> found;
        EXPECT_FALSE(testing_support::BlocksOnFifo(QFile::encodeName(hostile.fifo), [&] {
            found = FindClass(CLSID_Counter);
        })) << "the lookup waited on the FIFO";
        ASSERT_TRUE(found);
        // Finding the server's library means that the search went on past the odd entry instead of
        // ending there with an error or an empty answer.
        EXPECT_EQ(found->library, QFileInfo(ServerPath).absoluteFilePath());
    }
    QFile::remove(first);
}

TEST_F(ComServer, TheUsersRegistrationWinsOverTheSystemsOne)
{
    const QTemporaryDir system;
    ASSERT_TRUE(system.isValid());
    // A relative folder is no data folder.
    const ScopedEnv dirs("XDG_DATA_DIRS", "relative/share:" + system.path().toUtf8());
    const QString systemClasses = system.path() + QStringLiteral("/glyphary/classes");
    // The relative entry comes first in the variable, yet index 1 is the absolute folder. The
    // relative one was dropped and did not merely move down.
    const QStringList folders = RegistryFolders();
    ASSERT_GE(folders.size(), 2);
    EXPECT_EQ(folders[0], UserClasses());
    EXPECT_EQ(folders[1], systemClasses);

    // Sorts before the user's file name: the folder decides, not the name.
    WriteFile(systemClasses + QStringLiteral("/a.classes"),
        ("[Class " + ToString(CLSID_Counter) + "]\nLibrary=/nonexistent/libsystem-counter.so\n[Class "
            + ToString(OtherClass) + "]\nLibrary=/nonexistent/libsystem-other.so\n")
            .toUtf8());

    // The system's entry names a library that does not exist, so a working object can only have
    // come from the user's registration.
    EXPECT_EQ(Increment(CreateObject<ICounter>(CLSID_Counter), 1), 1);
    // The system folder is read: a class only it names comes from there.
    const rt::ErrRecord other = ErrorOf([] { CreateObject<ICounter>(OtherClass); });
    EXPECT_EQ(other.Number, NumberFromHResult(ERROR_MOD_NOT_FOUND_HR));
    EXPECT_THAT(other.Description.toStdString(), HasSubstr("libsystem-other.so"));

    // With the user's entry gone, the lookup falls through to the system's. FindClass reads
    // registrations without loading anything, which is why it can return a library that does not
    // exist.
    ASSERT_EQ(CallExport(ServerPath, "DllUnregisterServer"), S_OK);
    const std::optional<ClassRegistration> fallback = FindClass(CLSID_Counter);
    ASSERT_TRUE(fallback);
    EXPECT_EQ(fallback->library, QStringLiteral("/nonexistent/libsystem-counter.so"));
}

// A registration left behind by a deleted build or an old install names a library that no longer
// loads: the next registration in the search order serves the class. Only when none loads does the
// creation fail, naming every registration tried and why.
TEST_F(ComServer, ARegistrationWhoseLibraryDoesNotLoadGivesWayToTheNext)
{
    const QTemporaryDir system;
    ASSERT_TRUE(system.isValid());
    const ScopedEnv dirs("XDG_DATA_DIRS", system.path().toUtf8());
    ASSERT_EQ(CallExport(ServerPath, "DllUnregisterServer"), S_OK);
    const QString section = QStringLiteral("[Class ") + ToString(CLSID_Counter) + QStringLiteral("]\nLibrary=");
    const QString user = UserClasses() + QStringLiteral("/stale.classes");
    const QString noExports = UserClasses() + QStringLiteral("/noexports.classes");
    const QString systemFile = system.path() + QStringLiteral("/glyphary/classes/counter.classes");
    // Three registrations of one class are set up. In the user's folder noexports.classes sorts
    // before stale.classes, and the system folder comes last. The first names a library without
    // the needed export, the second a file that is gone, and only the third can serve.
    WriteFile(user, (section + QStringLiteral("/nonexistent/libgone.so\n")).toUtf8());
    WriteFile(noExports, (section + NoExportsPath + QStringLiteral("\n")).toUtf8());
    WriteFile(systemFile, (section + ServerPath + QStringLiteral("\n")).toUtf8());
    // Two failures come before the success, and they must not show in the result.
    EXPECT_EQ(Increment(CreateObject<ICounter>(CLSID_Counter), 1), 1);

    // Now no registration works. The number comes from the first one tried, the library without
    // DllGetClassObject, hence CO_E_ERRORINDLL and not the module error of the other two.
    WriteFile(systemFile, (section + QStringLiteral("/nonexistent/libalsogone.so\n")).toUtf8());
    const rt::ErrRecord e = ErrorOf([] { CreateObject<ICounter>(CLSID_Counter); });
    // The first registration's failure is the result; the text tells of each one.
    EXPECT_EQ(e.Number, NumberFromHResult(CO_E_ERRORINDLL));
    for (const QString& mention : { noExports, NoExportsPath, QStringLiteral("DllGetClassObject"), user,
             QStringLiteral("/nonexistent/libgone.so"), systemFile, QStringLiteral("/nonexistent/libalsogone.so") })
        EXPECT_THAT(e.Description.toStdString(), HasSubstr(mention.toStdString()));
    // These two lie in the folder shared with other tests. The system file disappears with its
    // temporary folder.
    QFile::remove(user);
    QFile::remove(noExports);
}

TEST_F(ComServer, AServerStaysLoadedWhileAnObjectLivesAndUnloadsAfterTheLastRelease)
{
    // Creating an object loads the library, and dropping the last one does not unload it by
    // itself: this call does, when nothing in the library is in use. It runs first so that
    // leftovers of earlier tests are not mistaken for this one's.
    CoFreeUnusedLibraries();
    ASSERT_FALSE(Loaded(ServerPath)) << "an earlier test left an object alive";

    ComPtr<ICounter> counter = CreateObject<ICounter>(CLSID_Counter);
    // A second reference to the same object, not a second object. The library has to wait for the
    // last reference, since the code behind a call, Release included, lies in the library.
    ComPtr<ICounter> copy = counter;
    CoFreeUnusedLibraries();
    ASSERT_TRUE(Loaded(ServerPath));
    EXPECT_EQ(Increment(counter, 1), 1) << "its code is still there";

    // Leaves the object alive through copy, so the next attempt to free the library must not
    // succeed.
    counter.Reset();
    CoFreeUnusedLibraries();
    EXPECT_TRUE(Loaded(ServerPath)) << "one reference is left";
    copy.Reset();
    CoFreeUnusedLibraries();
    EXPECT_FALSE(Loaded(ServerPath));

    // And it comes back for the next object.
    EXPECT_EQ(Increment(CreateObject<ICounter>(CLSID_Counter), 2), 2);
    // The object above was a temporary and died at the end of its statement, so nothing holds the
    // library any more.
    CoFreeUnusedLibraries();
    EXPECT_FALSE(Loaded(ServerPath));
}

TEST_F(ComServer, AFactoryAndALockKeepTheServerLoaded)
{
    CoFreeUnusedLibraries();
    ASSERT_FALSE(Loaded(ServerPath));

    ComPtr<IClassFactory> factory;
    ASSERT_EQ(CoGetClassObject(CLSID_Counter, IClassFactory::iid, factory.PutVoid()), S_OK);
    CoFreeUnusedLibraries();
    EXPECT_TRUE(Loaded(ServerPath)) << "the factory is in use";
    // The lock belongs to the server and not to this factory object: it still holds after the
    // factory is released.
    ASSERT_EQ(factory->LockServer(true), S_OK);
    factory.Reset();
    CoFreeUnusedLibraries();
    EXPECT_TRUE(Loaded(ServerPath)) << "locked";

    // A fresh factory is enough to undo the lock, because the count is kept by the server. Locks
    // must be balanced, or the library would stay loaded and the other test of unloading would
    // fail at its start.
    ASSERT_EQ(CoGetClassObject(CLSID_Counter, IClassFactory::iid, factory.PutVoid()), S_OK);
    ASSERT_EQ(factory->LockServer(false), S_OK);
    factory.Reset();
    CoFreeUnusedLibraries();
    EXPECT_FALSE(Loaded(ServerPath));
}

TEST(ComRegistry, RefusesValuesThatWouldBreakTheFileIntoOtherEntries)
{
    const QString library = QStringLiteral("/nonexistent/libinjected.so");
    // Begins with a line break, so a writer that copied it unchecked would end the current line
    // and add a whole class section of its own. The registry would then read ForgedClass as
    // registered.
    const QString forged = QStringLiteral("\n[Class ") + ToString(ForgedClass) + QStringLiteral("]\nLibrary=/evil.so");
    // Returns a new registration at each call, so damage done to one case does not carry over to
    // the next.
    auto valid = [&] {
        ServerRegistration r;
        r.library = library;
        r.typeLibs.push_back({ OtherEvents, QStringLiteral("Injected"), QStringLiteral("1.0") });
        r.classes.push_back(
            { InjectedClass, QStringLiteral("Injected.Counter"), library, QStringLiteral("Apartment"), OtherEvents });
        r.interfaces.push_back({ ICounter::iid, QStringLiteral("ICounter"), OtherEvents });
        return r;
    };
    // Each row appends the forged lines to one text field and leaves the others valid, so a
    // refusal points at that field. The last row uses carriage returns, which must be refused like
    // line feeds.
    const struct {
        const char* name;
        std::function<void(ServerRegistration&)> spoil;
    } cases[] = {
        { "library", [&](ServerRegistration& r) { r.library += forged; } },
        { "class name", [&](ServerRegistration& r) { r.classes[0].name += forged; } },
        { "threading model", [&](ServerRegistration& r) { r.classes[0].threadingModel += forged; } },
        { "type library name", [&](ServerRegistration& r) { r.typeLibs[0].name += forged; } },
        { "type library version", [&](ServerRegistration& r) { r.typeLibs[0].version += forged; } },
        { "interface name", [&](ServerRegistration& r) { r.interfaces[0].name += forged; } },
        { "interface name with a carriage return",
            [&](ServerRegistration& r) { r.interfaces[0].name += QString(forged).replace('\n', '\r'); } },
    };
    // Written once before the loop. Each refused attempt is for the same classes, so it would
    // replace this entry if the values were checked only after the file had been opened for
    // writing.
    ASSERT_EQ(RegisterServer(valid()), S_OK);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ServerRegistration r = valid();
        c.spoil(r);
        // Cleared before the call, so the record taken afterwards was set by this refusal and not
        // by the previous round.
        SetErrorInfo(std::nullopt);
        EXPECT_EQ(RegisterServer(r), SELFREG_E_CLASS);
        const std::optional<rt::ErrRecord> why = TakeErrorInfo();
        ASSERT_TRUE(why);
        EXPECT_THAT(why->Description.toStdString(), StartsWith("The class could not be registered"));
        EXPECT_FALSE(FindClass(ForgedClass)) << "a forged entry was written";
        const std::optional<ClassRegistration> kept = FindClass(InjectedClass);
        ASSERT_TRUE(kept) << "the earlier registration is kept";
        EXPECT_EQ(kept->library, library);
    }
    // Works by the library's path alone; the file it names does not exist.
    EXPECT_EQ(UnregisterServer(library), S_OK);
    EXPECT_FALSE(FindClass(InjectedClass));
}

// --- Events --------------------------------------------------------------------------------------

TEST_F(ComServer, SinksSeeOneAnothersByReferenceChanges)
{
    const ComPtr<ICounter> counter = CreateObject<ICounter>(CLSID_Counter);
    const ComPtr<IConnectionPoint> point = PointOf(counter);
    std::vector<std::pair<std::int32_t, std::int32_t>> secondSaw;
    // Connected first, so the second sink sees the value already multiplied.
    const auto first = ChangedSink([](Changed e) { e.newValue *= 10; });
    const auto second = ChangedSink([&](Changed e) {
        secondSaw.emplace_back(e.oldValue, e.newValue);
        // Cancelling drops the change, including what the first sink wrote, and the counter keeps
        // its old value.
        if (e.newValue > 1000)
            e.cancel = VARIANT_TRUE;
    });
    std::uint32_t a = 0, b = 0;
    ASSERT_EQ(point->Advise(first.Get(), &a), S_OK);
    ASSERT_EQ(point->Advise(second.Get(), &b), S_OK);

    // Three steps with both sinks: 0 + 3 = 3 becomes 30; 30 + 1 = 31 becomes 310; 310 + 1 = 311
    // becomes 3110, which is over 1000 and is cancelled, so 310 remains.
    EXPECT_EQ(Increment(counter, 3), 30);
    EXPECT_EQ(Increment(counter, 1), 310);
    EXPECT_EQ(Increment(counter, 1), 310) << "the second sink cancelled 3110";
    using P = std::pair<std::int32_t, std::int32_t>;
    EXPECT_THAT(secondSaw, ::testing::ElementsAre(P { 0, 30 }, P { 30, 310 }, P { 310, 3110 }));
    EXPECT_EQ(point->Unadvise(a), S_OK);
    EXPECT_EQ(point->Unadvise(b), S_OK);
}

TEST_F(ComServer, TheSinkListMayChangeDuringADelivery)
{
    // Holds what a case may change while an event is under way: the connection point, the three
    // sinks and the cookie of each sink's latest connection. Connecting again overwrites the
    // cookie, so Unadvise applies to the newest one.
    struct Harness {
        ComPtr<IConnectionPoint> point;
        std::map<char, ComPtr<EventSink>> sinks;
        std::map<char, std::uint32_t> cookies;
        std::string heard;
        bool acted = false; // once: a broken delivery must fail, not loop
        void Advise(char who) { ASSERT_EQ(point->Advise(sinks.at(who).Get(), &cookies[who]), S_OK); }
        void Unadvise(char who) { ASSERT_EQ(point->Unadvise(cookies.at(who)), S_OK); }
    };
    // In the expected text the letter is the sink and the digit is the old value, so 0 marks the
    // first event and 1 the second. The rule: a sink removed during a delivery is not called for
    // it any more, and one added during it waits for the next event. A sink that reconnects moves
    // to the end and does not hear the running event twice.
    const struct {
        const char* name;
        std::function<void(Harness&)> duringFirstEventAtA;
        const char* expected; // who heard which event
    } cases[] = {
        { "nothing changes", [](Harness&) {}, "A0 B0 A1 B1" },
        { "A disconnects itself", [](Harness& h) { h.Unadvise('A'); }, "A0 B0 B1" },
        { "A disconnects B, the next sink", [](Harness& h) { h.Unadvise('B'); }, "A0 A1" },
        { "A connects C", [](Harness& h) { h.Advise('C'); }, "A0 B0 A1 B1 C1" },
        { "A reconnects itself",
            [](Harness& h) {
                h.Unadvise('A');
                h.Advise('A');
            },
            "A0 B0 B1 A1" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        const ComPtr<ICounter> counter = CreateObject<ICounter>(CLSID_Counter);
        h.point = PointOf(counter);
        // All three sinks are made, but only A and B are connected. C exists for the case that
        // connects it in the middle of an event.
        for (char who : { 'A', 'B', 'C' })
            h.sinks[who] = ChangedSink([&h, &c, who](Changed e) {
                // One character holds the old value, which is enough because the counter is
                // stepped twice by one from zero and the old values are 0 and 1.
                h.heard += std::string { who, char('0' + e.oldValue), ' ' };
                // The order of the conditions matters: exchange runs only for A at the first
                // event, so another sink cannot use up the single turn. A's entry is already
                // written, and the list therefore changes while B is still waiting.
                if (who == 'A' && e.oldValue == 0 && !std::exchange(h.acted, true))
                    c.duringFirstEventAtA(h);
            });
        h.Advise('A');
        h.Advise('B');
        Increment(counter, 1);
        Increment(counter, 1);
        EXPECT_EQ(h.heard, std::string(c.expected) + ' ');
    }
}

TEST_F(ComServer, AdviseTakesOnlyEventSinksAndUnadviseOnlyLiveCookies)
{
    const ComPtr<ICounter> counter = CreateObject<ICounter>(CLSID_Counter);
    const ComPtr<IConnectionPoint> point = PointOf(counter);
    IID events {};
    ASSERT_EQ(point->GetConnectionInterface(&events), S_OK);
    EXPECT_EQ(events, ICounterEvents::iid);

    int calls = 0;
    // The handler captures a copy of this token, so the token lives as long as the sink that holds
    // the handler. The weak pointer shows from outside when the sink has been destroyed.
    auto token = std::make_shared<int>(0);
    const std::weak_ptr<int> watch = token;
    std::uint32_t first = 0, second = 0;
    {
        // Only the connection holds the sink.
        const auto sink = ChangedSink([token, &calls](Changed) { ++calls; });
        // The same sink may be connected twice. Each connection has its own cookie, its own
        // reference and its own call, so one event makes two calls.
        ASSERT_EQ(point->Advise(sink.Get(), &first), S_OK);
        ASSERT_EQ(point->Advise(sink.Get(), &second), S_OK);
    }
    // Drops the test's own copy. From here on the token lives only in the sink, and the sink only
    // through its two connections.
    token.reset();
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, 0u);
    EXPECT_NE(first, second);
    Increment(counter, 1);
    EXPECT_EQ(calls, 2) << "once per connection";

    // Zero is not a valid cookie, and the other two values were not handed out. Refusing them must
    // leave the two live connections alone, which the next lines rely on.
    for (std::uint32_t bad : { 0u, first + 1000, ~0u })
        EXPECT_EQ(point->Unadvise(bad), CONNECT_E_NOCONNECTION) << bad;
    EXPECT_EQ(point->Unadvise(first), S_OK);
    EXPECT_EQ(point->Unadvise(first), CONNECT_E_NOCONNECTION) << "twice";
    // The second connection still holds the sink after the first has ended.
    EXPECT_FALSE(watch.expired());
    EXPECT_EQ(point->Unadvise(second), S_OK);
    EXPECT_TRUE(watch.expired()) << "the last connection released the sink";
    Increment(counter, 1);
    EXPECT_EQ(calls, 2);

    int alive = 0;
    // Two kinds of unsuitable object: a sink made for another event interface, and an object that
    // is no event sink at all.
    const ComPtr<IUnknown> notASink[]
        = { ComPtr<IUnknown>(Make<EventSink>(OtherEvents)), ComPtr<IUnknown>(Make<Probe>(alive)) };
    for (const auto& sink : notASink) {
        // Starts non-zero so that the expected zero must have been written by the refused Advise.
        std::uint32_t cookie = 99;
        EXPECT_EQ(point->Advise(sink.Get(), &cookie), CONNECT_E_CANNOTCONNECT);
        EXPECT_EQ(cookie, 0u);
        EXPECT_EQ(Refs(sink.Get()), 1u) << "no reference kept";
    }
    std::uint32_t cookie = 0;
    EXPECT_EQ(point->Advise(nullptr, &cookie), E_POINTER);
}

TEST_F(ComServer, AnEventConnectionLastsAsLongAsItsOwner)
{
    const ComPtr<ICounter> counter = CreateObject<ICounter>(CLSID_Counter);
    int calls = 0;
    const auto sink = ChangedSink([&](Changed) { ++calls; });
    {
        // Connects on construction and disconnects on destruction, so no cookie has to be kept by
        // hand.
        EventConnection connection(counter.Get(), ICounterEvents::iid, sink.Get());
        EXPECT_TRUE(connection.Connected());
        Increment(counter, 1);
        EXPECT_EQ(calls, 1);

        // The connection passes to the new owner. If the old one kept it too, the event would
        // count twice or the connection would be ended early.
        EventConnection moved = std::move(connection);
        EXPECT_FALSE(connection.Connected());
        EXPECT_TRUE(moved.Connected());
        Increment(counter, 1);
        EXPECT_EQ(calls, 2) << "moved, not doubled";

        // Starts unconnected and takes over by assignment. It is the only one of the three that
        // still has something to disconnect when the block ends.
        EventConnection assigned;
        assigned = std::move(moved);
        Increment(counter, 1);
        EXPECT_EQ(calls, 3);
    }
    Increment(counter, 1);
    EXPECT_EQ(calls, 3) << "disconnected with its owner";

    int alive = 0;
    const auto probe = Make<Probe>(alive);
    const auto otherSink = Make<EventSink>(OtherEvents);
    // The rows follow the steps of connecting: null arguments, then a source without connection
    // points, then one without a point for these events, and last a point that refuses the sink.
    // Each step has its own result, and the constructor raises it as an error.
    const struct {
        const char* name;
        IUnknown* source;
        IID events;
        IUnknown* sink;
        HRESULT expected;
    } failures[] = {
        { "no source", nullptr, ICounterEvents::iid, sink.Get(), E_POINTER },
        { "no sink", counter.Get(), ICounterEvents::iid, nullptr, E_POINTER },
        { "a source that raises no events", probe.Get(), ICounterEvents::iid, sink.Get(), E_NOINTERFACE },
        { "events the source does not raise", counter.Get(), OtherEvents, otherSink.Get(),
            CONNECT_E_NOCONNECTIONPOINT },
        { "a sink of other events", counter.Get(), ICounterEvents::iid, otherSink.Get(), CONNECT_E_CANNOTCONNECT },
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(ErrorOf([&] { EventConnection(f.source, f.events, f.sink); }).Number, NumberFromHResult(f.expected));
    }
}

// A source of our own, to watch Fire directly.
class Source final : public Object<IConnectionPointContainer> {
public:
    // Hands itself to its only connection point as the container.
    Source()
        : point(*this, ICounterEvents::iid)
    {
    }
    HRESULT FindConnectionPoint(const IID&, IConnectionPoint** p) override
    {
        *p = &point;
        // The caller receives an owned reference and will release it, so one has to be added here.
        // The requested interface is not looked at: this source has just the one point.
        point.AddRef();
        return S_OK;
    }
    ConnectionPoint point;
};

TEST(ComEvents, AThrowingHandlerFailsTheEventAndEndsItsDelivery)
{
    // The result depends on what the handler throws. A runtime error and a failed Check keep their
    // own code; a standard exception becomes DISP_E_EXCEPTION with its text; anything else gets
    // the same result with only the general text.
    const struct {
        const char* name;
        std::function<void()> fail;
        HRESULT expected;
        const char* description;
    } cases[] = {
        { "a runtime error", [] { rt::Raise(rt::errPermissionDenied, QStringLiteral("Sink")); },
            HResultFromNumber(rt::errPermissionDenied), "Permission denied" },
        { "a failed result", [] { Check(E_ACCESSDENIED); }, E_ACCESSDENIED, "Access is denied" },
        { "a standard exception", [] { throw std::runtime_error("sink broke"); }, DISP_E_EXCEPTION, "sink broke" },
        { "anything else", [] { throw 7; }, DISP_E_EXCEPTION, "Exception occurred" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto source = Make<Source>();
        std::string heard;
        const auto before = Make<EventSink>(ICounterEvents::iid);
        before->On(ICounterEvents::DISPID_Changed, [&](DISPPARAMS&) { heard += 'a'; });
        const auto failing = Make<EventSink>(ICounterEvents::iid);
        failing->On(ICounterEvents::DISPID_Changed, [&](DISPPARAMS&) {
            heard += 'b';
            c.fail();
        });
        const auto after = Make<EventSink>(ICounterEvents::iid);
        after->On(ICounterEvents::DISPID_Changed, [&](DISPPARAMS&) { heard += 'c'; });
        // Connected in this order, which is the order of delivery. Declared after the source and
        // the sinks, the connections are also the first to be destroyed, while all that they refer
        // to still exists.
        const EventConnection connections[] = { { source.Get(), ICounterEvents::iid, before.Get() },
            { source.Get(), ICounterEvents::iid, failing.Get() }, { source.Get(), ICounterEvents::iid, after.Get() } };

        DISPPARAMS none;
        HRESULT hr = S_OK;
        // Fire has to report by its result: an exception may not leave it, as its callers expect a
        // result code.
        EXPECT_NO_THROW(hr = source->point.Fire(ICounterEvents::DISPID_Changed, none));
        EXPECT_EQ(hr, c.expected);
        // The sink before the failing one was called, the one after it was not.
        EXPECT_EQ(heard, "ab");
        const std::optional<rt::ErrRecord> record = TakeErrorInfo();
        ASSERT_TRUE(record);
        // The record left on the thread must agree with the returned result, or Check would not
        // use it to explain the failure.
        EXPECT_EQ(HResultFromNumber(record->Number), c.expected);
        EXPECT_THAT(record->Description.toStdString(), HasSubstr(c.description));
    }
}

TEST_F(ComServer, ASinksFailureComesBackFromTheMemberThatRaisedTheEvent)
{
    const ComPtr<ICounter> counter = CreateObject<ICounter>(CLSID_Counter);
    const auto sink = ChangedSink([](Changed e) {
        // The first event has an old value of 0 and passes. The second has 1 and is refused, so
        // one success and one failure come from the same connection.
        if (e.oldValue > 0)
            rt::Raise(rt::errInvalidPropertyValue, QStringLiteral("Sink"), QStringLiteral("no more"));
    });
    const EventConnection connection(counter.Get(), ICounterEvents::iid, sink.Get());
    EXPECT_EQ(Increment(counter, 1), 1);
    std::int32_t value = -1;
    HRESULT hr = S_OK;
    // Calls the member directly, because the Increment helper would turn the failed result into an
    // exception and hide what crosses the interface.
    EXPECT_NO_THROW(hr = counter->Increment(1, &value));
    EXPECT_EQ(hr, HResultFromNumber(rt::errInvalidPropertyValue));
    // Check joins the result with the record on the thread, which brings back the number, text and
    // source that the sink raised two calls deeper.
    const rt::ErrRecord e = ErrorOf([&] { Check(hr); });
    EXPECT_EQ(e.Number, rt::errInvalidPropertyValue);
    EXPECT_EQ(e.Description, QStringLiteral("no more"));
    EXPECT_EQ(e.Source, QStringLiteral("Sink"));
    EXPECT_EQ(counter->get_Value(&value), S_OK);
    EXPECT_EQ(value, 1) << "the failed event changed nothing";
}

// --- Errors across a call ------------------------------------------------------------------------

TEST_F(ComServer, AFailingMembersRecordArrivesIntact)
{
    const ComPtr<ICounter> counter = CreateObject<ICounter>(CLSID_Counter);
    const HRESULT hr = counter->Fail();
    EXPECT_EQ(hr, HResultFromNumber(ComTest::FailNumber));
    // The server library sets the record and the test program reads it, so this also shows that
    // both sides share one record per thread. All five fields are compared.
    const rt::ErrRecord e = ErrorOf([&] { Check(hr); });
    EXPECT_EQ(e.Number, ComTest::FailNumber);
    EXPECT_EQ(e.Description, QString::fromLatin1(ComTest::FailDescription));
    EXPECT_EQ(e.Source, QString::fromLatin1(ComTest::FailSource));
    EXPECT_EQ(e.HelpFile, QString::fromLatin1(ComTest::FailHelpFile));
    EXPECT_EQ(e.HelpContext, ComTest::FailHelpContext);
    EXPECT_FALSE(TakeErrorInfo()) << "Check takes the record";

    // Raised with a number only, so the text has to be filled in from the standard description of
    // that number.
    for (const rt::ErrNumber number : { rt::errDuplicateKey, rt::errInvalidProcedureCall }) {
        SCOPED_TRACE(number);
        const rt::ErrRecord raised = ErrorOf([&] { Check(counter->Raise(number)); });
        EXPECT_EQ(raised.Number, number);
        EXPECT_EQ(raised.Description, rt::StandardDescription(number));
        EXPECT_EQ(raised.Source, QString::fromLatin1(ComTest::FailSource));
    }
}

TEST(ComErrors, NumbersTravelAsFailedResultsAndComeBack)
{
    // Numbers from 1 to 0xFFFF go into the low half of 0x800A0000: duplicate key, 457 or 0x1C9,
    // gives 0x800A01C9 and returns as 457. A number that is already a failed result travels
    // unchanged. Anything else, such as 0 or 0x10000, becomes 0x80004005 and does not come back as
    // itself.
    const struct {
        std::int32_t number;
        std::uint32_t result;
        std::int32_t back;
    } cases[] = {
        { 1, 0x800A0001, 1 },
        { rt::errDuplicateKey, 0x800A01C9, rt::errDuplicateKey },
        { 0xFFFF, 0x800AFFFF, 0xFFFF },
        // No runtime number, and not a failure: it must still read as one.
        { 0, 0x80004005, static_cast<std::int32_t>(0x80004005) },
        { 0x10000, 0x80004005, static_cast<std::int32_t>(0x80004005) },
        { static_cast<std::int32_t>(0x80070057), 0x80070057, static_cast<std::int32_t>(0x80070057) },
        { static_cast<std::int32_t>(0x80040154), 0x80040154, static_cast<std::int32_t>(0x80040154) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        const HRESULT hr = HResultFromNumber(c.number);
        // Compared unsigned, because the expected values are written as unsigned hexadecimal while
        // a result is a signed number and negative on failure.
        EXPECT_EQ(static_cast<std::uint32_t>(hr), c.result);
        EXPECT_TRUE(FAILED(hr));
        EXPECT_EQ(NumberFromHResult(hr), c.back);
    }
}

TEST(ComErrors, AFailureWithoutARecordGetsTheResultsStandardText)
{
    const struct {
        HRESULT hr;
        std::int32_t number;
        const char* description;
    } cases[] = {
        { E_INVALIDARG, E_INVALIDARG, "The parameter is incorrect" },
        { REGDB_E_CLASSNOTREG, REGDB_E_CLASSNOTREG, "Class not registered" },
        { HResultFromNumber(rt::errDuplicateKey), rt::errDuplicateKey,
            "This key is already associated with an element of this collection" },
        { HResultFromNumber(31001), 31001, "Unspecified error" },
        { MakeHResult(0x80001234), MakeHResult(0x80001234), "Unspecified error" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        // With no record on the thread, Check has only the result to go by: it uses the standard
        // text for that result or runtime number, and "Unspecified error" where there is none, as
        // for 31001.
        SetErrorInfo(std::nullopt);
        const rt::ErrRecord e = ErrorOf([&] { Check(c.hr); });
        EXPECT_EQ(e.Number, c.number);
        EXPECT_EQ(e.Description, QString::fromLatin1(c.description));
    }
    // S_FALSE is a success other than S_OK. Check must return it unchanged, so that callers can
    // still tell the two apart.
    EXPECT_EQ(Check(S_FALSE), S_FALSE);
}

TEST_F(ComServer, AStaleRecordDoesNotExplainAnUnrelatedFailure)
{
    const ComPtr<ICounter> counter = CreateObject<ICounter>(CLSID_Counter);
    ASSERT_TRUE(FAILED(counter->Fail())); // its record stays on the thread, unread
    void* p = nullptr;
    // Fails without setting a record, so the one from Fail is still on the thread. Its number does
    // not match E_NOINTERFACE, and by that Check can tell that it belongs to another failure.
    const HRESULT unrelated = counter->QueryInterface(OtherClass, &p);
    const rt::ErrRecord e = ErrorOf([&] { Check(unrelated); });
    EXPECT_EQ(e.Number, E_NOINTERFACE);
    EXPECT_EQ(e.Description, QStringLiteral("No such interface supported"));
    EXPECT_TRUE(e.Source.isEmpty());
    EXPECT_FALSE(TakeErrorInfo()) << "the stale record is gone too";

    // A creation starts clean: a stale record of the very result the server gives without one
    // does not explain it either.
    const QString file = UserClasses() + QStringLiteral("/other.classes");
    WriteFile(file, ("[Class " + ToString(OtherClass) + "]\nLibrary=" + ServerPath).toUtf8());
    // Here the stale record carries the very number that the creation will return, so comparing
    // numbers cannot expose it. Only clearing the record before the creation does.
    SetErrorInfo(rt::ErrRecord { NumberFromHResult(CLASS_E_CLASSNOTAVAILABLE), QStringLiteral("stale"), {}, {}, 0 });
    const rt::ErrRecord creation = ErrorOf([] { CreateObject<ICounter>(OtherClass); });
    EXPECT_EQ(creation.Number, NumberFromHResult(CLASS_E_CLASSNOTAVAILABLE));
    EXPECT_EQ(creation.Description, StandardText(CLASS_E_CLASSNOTAVAILABLE));
    QFile::remove(file);
}

TEST_F(ComServer, AForeignExceptionInAMemberBecomesAFailedResult)
{
    const ComPtr<ICounter> counter = CreateObject<ICounter>(CLSID_Counter);
    const struct {
        const char* name;
        ComTest::ThrowKind kind;
        const char* description;
    } cases[] = {
        { "std::runtime_error", ComTest::ThrowStdException, ComTest::ThrowText },
        { "int", ComTest::ThrowInt, "Exception occurred" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HRESULT hr = S_OK;
        // The member throws inside the server library. The exception has to be turned into a
        // result there, before it reaches the caller through the interface.
        EXPECT_NO_THROW(hr = counter->Throw(c.kind));
        EXPECT_EQ(hr, DISP_E_EXCEPTION);
        const rt::ErrRecord e = ErrorOf([&] { Check(hr); });
        EXPECT_EQ(e.Number, NumberFromHResult(DISP_E_EXCEPTION));
        // A standard exception keeps its text, while a thrown int has none and gets the general
        // one.
        EXPECT_THAT(e.Description.toStdString(), HasSubstr(c.description));
    }
    EXPECT_EQ(Increment(counter, 1), 1) << "the object is still usable";
}

// --- regsvr and version notes --------------------------------------------------------------------

struct RegsvrRun {
    // -1 stands for a run that did not start, did not end in time or crashed. No test expects it,
    // so such a run fails the comparison.
    int exitCode;
    QString out;
    QString err;
};

RegsvrRun Regsvr(const QStringList& args, const QString& dataHome = {}, const QString& workingDirectory = {})
{
    QProcess p;
    // With an empty data home the child inherits the test's environment, and so it registers into
    // the same folder that FindClass reads here. Setting one replaces only XDG_DATA_HOME and keeps
    // the rest.
    if (!dataHome.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
        p.setProcessEnvironment(env);
    }
    if (!workingDirectory.isEmpty())
        p.setWorkingDirectory(workingDirectory);
    p.start(QStringLiteral(REGSVR), args);
    // Waits up to a minute. The process object kills a child that is still running when it is
    // destroyed, so a hanging regsvr does not outlive the test.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return { -1, {}, QStringLiteral("regsvr did not finish") };
    return { p.exitCode(), QString::fromLocal8Bit(p.readAllStandardOutput()),
        QString::fromLocal8Bit(p.readAllStandardError()) };
}

TEST_F(ComServer, RegsvrRegistersAndUnregistersAServer)
{
    ASSERT_EQ(CallExport(ServerPath, "DllUnregisterServer"), S_OK);
    // The registration file carries the library's base name, which is how the test can foresee it.
    const QString file = UserClasses() + QStringLiteral("/libcomtest_server.classes");
    ASSERT_FALSE(QFileInfo::exists(file));

    // A relative path names the library in the working folder; the registration keeps it absolute.
    const QFileInfo server(ServerPath);
    // Run from the library's folder with the bare file name. The output and the registration must
    // both show the absolute path, since a later reader has another working folder.
    RegsvrRun r = Regsvr({ server.fileName() }, {}, server.path());
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("DllRegisterServer succeeded for ") + server.absoluteFilePath() + '\n');
    EXPECT_TRUE(QFileInfo::exists(file));
    const std::optional<ClassRegistration> registered = FindClass(CLSID_Counter);
    ASSERT_TRUE(registered);
    EXPECT_EQ(registered->library, server.absoluteFilePath());
    EXPECT_EQ(Increment(CreateObject<ICounter>(CLSID_Counter), 1), 1);

    r = Regsvr({ QStringLiteral("-u"), ServerPath });
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_THAT(r.out.toStdString(), StartsWith("DllUnregisterServer succeeded"));
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_EQ(ErrorOf([] { CreateObject<ICounter>(CLSID_Counter); }).Number, NumberFromHResult(REGDB_E_CLASSNOTREG));

    // The second removal finds nothing to do and still succeeds, so an uninstall may be repeated.
    r = Regsvr({ QStringLiteral("-u"), ServerPath });
    EXPECT_EQ(r.exitCode, 0) << "nothing to remove is no failure: " << r.err.toStdString();
}

TEST(Regsvr, FailsWithAClearMessage)
{
    const QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString text = dir.filePath(QStringLiteral("readme.so"));
    WriteFile(text, QByteArray(200, 'x'));
    const QString missing = dir.filePath(QStringLiteral("missing.so"));
    // A folder below a regular file cannot be created by any user. Taking away permissions instead
    // would not stop a superuser, and the case would then pass the registration.
    const QString unwritable = text + QStringLiteral("/share"); // under a file: no folder can be made there

    // Exit code 2 means that the command line was wrong, and the usage follows the message; 1
    // means that the command was understood but the work failed. In every row the message goes to
    // the error stream and standard output stays empty.
    const struct {
        const char* name;
        QStringList args;
        QString dataHome;
        int exitCode;
        QString says;
    } cases[] = {
        { "no arguments", {}, {}, 2, QStringLiteral("usage: regsvr") },
        { "an unknown option", { QStringLiteral("-x"), ServerPath }, {}, 2,
            QStringLiteral("regsvr: unknown option -x\nusage: regsvr") },
        { "an unknown option alone", { QStringLiteral("--frobnicate") }, {}, 2,
            QStringLiteral("regsvr: unknown option --frobnicate\nusage: regsvr") },
        { "-u without a library", { QStringLiteral("-u") }, {}, 2,
            QStringLiteral("regsvr: -u needs a LIBRARY\nusage: regsvr") },
        { "--info without a library", { QStringLiteral("--info") }, {}, 2,
            QStringLiteral("regsvr: --info needs a LIBRARY\nusage: regsvr") },
        { "too many arguments", { QStringLiteral("-u"), ServerPath, ServerPath }, {}, 2,
            QStringLiteral("usage: regsvr") },
        { "two libraries", { ServerPath, ServerPath }, {}, 2, QStringLiteral("usage: regsvr") },
        { "no such file", { missing }, {}, 1, missing + QStringLiteral(": no such file") },
        { "an empty name", { QString() }, {}, 1, QStringLiteral(": no such file") },
        { "a file that is no library", { text }, {}, 1, QStringLiteral("regsvr: ") + text + ':' },
        { "no DllRegisterServer", { NoExportsPath }, {}, 1,
            NoExportsPath + QStringLiteral(": has no DllRegisterServer") },
        { "no DllUnregisterServer", { QStringLiteral("-u"), NoExportsPath }, {}, 1,
            NoExportsPath + QStringLiteral(": has no DllUnregisterServer") },
        { "no version note", { QStringLiteral("--info"), NoExportsPath }, {}, 1,
            NoExportsPath + QStringLiteral(": no version information") },
        { "version of no ELF file", { QStringLiteral("--info"), text }, {}, 1,
            text + QStringLiteral(": no version information") },
        { "a registration that cannot be written", { ServerPath }, unwritable, 1,
            QStringLiteral("DllRegisterServer failed (0x80040201): The class could not be registered") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RegsvrRun r = Regsvr(c.args, c.dataHome);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_THAT(r.err.toStdString(), HasSubstr(c.says.toStdString()));
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    }

    // Help that was asked for is no error: the same usage text goes to standard output with exit
    // code 0.
    const RegsvrRun help = Regsvr({ QStringLiteral("--help") });
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_THAT(help.out.toStdString(), StartsWith("usage: regsvr"));
    EXPECT_TRUE(help.err.isEmpty());
}

// In each of its three ways, regsvr says why a path that is no regular file cannot be a library,
// and neither waits on a FIFO nor reads a device.
TEST(Regsvr, RefusesWhatIsNoRegularFileWithTheTrueReason)
{
    const HostilePaths hostile;
    for (const auto& c : hostile.Cases()) {
        // An empty list stands for plain registration, which has no option of its own.
        for (const QStringList& way :
            { QStringList {}, QStringList { QStringLiteral("-u") }, QStringList { QStringLiteral("--info") } }) {
            SCOPED_TRACE(std::string(c.name) + " " + way.join(' ').toStdString());
            RegsvrRun r;
            EXPECT_FALSE(testing_support::BlocksOnFifo(QFile::encodeName(hostile.fifo), [&] {
                r = Regsvr(way + QStringList { c.path });
            })) << "regsvr waited on the FIFO";
            EXPECT_EQ(r.exitCode, 1);
            // The whole text is compared, so a second message or a loader's own wording added to
            // the reason would fail.
            EXPECT_EQ(r.err, QStringLiteral("regsvr: ") + c.path + QStringLiteral(": ") + c.reason + '\n');
            EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        }
    }
}

TEST(VersionNote, IsReadInFileOrderWithoutLoadingTheLibrary)
{
    // Unloads what earlier tests may have left, so that the check after reading can tell whether
    // reading loaded the library.
    CoFreeUnusedLibraries();
    ASSERT_FALSE(Loaded(ServerPath));
    using Entry = std::pair<QString, QString>;
    // The order is that of the file and not alphabetical. The value "a=b" shows that an entry is
    // split at its first equals sign only.
    const std::vector<Entry> expected = {
        { QStringLiteral("FileDescription"), QStringLiteral("Counter Test Server") },
        { QStringLiteral("FileVersion"), QStringLiteral("2.03.0004") },
        { QStringLiteral("Comments"), QStringLiteral("a=b") },
        { QStringLiteral("ProductName"), QStringLiteral("ComTest") },
    };
    EXPECT_EQ(ReadVersionNote(ServerPath), expected);
    EXPECT_FALSE(Loaded(ServerPath));

    const RegsvrRun r = Regsvr({ QStringLiteral("--info"), ServerPath });
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out,
        QStringLiteral(
            "FileDescription: Counter Test Server\nFileVersion: 2.03.0004\nComments: a=b\nProductName: ComTest\n"));
}

template <class T> void Put(QByteArray& data, quint64 offset, T value)
{
    // A value that would not fit is left out without a word. The copy goes byte by byte because an
    // offset in a file need not be aligned for the type.
    if (offset + sizeof(T) <= static_cast<quint64>(data.size()))
        std::memcpy(data.data() + offset, &value, sizeof(T));
}

template <class T> T Get(const QByteArray& data, quint64 offset)
{
    // Stays all zero when the range lies outside the data, so the caller sees a zero field and not
    // a read past the end.
    T value {};
    if (offset + sizeof(T) <= static_cast<quint64>(data.size()))
        std::memcpy(&value, data.constData() + offset, sizeof(T));
    return value;
}

TEST(VersionNote, ADamagedOrForeignFileGivesNoEntries)
{
    QFile file(ServerPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray good = file.readAll();
    const auto header = Get<Elf64_Ehdr>(good, 0);
    const quint64 shoff = header.e_shoff;
    ASSERT_GT(shoff, 0u);
    // The note: its header precedes the name "Glyphary" and the first entry.
    const qsizetype name = good.indexOf(QByteArray("Glyphary\0\0\0\0FileDescription=", 28));
    // The note's header has three 4-byte fields, 12 bytes, and stands right before the name. The
    // check keeps the subtraction below from wrapping round.
    ASSERT_GT(name, 12);
    const quint64 note = static_cast<quint64>(name) - sizeof(Elf64_Nhdr);
    // Zero can mark "not found" because the file begins with the ELF header, so no section header
    // lies there.
    quint64 noteSection = 0; // the section header that holds the note
    for (quint64 i = 0; i < header.e_shnum; ++i) {
        const quint64 at = shoff + i * sizeof(Elf64_Shdr);
        const auto s = Get<Elf64_Shdr>(good, at);
        // The end is exclusive: a note that starts exactly where a section ends belongs to the
        // next one.
        if (s.sh_type == SHT_NOTE && s.sh_offset <= note && note < s.sh_offset + s.sh_size)
            noteSection = at;
    }
    ASSERT_NE(noteSection, 0u);
    // Shows that the untouched file does give entries. Without this, an empty answer for the
    // damaged copies would prove nothing.
    ASSERT_FALSE(ReadVersionNote(ServerPath).empty());

    // Makes a step that shortens the file to the given size. The inner function copies the size,
    // as it is called after this one has returned.
    const auto cut = [&](quint64 size) { return [size](QByteArray& d) { d.truncate(static_cast<qsizetype>(size)); }; };
    // Each row spoils one thing in an otherwise good file. The very large values aim at sums that
    // wrap: a section header offset of 2^64 - 9 plus one 64-byte header gives 55, which looks like
    // a place inside the file. In the same way a text length of 0xFFFFFFFF rounded up to a
    // multiple of four becomes 0 in 32 bits. Changing the last letter of the owner keeps its
    // length, so the name itself has to be compared.
    const struct {
        const char* name;
        std::function<void(QByteArray&)> damage;
    } cases[] = {
        { "empty", cut(0) },
        { "the magic alone", cut(4) },
        { "a cut header", cut(sizeof(Elf64_Ehdr) - 1) },
        { "the header alone", cut(sizeof(Elf64_Ehdr)) },
        { "cut inside the note", cut(note + sizeof(Elf64_Nhdr) + 20) },
        { "cut before the section headers", cut(shoff) },
        { "cut inside the first section header", cut(shoff + sizeof(Elf64_Shdr) - 1) },
        { "no ELF file", [](QByteArray& d) { d = QByteArray(4096, 'x'); } },
        { "32-bit class", [](QByteArray& d) { d[EI_CLASS] = ELFCLASS32; } },
        { "other section header size",
            [](QByteArray& d) { Put<Elf64_Half>(d, offsetof(Elf64_Ehdr, e_shentsize), 40); } },
        { "section headers past the end",
            [](QByteArray& d) { Put<Elf64_Off>(d, offsetof(Elf64_Ehdr, e_shoff), d.size() + 1); } },
        { "section headers at the end of the address space",
            [](QByteArray& d) { Put<Elf64_Off>(d, offsetof(Elf64_Ehdr, e_shoff), ~Elf64_Off { 0 } - 8); } },
        { "note section past the end",
            [&](QByteArray& d) {
                // The offset lies 17 below 2^64, so adding nearly any size to it wraps round.
                Put<Elf64_Off>(d, noteSection + offsetof(Elf64_Shdr, sh_offset), ~Elf64_Off { 0 } - 16);
            } },
        { "note section size wraps around",
            [&](QByteArray& d) {
                // Offset plus this size comes out as offset - 1, which a simple comparison with
                // the file's length would accept.
                Put<Elf64_Xword>(d, noteSection + offsetof(Elf64_Shdr, sh_size), ~Elf64_Xword { 0 });
            } },
        { "huge note name",
            [&](QByteArray& d) { Put<Elf64_Word>(d, note + offsetof(Elf64_Nhdr, n_namesz), 0xFFFFFFF0); } },
        { "huge note text",
            [&](QByteArray& d) { Put<Elf64_Word>(d, note + offsetof(Elf64_Nhdr, n_descsz), 0xFFFFFFFF); } },
        { "another note type", [&](QByteArray& d) { Put<Elf64_Word>(d, note + offsetof(Elf64_Nhdr, n_type), 2); } },
        { "another note owner",
            [&](QByteArray& d) { d[static_cast<qsizetype>(note + sizeof(Elf64_Nhdr) + 7)] = 'x'; } },
    };
    const QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Works on a copy, so the damage of one case does not add to the next.
        QByteArray bytes = good;
        c.damage(bytes);
        const QString path = dir.filePath(QStringLiteral("damaged.so"));
        WriteFile(path, bytes);
        EXPECT_TRUE(ReadVersionNote(path).empty());
    }
    // A path without a file and a folder get the same empty answer as a damaged file; the reader
    // does not raise an error for them.
    EXPECT_TRUE(ReadVersionNote(dir.filePath(QStringLiteral("missing.so"))).empty());
    EXPECT_TRUE(ReadVersionNote(dir.path()).empty());
}

} // namespace
