// Varelon end to end: the real server, started by a private session bus through activation, driven
// through the client proxy and through raw bus messages.
#include "PrivateBus.h"
#include "TestHttpServer.h"
#include "TestSupport.h"
#include "UpdateCheckClient.h"
#include "VarelonServer.h"
#include "runtime/ErrObject.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include <csignal>

namespace {

using testing_support::Pump;
using testing_support::WaitFor;

// A host name whose 64-character label cannot be resolved: the lookup fails without asking any
// name server.
const QString Unresolvable = QStringLiteral("http://%1.invalid/versioncheck.asp").arg(QString(64, QLatin1Char('a')));

// Both texts are compared character by character with what arrives over the bus, so their wording
// has to stay the same as the server's.
const QString BusyText = QStringLiteral("This object is already processing a request. New request rejected.");
const QString InetText
    = QStringLiteral("A error occurred in the inet library, this should be looked up on the returned error code.");

// Builds a version file: five header lines ended by CRLF, then the history as it stands. The file
// line must repeat the address the file is fetched from; with another address there the check ends
// in an error.
QByteArray VersionFile(const QString& url, int major, int minor, int build, const QByteArray& history)
{
    return "file=" + url.toUtf8() + "\r\nmajor=" + QByteArray::number(major) + "\r\nminor=" + QByteArray::number(minor)
        + "\r\nbuild=" + QByteArray::number(build) + "\r\nupdate=http://orvane.example/glyphary/download\r\n" + history;
}

struct Event {
    std::int32_t number;
    QString description;
};

// Gives each test a bus of its own, and with it a server of its own. Inside this namespace the
// plain name Varelon means this class, which is why the product's namespace is written ::Varelon
// throughout.
class Varelon : public ::testing::Test {
protected:
    void SetUp() override
    {
        bus = std::make_unique<PrivateBus>();
        // A failed ASSERT here leaves SetUp, and gtest then skips the test body, so tests can use
        // bus and client without checking them.
        ASSERT_TRUE(bus->Running()) << bus->Error().toStdString();
        client = std::make_unique<QDBusConnection>(bus->Connect(QStringLiteral("client")));
        ASSERT_TRUE(client->isConnected());
    }
    void TearDown() override
    {
        // The handle goes first, then the names in Qt's registry, then the daemon. A name left
        // registered would hand the next test a connection to this test's dead bus.
        client.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("client"));
        QDBusConnection::disconnectFromBus(QStringLiteral("stranger"));
        bus.reset();
    }

    std::unique_ptr<::Varelon::UpdateCheckClient> NewCheck(std::vector<Event>* events = nullptr)
    {
        // Constructing the proxy already makes the object on the server, and starts the server if
        // none runs. The handler keeps the bare pointer to events, so the vector must outlive the
        // check.
        auto check = std::make_unique<::Varelon::UpdateCheckClient>(*client);
        if (events)
            check->UpdateCheckComplete = [events](std::int32_t n, const QString& d) { events->push_back({ n, d }); };
        return check;
    }

    // Looks up the owner of the name instead of calling it, because a call to the name would
    // itself start the server.
    bool ServerRunning() { return bus->OwnerPid(::Varelon::ServiceName) != 0; }

    // A raw call to the object, for what the proxy does not send.
    QDBusMessage Call(const QString& server, const QString& path, const QString& member, const QVariantList& args = {},
        const QString& iface = ::Varelon::ObjectInterface)
    {
        // Blocks until the reply or an error message comes back. It is therefore no use against a
        // server living in this thread; Await is for that.
        QDBusMessage m = QDBusMessage::createMethodCall(server, path, iface, member);
        m.setArguments(args);
        return client->call(m);
    }

    std::unique_ptr<PrivateBus> bus;
    std::unique_ptr<QDBusConnection> client;
};

::testing::AssertionResult RaisesWith(
    const std::function<void()>& f, std::int32_t number, const QString& source, const QString& description = QString())
{
    // Number and source must both match; the description counts only when one is given. An
    // exception of another type is not caught here and reaches gtest, while a normal return of f
    // is a failure.
    try {
        f();
    } catch (const rt::RuntimeError& e) {
        if (e.Number() != number || e.Source() != source || (!description.isEmpty() && e.Description() != description))
            return ::testing::AssertionFailure() << "raised " << e.Number() << " from " << e.Source().toStdString()
                                                 << ": " << e.Description().toStdString();
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "raised nothing";
}

TEST_F(Varelon, TheBusStartsTheServerForTheFirstObjectAndItEndsAfterTheLast)
{
    EXPECT_FALSE(ServerRunning());
    auto check = NewCheck();
    ASSERT_TRUE(ServerRunning()) << "started through activation";
    // Kept to compare servers later: Server() stays the same for objects of one server and has to
    // change with the next one, which a fixed service name would not do.
    const QString first = check->Server();
    EXPECT_TRUE(check->ObjectPath().startsWith(::Varelon::ObjectPathPrefix));
    // A fresh object stands at 0.0.0. Asked with 1.0.2 it answers true, although its own version
    // is the lower one, and asked with the equal 0.0.0 it answers false.
    EXPECT_EQ(check->Major(), 0);
    EXPECT_EQ(check->VersionHistory(), QString());
    EXPECT_TRUE(check->IsUpgradeAvailable(1, 0, 2));
    EXPECT_FALSE(check->IsUpgradeAvailable(0, 0, 0));
    EXPECT_FALSE(check->IsActive());

    auto second = NewCheck();
    EXPECT_EQ(second->Server(), first) << "one server for every object";
    EXPECT_NE(second->ObjectPath(), check->ObjectPath());
    second.reset();
    // One of two objects is released, so one remains. The wait gives a server that ended on the
    // first release the time to do so and be noticed.
    Pump(1500);
    EXPECT_TRUE(ServerRunning()) << "an object is still held";

    check.reset();
    EXPECT_TRUE(WaitFor([&] { return !ServerRunning(); }, 5000)) << "the server ends once no object is held";

    auto again = NewCheck();
    EXPECT_NE(again->Server(), first) << "the next request starts a new server";
    EXPECT_EQ(again->Minor(), 0);
}

TEST_F(Varelon, ADownloadThatFailsCompletesOnceWithItsNumberAndTheObjectIsIdleInTheHandler)
{
    auto check = NewCheck();
    std::vector<Event> events;
    // Optional, so that a handler which never ran differs from one that read false or 0: an empty
    // optional equals neither value in the checks below.
    std::optional<bool> activeInHandler;
    std::optional<std::int32_t> majorInHandler;
    check->UpdateCheckComplete = [&](std::int32_t n, const QString& d) {
        events.push_back({ n, d });
        activeInHandler = check->IsActive();
        majorInHandler = check->Major();
    };
    check->StartCheck(Unresolvable);
    ASSERT_TRUE(WaitFor([&] { return !events.empty(); }, 20000));
    // The wait above ends with the first event. Pumping on gives a second one the chance to arrive
    // before the events are counted.
    Pump(200);
    ASSERT_EQ(events.size(), 1u) << "exactly one event";
    EXPECT_EQ(events[0].number, 6) << "curl could not resolve the host";
    EXPECT_EQ(events[0].description, InetText);
    EXPECT_EQ(activeInHandler, false);
    EXPECT_EQ(majorInHandler, 0);
}

TEST_F(Varelon, CallsWhileACheckIsPendingAreRefusedAsBusyAndTheCheckGoesOn)
{
    auto check = NewCheck();
    std::vector<Event> events;
    check->UpdateCheckComplete = [&](std::int32_t n, const QString& d) { events.push_back({ n, d }); };
    // Sent in one go, so that they reach the object before its deferred download starts.
    const QString server = check->Server(), path = check->ObjectPath();
    // Sends without waiting for the reply. Messages of one connection reach the server in the
    // order they were sent, so everything after the first StartCheck finds the object busy.
    const auto send = [&](const QString& member, const QVariantList& args = {}) {
        QDBusMessage m = QDBusMessage::createMethodCall(server, path, ::Varelon::ObjectInterface, member);
        m.setArguments(args);
        return client->asyncCall(m);
    };
    QDBusPendingCall start = send(QStringLiteral("StartCheck"), { Unresolvable });
    std::vector<std::pair<QString, QDBusPendingCall>> during;
    // Every getter is tried, and a second StartCheck as well. The member is compared as a
    // std::string because comparing two char pointers would compare addresses, not text.
    for (const char* member : { "StartCheck", "Major", "Minor", "Build", "UpdateURL", "VersionHistory" })
        during.emplace_back(QString::fromLatin1(member),
            send(QString::fromLatin1(member),
                member == std::string("StartCheck") ? QVariantList { Unresolvable } : QVariantList {}));
    during.emplace_back(QStringLiteral("IsUpgradeAvailable"), send(QStringLiteral("IsUpgradeAvailable"), { 1, 0, 2 }));
    // IsActive is the one call a pending check does not refuse: it has to answer true while the
    // others get the busy error.
    QDBusPendingCall active = send(QStringLiteral("IsActive"));
    start.waitForFinished();
    ASSERT_FALSE(start.isError()) << start.error().message().toStdString();
    for (auto& [member, call] : during) {
        call.waitForFinished();
        EXPECT_TRUE(call.isError()) << member.toStdString();
        EXPECT_EQ(call.error().name(), QStringLiteral("org.orvane.Varelon.Error.E800409C5")) << member.toStdString();
        // Source and description travel joined by a newline in one message. The proxy has to take
        // them apart again, which the RaisesWith check below relies on.
        EXPECT_EQ(call.error().message(), QStringLiteral("Varelon:UpdateCheck:\n") + BusyText) << member.toStdString();
    }
    active.waitForFinished();
    EXPECT_EQ(QDBusReply<bool>(active).value(), true);
    // The proxy turns the same error into our record, unless the check has ended meanwhile (its
    // event may still be on its way).
    EXPECT_TRUE(
        RaisesWith([&] { check->Major(); }, ::Varelon::uceBusy, QStringLiteral("Varelon:UpdateCheck:"), BusyText)
        || !check->IsActive());
    ASSERT_TRUE(WaitFor([&] { return !events.empty(); }, 20000));
    Pump(200);
    EXPECT_EQ(events.size(), 1u) << "the first check completes, and only it";
}

TEST_F(Varelon, AnotherClientsObjectLooksExactlyLikeOneThatDoesNotExist)
{
    auto check = NewCheck();
    // A connection under another name is another client to the bus, though it comes from the same
    // process.
    QDBusConnection stranger = bus->Connect(QStringLiteral("stranger"));
    ASSERT_TRUE(stranger.isConnected());
    const QString server = check->Server();
    // The server holds a single object in this test, so this number belongs to none. It has the
    // normal prefix, so only its absence sets it apart from a foreign path.
    const QString none = ::Varelon::ObjectPathPrefix + QStringLiteral("999999");
    struct Ask {
        const char* what;
        QString iface, member;
        bool factory; // sent to the factory, with the path as its argument
        QVariantList args;
    };
    const QString introspectable = QStringLiteral("org.freedesktop.DBus.Introspectable");
    const Ask asks[] = {
        { "a getter", ::Varelon::ObjectInterface, QStringLiteral("Major"), false, {} },
        { "a check", ::Varelon::ObjectInterface, QStringLiteral("StartCheck"), false, { Unresolvable } },
        { "a method without its interface", QString(), QStringLiteral("IsActive"), false, {} },
        { "an unknown method", ::Varelon::ObjectInterface, QStringLiteral("Format"), false, {} },
        { "another interface", QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("GetAll"), false,
            { ::Varelon::ObjectInterface } },
        { "introspection", introspectable, QStringLiteral("Introspect"), false, {} },
        { "release", ::Varelon::FactoryInterface, QStringLiteral("Release"), true, {} },
    };
    // The reply with the asked path taken out of its text.
    const auto answer = [&](const Ask& a, const QString& path) {
        // Release names the object in an argument of type object path and goes to the factory; the
        // other questions are addressed to the object's path itself.
        QDBusMessage m
            = QDBusMessage::createMethodCall(server, a.factory ? ::Varelon::FactoryPath : path, a.iface, a.member);
        m.setArguments(a.factory ? QVariantList { QVariant::fromValue(QDBusObjectPath(path)) } : a.args);
        const QDBusMessage reply = stranger.call(m);
        // Type, error name, error text and arguments are joined into one string, as in
        // 3|org.freedesktop.DBus.Error.UnknownObject|..., and the path is replaced by PATH. Two
        // replies that differ in nothing but the path then compare equal.
        QStringList parts { QString::number(reply.type()), reply.errorName(), reply.errorMessage() };
        for (const QVariant& v : reply.arguments())
            parts << v.toString();
        return parts.join(QLatin1Char('|')).replace(path, QStringLiteral("PATH"));
    };
    for (const Ask& a : asks) {
        const QString foreign = answer(a, check->ObjectPath());
        // Equality alone would also hold if both questions failed for some unrelated reason, such
        // as a time-out. The next check therefore pins the error, and the last one makes sure that
        // the text does not betray the object's interface.
        EXPECT_EQ(foreign, answer(a, none)) << a.what;
        EXPECT_TRUE(foreign.contains(QStringLiteral("org.freedesktop.DBus.Error.UnknownObject"))) << a.what;
        EXPECT_FALSE(foreign.contains(::Varelon::ObjectInterface)) << a.what;
    }
    // StartCheck and Release were among the questions. Had the first been obeyed, the object could
    // be active now; had the second, this call would find no object.
    EXPECT_FALSE(check->IsActive()) << "the object is untouched and still its owner's";
    EXPECT_EQ(check->Major(), 0);
}

TEST_F(Varelon, MalformedCallsGetErrorsAndTheServerGoesOn)
{
    auto check = NewCheck();
    const QString server = check->Server(), path = check->ObjectPath();
    // One wrong call and the error it must get; error holds only the last part of the name, after
    // org.freedesktop.DBus.Error.
    struct Bad {
        const char* what;
        QString path, iface, member;
        QVariantList args;
        const char* error;
    };
    const QString factory = ::Varelon::FactoryPath, object = ::Varelon::ObjectInterface;
    const QString other = QStringLiteral("org.orvane.Other");
    // Wrong arguments count as an unknown method, both by number and by type: a text where Release
    // wants an object path is refused that way, while a well-typed path without an object gives
    // UnknownObject. A known method on a foreign interface gives UnknownInterface.
    const Bad bad[] = {
        { "arguments to a getter", path, object, QStringLiteral("Major"), { 1 }, "UnknownMethod" },
        { "a number for the URL", path, object, QStringLiteral("StartCheck"), { 5 }, "UnknownMethod" },
        { "too few numbers", path, object, QStringLiteral("IsUpgradeAvailable"), { 1, 2 }, "UnknownMethod" },
        { "an unknown member", path, object, QStringLiteral("Format"), {}, "UnknownMethod" },
        { "an unknown interface", path, other, QStringLiteral("Major"), {}, "UnknownInterface" },
        { "an object that does not exist", ::Varelon::ObjectPathPrefix + QStringLiteral("999999"), object,
            QStringLiteral("Major"), {}, "UnknownObject" },
        { "arguments to the factory", factory, ::Varelon::FactoryInterface, QStringLiteral("CreateUpdateCheck"),
            { QStringLiteral("x") }, "UnknownMethod" },
        { "an unknown factory method", factory, ::Varelon::FactoryInterface, QStringLiteral("Format"), {},
            "UnknownMethod" },
        { "the factory on another interface", factory, other, QStringLiteral("CreateUpdateCheck"), {},
            "UnknownInterface" },
        { "the factory on the object's interface", factory, object, QStringLiteral("Major"), {}, "UnknownInterface" },
        { "an unknown introspection method", factory, QStringLiteral("org.freedesktop.DBus.Introspectable"),
            QStringLiteral("Format"), {}, "UnknownMethod" },
        { "a text to release", factory, ::Varelon::FactoryInterface, QStringLiteral("Release"), { path },
            "UnknownMethod" },
        { "an unknown object to release", factory, ::Varelon::FactoryInterface, QStringLiteral("Release"),
            { QVariant::fromValue(QDBusObjectPath(QStringLiteral("/x"))) }, "UnknownObject" },
    };
    for (const Bad& b : bad) {
        // Each call is answered before the next one goes out, so a case that upset the server
        // would show in the cases after it.
        const QDBusMessage reply = Call(server, b.path, b.member, b.args, b.iface);
        EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage) << b.what;
        EXPECT_EQ(reply.errorName(), QStringLiteral("org.freedesktop.DBus.Error.") + QLatin1String(b.error)) << b.what;
    }
    EXPECT_EQ(check->Major(), 0) << "the server is still there, and the object too";
    EXPECT_EQ(check->Server(), server);

    // Introspection tells each path's interface, from the definition.
    for (const auto& [at, wanted] : { std::pair { ::Varelon::FactoryPath, ::Varelon::FactoryInterface },
             std::pair { path, ::Varelon::ObjectInterface } }) {
        // The path decides which interface is described: the factory's path must show the factory
        // interface, and the path of a held object the object interface.
        const QDBusMessage reply
            = Call(server, at, QStringLiteral("Introspect"), {}, QStringLiteral("org.freedesktop.DBus.Introspectable"));
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << at.toStdString();
        EXPECT_TRUE(
            reply.arguments().value(0).toString().contains(QStringLiteral("<interface name=\"%1\"").arg(wanted)))
            << at.toStdString();
    }
}

// The reply of a call sent without blocking, with the event loop running meanwhile.
QDBusMessage Await(const QDBusPendingCall& call)
{
    // A blocking call would stop this thread, and a server running in the same thread could then
    // never answer it. The nested loop lets that server work until the reply is there; a reply
    // that has already come skips the loop.
    QDBusPendingCallWatcher watcher(call);
    if (!watcher.isFinished()) {
        QEventLoop loop;
        QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return watcher.reply();
}

// Addresses the service by its well-known name, so the bus starts a server when nobody owns that
// name yet.
QDBusMessage FactoryCall(const QString& member, const QVariantList& args = {})
{
    QDBusMessage m = QDBusMessage::createMethodCall(
        ::Varelon::ServiceName, ::Varelon::FactoryPath, ::Varelon::FactoryInterface, member);
    m.setArguments(args);
    return m;
}

// Gives the path of the object the factory made, or an empty string when the reply is an error, so
// callers only test for empty.
QString Made(const QDBusMessage& reply)
{
    return reply.type() == QDBusMessage::ReplyMessage ? reply.arguments().value(0).value<QDBusObjectPath>().path()
                                                      : QString();
}

TEST_F(Varelon, ReleasedObjectsAreAllReapedHoweverSoonTheirThreadsEnd)
{
    // The server in this process, where its released objects can be counted.
    QDBusConnection serverBus = bus->Connect(QStringLiteral("server"));
    {
        // The inner block destroys the server before its connection is taken out of the registry
        // below. Start has to succeed before the first factory call, or the bus would activate the
        // real server instead.
        VarelonServer server(serverBus);
        QString why;
        ASSERT_TRUE(server.Start(why)) << why.toStdString();
        const QString held = Made(Await(client->asyncCall(FactoryCall(QStringLiteral("CreateUpdateCheck")))));
        ASSERT_FALSE(held.isEmpty()) << "keeps the server from ending";
        // Every round makes one object and releases it at once. So many rounds give threads the
        // chance to end both before and after the server has noted the release.
        for (int i = 0; i < 300; ++i) {
            const QString path = Made(Await(client->asyncCall(FactoryCall(QStringLiteral("CreateUpdateCheck")))));
            ASSERT_FALSE(path.isEmpty());
            const QDBusMessage released = Await(client->asyncCall(
                FactoryCall(QStringLiteral("Release"), { QVariant::fromValue(QDBusObjectPath(path)) })));
            ASSERT_EQ(released.type(), QDBusMessage::ReplyMessage) << released.errorMessage().toStdString();
        }
        // The reply to Release does not mean that the thread has ended, so the count may lag
        // behind. WaitFor gives it ten seconds to fall to zero; an object that was missed would
        // keep it above.
        EXPECT_TRUE(WaitFor([&] { return server.Finishing() == 0; }, 10000))
            << server.Finishing() << " released objects are kept for ever";
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("server"));
}

TEST_F(Varelon, OneProcessGetsItsShareOfObjectsHoweverManyConnectionsItOpens)
{
    auto held = NewCheck(); // this process's first object
    std::vector<QDBusConnection> buses;
    // The names must differ, as connecting twice under one name would give the same connection
    // back.
    for (int i = 0; i < 8; ++i)
        buses.push_back(bus->Connect(QStringLiteral("greedy%1").arg(i)));
    std::size_t made = 0;
    QString refusal;
    for (QDBusConnection& b : buses) {
        // Eight connections of up to 40 objects allow 320 tries, which has to be more than the
        // share. The break leaves only the inner loop, so after the first refusal each further
        // connection still tries, and anything it got would be counted in made.
        for (int n = 0; n < 40; ++n) {
            const QDBusMessage reply = b.call(FactoryCall(QStringLiteral("CreateUpdateCheck")));
            if (reply.type() != QDBusMessage::ReplyMessage) {
                refusal = reply.errorName() + QLatin1Char(' ') + reply.errorMessage();
                break;
            }
            ++made;
        }
    }
    // The object in held was made over the client connection and counts towards the share too,
    // hence the one added.
    EXPECT_EQ(made + 1, ::VarelonServer::MaxObjectsPerClient) << "over eight connections";
    EXPECT_EQ(refusal, QStringLiteral("org.freedesktop.DBus.Error.LimitsExceeded Too many objects"));
    EXPECT_EQ(held->Major(), 0);

    // The share belongs to a process, so a client with another PID must still get an object while
    // this one is refused. It prints its line only after its check has started, so output means it
    // was let in.
    QProcess other;
    other.start(QStringLiteral(KILLED_CLIENT), { bus->Address(), Unresolvable });
    EXPECT_TRUE(other.waitForReadyRead(20000)) << "another process is refused";
    other.kill(); // by its PID
    other.waitForFinished(5000);
    // The handles are dropped before the names, as in TearDown.
    buses.clear();
    for (int i = 0; i < 8; ++i)
        QDBusConnection::disconnectFromBus(QStringLiteral("greedy%1").arg(i));
}

TEST_F(Varelon, TheServerTakesNoMoreObjectsThanItsDescriptorsAllow)
{
    // Far fewer descriptors than objects the server holds at most: each object's thread needs one.
    client.reset();
    // SetUp has already connected to a bus without a limit. The name has to be free before the new
    // bus is connected, or Connect would return the old connection.
    QDBusConnection::disconnectFromBus(QStringLiteral("client"));
    // The limit of 100 open files is set on the bus and inherited by the server it activates.
    bus = std::make_unique<PrivateBus>(PrivateBus::WithoutProxy(), QString(), 100);
    ASSERT_TRUE(bus->Running()) << bus->Error().toStdString();
    client = std::make_unique<QDBusConnection>(bus->Connect(QStringLiteral("client")));
    std::vector<QDBusConnection> buses;
    for (int i = 0; i < 8; ++i)
        buses.push_back(bus->Connect(QStringLiteral("greedy%1").arg(i)));
    for (QDBusConnection& b : buses) {
        QString refusal;
        // Each connection asks until it is refused, at most 40 times. Every one of them must see a
        // proper refusal, with the same text as when a client's share is used up, and not a lost
        // server.
        for (int n = 0; n < 40 && refusal.isEmpty(); ++n) {
            const QDBusMessage reply = b.call(FactoryCall(QStringLiteral("CreateUpdateCheck")));
            if (reply.type() != QDBusMessage::ReplyMessage)
                refusal = reply.errorName() + QLatin1Char(' ') + reply.errorMessage();
        }
        EXPECT_EQ(refusal, QStringLiteral("org.freedesktop.DBus.Error.LimitsExceeded Too many objects"));
    }
    EXPECT_TRUE(ServerRunning()) << "the server is still there";
    buses.clear();
    for (int i = 0; i < 8; ++i)
        QDBusConnection::disconnectFromBus(QStringLiteral("greedy%1").arg(i));
}

TEST_F(Varelon, StartCheckRefusesAnAddressLongerThanAnyVersionCheckNeeds)
{
    auto check = NewCheck();
    std::vector<Event> events;
    check->UpdateCheckComplete = [&](std::int32_t n, const QString& d) { events.push_back({ n, d }); };
    const QString host = QStringLiteral("http://%1.invalid/").arg(QString(64, QLatin1Char('a')));
    // Fills up to exactly MaxUrlLength: the host part has 7 + 64 + 9 = 80 characters, so
    // MaxUrlLength - 80 times x follow.
    const QString longest = host + QString(::VarelonServer::MaxUrlLength - host.size(), QLatin1Char('x'));
    EXPECT_NO_THROW(check->StartCheck(longest));
    ASSERT_TRUE(WaitFor([&] { return !events.empty(); }, 20000));
    // Number 6 shows that the longest address was accepted and passed on to the download, and not
    // cut or refused on the way.
    EXPECT_EQ(events[0].number, 6) << "curl could not resolve the host";
    // One character more is too long. The call is sent raw because the name of the bus error is
    // what is checked here, which the proxy would turn into an exception.
    const QDBusMessage refused
        = Call(check->Server(), check->ObjectPath(), QStringLiteral("StartCheck"), { longest + QLatin1Char('x') });
    EXPECT_EQ(refused.errorName(), QStringLiteral("org.freedesktop.DBus.Error.LimitsExceeded"));
    EXPECT_EQ(refused.errorMessage(), QStringLiteral("The address is too long"));
    EXPECT_FALSE(check->IsActive());
}

TEST_F(Varelon, AClientKilledDuringACheckLeavesNoObjectAndTheServerEnds)
{
    QProcess killed;
    killed.start(QStringLiteral(KILLED_CLIENT), { bus->Address(), Unresolvable });
    // The client prints after StartCheck has returned, so from its first output on it owns an
    // object with a check under way.
    ASSERT_TRUE(killed.waitForReadyRead(20000)) << "the client made no object";
    // The line holds the server's name and the object's path with a space between; two parts mean
    // that both were printed.
    const QStringList made = QString::fromUtf8(killed.readAllStandardOutput()).trimmed().split(QLatin1Char(' '));
    ASSERT_EQ(made.size(), 2);
    killed.kill(); // by its PID
    killed.waitForFinished(5000);
    // A killed process sends no Release. The server can only end here if it drops the object
    // because its client has left the bus.
    EXPECT_TRUE(WaitFor([&] { return !ServerRunning(); }, 10000)) << "no object is left to hold it";
}

// Adds a web server in the test process. As a member it is built before SetUp and destroyed after
// TearDown, so it is there for as long as the bus runs.
class VarelonOverHttp : public Varelon {
protected:
    testing_http::TestHttpServer web;
};

TEST_F(VarelonOverHttp, AVersionFileIsReadAfterStartCheckHasReturnedAndASecondCheckOverwritesIt)
{
    const QString first = web.Url(QStringLiteral("/v1")), second = web.Url(QStringLiteral("/v2"));
    web.Fixed("/v1", VersionFile(first, 1, 0, 12, "<p>Version 1.0.12</p>\r\n<p>Fixes.</p>\r\n"));
    web.Fixed("/v2", VersionFile(second, 2, 3, 4, "<p>Version 2.3.4</p>"));
    auto check = NewCheck();
    // What the handler sees when it asks the object during the event: results must be readable at
    // that moment, not only after the handler has returned.
    struct Seen {
        Event event;
        bool active;
        std::int32_t major, minor, build;
        QString update, history;
        bool same, newerBuild, olderBuild;
    };
    std::vector<Seen> seen;
    check->UpdateCheckComplete = [&](std::int32_t n, const QString& d) {
        seen.push_back({ { n, d }, check->IsActive(), check->Major(), check->Minor(), check->Build(),
            check->UpdateURL(), check->VersionHistory(), check->IsUpgradeAvailable(1, 0, 12),
            check->IsUpgradeAvailable(1, 1, 12), check->IsUpgradeAvailable(1, 0, 2) });
    };
    check->StartCheck(first);
    // Taken right after StartCheck came back. The request must not have been received earlier,
    // which shows that the call does not wait for the download.
    const auto returned = std::chrono::steady_clock::now();
    ASSERT_TRUE(WaitFor([&] { return !seen.empty(); }, 20000));
    const auto requests = web.RequestsFor("/v1");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_GE(requests[0].received, returned) << "the download starts after StartCheck has returned";
    EXPECT_EQ(requests[0].Header("User-Agent"), "varelon");
    EXPECT_EQ(requests[0].Header("Pragma"), "no-cache");
    const Seen& a = seen[0];
    EXPECT_EQ(a.event.number, 0);
    EXPECT_EQ(a.event.description, QString());
    EXPECT_FALSE(a.active);
    EXPECT_EQ(a.major, 1);
    EXPECT_EQ(a.minor, 0);
    EXPECT_EQ(a.build, 12);
    EXPECT_EQ(a.update, QStringLiteral("http://orvane.example/glyphary/download"));
    EXPECT_EQ(a.history, QStringLiteral("<p>Version 1.0.12</p>\r\n<p>Fixes.</p>\r\n"));
    // The file holds 1.0.12. Asked with the same numbers the answer is false; 1.1.12 and 1.0.2
    // both give true, so a version on either side of it counts as different.
    EXPECT_FALSE(a.same);
    EXPECT_TRUE(a.newerBuild);
    EXPECT_TRUE(a.olderBuild);

    // The same object checks again. All its values must come from the second file, with no part of
    // the first history left in front of or behind the new one.
    check->StartCheck(second);
    ASSERT_TRUE(WaitFor([&] { return seen.size() == 2; }, 20000));
    Pump(200);
    ASSERT_EQ(seen.size(), 2u) << "one event per check";
    EXPECT_EQ(seen[1].major, 2);
    EXPECT_EQ(seen[1].minor, 3);
    EXPECT_EQ(seen[1].build, 4);
    EXPECT_EQ(seen[1].history, QStringLiteral("<p>Version 2.3.4</p>"));
}

TEST_F(VarelonOverHttp, AFileForAnotherAddressOrAnErrorPageIsNotAVersionFile)
{
    const QString mine = web.Url(QStringLiteral("/mine"));
    web.Fixed("/mine", VersionFile(web.Url(QStringLiteral("/other")), 1, 0, 12, "<p>h</p>"));
    // The first address delivers a well-formed file that names /other as its own address; the
    // second was never set up on the web server. Both have to end in the same error.
    for (const QString& url : { mine, web.Url(QStringLiteral("/missing")) }) {
        auto check = NewCheck();
        std::vector<Event> events;
        check->UpdateCheckComplete = [&](std::int32_t n, const QString& d) { events.push_back({ n, d }); };
        check->StartCheck(url);
        ASSERT_TRUE(WaitFor([&] { return !events.empty(); }, 20000)) << url.toStdString();
        EXPECT_EQ(events[0].number, -2147219000) << url.toStdString();
        EXPECT_EQ(events[0].description, QStringLiteral("The revision history file is not in the expected format."));
    }
}

TEST_F(VarelonOverHttp, ReleasedBeforeItsTickTheCheckMakesNoRequestAndNoEvent)
{
    web.Fixed("/v", VersionFile(web.Url(QStringLiteral("/v")), 1, 0, 12, "<p>h</p>"));
    auto check = NewCheck();
    auto keep = NewCheck(); // keeps the server, so that only the released object goes
    // Listens on the bus itself. The proxy is destroyed below and its handler with it, so an event
    // sent after the release would go unseen otherwise.
    EventCounter events(*client, check->Server(), check->ObjectPath());
    QElapsedTimer window;
    window.start();
    check->StartCheck(web.Url(QStringLiteral("/v")));
    check.reset();
    // The test only means something if the release beat the tick. The limit of 8 ms leaves a
    // margin below the 10 ms; a slower run proves nothing and is skipped, not failed.
    if (window.elapsed() >= 8)
        GTEST_SKIP() << "this machine took " << window.elapsed()
                     << " ms to release; the 10 ms tick may have come first";
    // Many times the length of the tick, so a download that was still going to start would have
    // shown up as a request by now.
    Pump(500);
    EXPECT_TRUE(web.Requests().empty());
    EXPECT_EQ(events.count, 0);
    EXPECT_EQ(keep->Major(), 0);
}

TEST_F(VarelonOverHttp, CallsWaitingForABusyObjectAreBoundedAndTheRestRefusedAtOnce)
{
    web.NeverAnswer("/silent");
    std::vector<std::unique_ptr<::Varelon::UpdateCheckClient>> checks;
    for (int i = 0; i < 3; ++i)
        checks.push_back(NewCheck());
    // Two objects blocked in a download that never ends; the third idle.
    for (int i = 0; i < 2; ++i)
        checks[i]->StartCheck(web.Url(QStringLiteral("/silent")));
    // Both requests must have arrived first. Before its download starts an object still answers
    // IsActive; while it is blocked in one, even that call has to wait.
    ASSERT_TRUE(WaitFor([&] { return web.RequestsFor("/silent").size() == 2; }, 10000));
    // Sends n calls at once and returns them unfinished. The replies are collected by the event
    // loop while WaitFor runs.
    const auto flood = [&](const ::Varelon::UpdateCheckClient& c, int n) {
        std::vector<QDBusPendingCall> calls;
        for (int i = 0; i < n; ++i)
            calls.push_back(client->asyncCall(QDBusMessage::createMethodCall(
                c.Server(), c.ObjectPath(), ::Varelon::ObjectInterface, QStringLiteral("IsActive"))));
        return calls;
    };
    // Counts only calls that have already been answered with LimitsExceeded. Accepted calls are
    // still waiting behind the download and are not finished.
    const auto refused = [](const std::vector<QDBusPendingCall>& calls) {
        int n = 0;
        for (const QDBusPendingCall& call : calls)
            n += call.isFinished() && call.error().type() == QDBusError::LimitsExceeded;
        return n;
    };
    const int perObject = ::VarelonServer::MaxCallsPerObject;
    const std::vector<QDBusPendingCall> first = flood(*checks[0], perObject + 10);
    EXPECT_TRUE(WaitFor([&] { return refused(first) == 10; }, 10000)) << refused(first) << " refused at once";
    const std::vector<QDBusPendingCall> second = flood(*checks[1], perObject + 10);
    // What is left of the client's share after the first object's queue is full. With limits of 16
    // per object and 24 per client, for instance, room is 8: of 26 calls to the second object 8
    // wait and 26 - 8 = 18 are refused.
    const int room = ::VarelonServer::MaxCallsPerClient - perObject;
    EXPECT_TRUE(WaitFor([&] { return refused(second) == perObject + 10 - std::min(room, perObject); }, 10000))
        << refused(second) << " refused at once";
    // Only then have the two queues used up the whole share, so that a single call to the idle
    // third object must be refused as well. With more room that call would rightly be let through.
    if (room <= perObject) {
        const std::vector<QDBusPendingCall> third = flood(*checks[2], 1);
        EXPECT_TRUE(WaitFor([&] { return refused(third) == 1; }, 10000)) << "over the client's share";
    }
}

TEST_F(VarelonOverHttp, CallsWaitingWhenTheirObjectIsReleasedAreAnsweredAsForAnObjectThatIsGone)
{
    web.NeverAnswer("/silent");
    const std::unique_ptr<::Varelon::UpdateCheckClient> other = NewCheck(); // the server stays
    std::unique_ptr<::Varelon::UpdateCheckClient> check = NewCheck();
    check->StartCheck(web.Url(QStringLiteral("/silent")));
    ASSERT_TRUE(WaitFor([&] { return web.RequestsFor("/silent").size() == 1; }, 10000));
    // Queued behind the download, which the release stops.
    QDBusMessage major = QDBusMessage::createMethodCall(
        check->Server(), check->ObjectPath(), ::Varelon::ObjectInterface, QStringLiteral("Major"));
    // The time-out of 60 seconds is far longer than the ten the test waits, so a call that merely
    // timed out cannot pass for one that was answered.
    const QDBusPendingCall waiting = client->asyncCall(major, 60000);
    check.reset();
    EXPECT_TRUE(WaitFor([&] { return waiting.isFinished(); }, 10000)) << "no answer: the caller waits its time-out";
    // The same error as for a path that never existed: the waiting call must not get a busy error
    // or a value from the stopped check.
    EXPECT_EQ(waiting.error().type(), QDBusError::UnknownObject) << waiting.error().message().toStdString();
}

TEST_F(VarelonOverHttp, AHistoryReachesTheClientWholeOrTheFileIsRefused)
{
    // Where a NUL is part of the data the length is given, as the literal would otherwise end at
    // it: 3 + 6 + 1 + 5 + 4 = 19 bytes for the first history.
    const struct {
        const char* name;
        QByteArray update, history;
        bool valid;
    } cases[] = {
        { "a NUL in the history", "http://orvane.example/d", QByteArray("<p>before\0after</p>", 19), false },
        { "a NUL in the update address", QByteArray("http://orvane.example/\0d", 24), "<p>h</p>", false },
        { "a NUL at the end", "http://orvane.example/d", QByteArray("<p>h</p>\0", 9), false },
        { "characters D-Bus carries", "http://orvane.example/\xC3\xA9",
            "<p>\xEF\xBF\xBE \xEF\xBF\xBF \xF4\x8F\xBF\xBF \xF0\x9F\x98\x80 \x7F</p>", true },
    };
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets a path of its own, /v0 to /v3, and a new object, so nothing from an
        // earlier case can show up in a later one.
        const QByteArray path = "/v" + QByteArray::number(i++);
        const QString url = web.Url(QString::fromLatin1(path));
        web.Fixed(path,
            "file=" + url.toUtf8() + "\r\nmajor=1\r\nminor=0\r\nbuild=3\r\nupdate=" + c.update + "\r\n" + c.history);
        auto check = NewCheck();
        std::vector<Event> events;
        check->UpdateCheckComplete = [&](std::int32_t n, const QString& d) { events.push_back({ n, d }); };
        check->StartCheck(url);
        ASSERT_TRUE(WaitFor([&] { return !events.empty(); }, 20000));
        // A valid file must arrive unchanged after the way from UTF-8 through the bus to a
        // QString. A refused one must not be cut at the NUL and kept in part, so every value is
        // still that of a fresh object.
        if (c.valid) {
            EXPECT_EQ(events[0].number, 0);
            EXPECT_EQ(check->VersionHistory(), QString::fromUtf8(c.history));
            EXPECT_EQ(check->UpdateURL(), QString::fromUtf8(c.update));
        } else {
            EXPECT_EQ(events[0].number, ::Varelon::uceInvalidFile);
            EXPECT_EQ(
                events[0].description, QStringLiteral("The revision history file is not in the expected format."));
            EXPECT_EQ(check->VersionHistory(), QString()) << "nothing of it is kept";
            EXPECT_EQ(check->UpdateURL(), QString());
            EXPECT_EQ(check->Major(), 0);
        }
    }
}

TEST_F(Varelon, TheServerFetchesThroughTheProxyOfItsEnvironment)
{
    // Plays the proxy. The address asked for belongs to another host, so an answer can only come
    // if the server really goes through the proxy.
    testing_http::TestHttpServer proxy;
    const QString address = QStringLiteral("http://orvane.example/glyphary/version/versioncheck.asp");
    proxy.Fixed("/glyphary/version/versioncheck.asp", VersionFile(address, 1, 0, 2, "<p>1.0.2</p>"));
    client.reset();
    QDBusConnection::disconnectFromBus(QStringLiteral("client"));
    // The environment starts without any proxy setting and gets just this one. It has to be handed
    // to a new bus, because the server inherits it from the bus at activation.
    QProcessEnvironment env = PrivateBus::WithoutProxy();
    env.insert(QStringLiteral("http_proxy"), proxy.Url(QString()));
    bus = std::make_unique<PrivateBus>(env);
    ASSERT_TRUE(bus->Running());
    client = std::make_unique<QDBusConnection>(bus->Connect(QStringLiteral("client")));
    auto check = NewCheck();
    std::vector<Event> events;
    check->UpdateCheckComplete = [&](std::int32_t n, const QString& d) { events.push_back({ n, d }); };
    check->StartCheck(address);
    ASSERT_TRUE(WaitFor([&] { return !events.empty(); }, 20000));
    EXPECT_EQ(events[0].number, 0) << events[0].description.toStdString();
    ASSERT_EQ(proxy.Requests().size(), 1u);
    // A proxy is asked for the full address, while a web server reached directly would get only
    // the path. The target therefore tells the two ways apart.
    EXPECT_EQ(proxy.Requests()[0].target, address.toUtf8()) << "the whole address went to the proxy";
    // The file says 1.0.2, the same as the numbers asked with, so its content did arrive and there
    // is no upgrade.
    EXPECT_FALSE(check->IsUpgradeAvailable(1, 0, 2));
}

TEST_F(Varelon, TheProxyHearsWhenTheServerGoes)
{
    auto check = NewCheck();
    bool lost = false;
    check->ServerLost = [&] { lost = true; };
    const quint32 pid = bus->OwnerPid(::Varelon::ServiceName);
    ASSERT_NE(pid, 0u);
    // SIGKILL leaves the server no chance to say goodbye, so the proxy can only learn of it from
    // the bus.
    ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGKILL), 0);
    EXPECT_TRUE(WaitFor([&] { return lost; }, 10000));
    // After the loss a call has to raise 462 with the service name as its source, and not answer
    // with old values.
    EXPECT_TRUE(RaisesWith([&] { check->Major(); }, 462, ::Varelon::ServiceName));
}

// Gone, or a zombie nobody has reaped yet (the bus that started it was its parent).
bool ProcessEnded(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    // The line reads like 4711 (varelon) Z 1 ..., with the state after the program name. That name
    // may itself contain a bracket, so the last one is searched, and close + 2 steps over it and
    // the space. An empty read, when the process vanished after the open, gives -1 and counts as
    // ended.
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close < 0 || line.mid(close + 2, 1) == "Z";
}

TEST_F(Varelon, TheServerEndsWhenItsBusGoesThoughObjectsAreStillHeld)
{
    auto check = NewCheck();
    const auto pid = static_cast<pid_t>(bus->OwnerPid(::Varelon::ServiceName));
    ASSERT_NE(pid, 0);
    // Ends the server however the test is left. A failed ASSERT returns at once, possibly while
    // the process is stopped, and a stopped process would stay for ever; SIGKILL works on it all
    // the same.
    struct End {
        pid_t pid;
        ~End()
        {
            if (!ProcessEnded(pid))
                ::kill(pid, SIGKILL);
        }
    } end { pid };
    // Calls that reach it while it is stopped are answered after it resumes, the bus still there.
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    // The server is stopped, so this must not block: asyncCall queues the request and the reply
    // can come only after SIGCONT.
    QDBusConnection stranger = bus->Connect(QStringLiteral("stranger"));
    stranger.asyncCall(QDBusMessage::createMethodCall(::Varelon::ServiceName, ::Varelon::FactoryPath,
        ::Varelon::FactoryInterface, QStringLiteral("CreateUpdateCheck")));
    Pump(300);
    ASSERT_EQ(::kill(pid, SIGCONT), 0);
    Pump(300);
    // Ends the daemon while check still holds its object, so the usual reason for the server to
    // end, that no object is held, does not apply. TearDown finds an empty pointer afterwards,
    // which is harmless.
    bus.reset();
    EXPECT_TRUE(WaitFor([&] { return ProcessEnded(pid); }, 10000)) << "no client can reach it any more";
    check.reset();
}

} // namespace
