// Help, Check For Upgrade against the real varelon, started by a private session bus whose servers
// reach the version file through a proxy of the test's own on 127.0.0.1.
#include "AsyncUpdateCheck.h"
#include "MainWindowFixture.h"
#include "PrivateBus.h"
#include "TestHttpServer.h"
#include "UpdateCheckClient.h"
#include "frmLog.h"
#include "frmOptions.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <map>
#include <utility>

namespace {

using testing_support::Pump;
using testing_support::WaitFor;

// Used twice: as the address the program is expected to request, and as the first line of a good
// version file. A file naming another address is refused.
const QString Address = QStringLiteral("http://orvane.example/glyphary/version/versioncheck.asp");
const QByteArray Path = "/glyphary/version/versioncheck.asp";

// Builds a version file: five lines ending in CR LF, then the history as it is. The version needs
// three parts separated by dots, as they are indexed without a check: "1.0.3" gives major=1,
// minor=0, build=3.
QByteArray VersionFile(const QString& address, const char* version, const QByteArray& history)
{
    const QList<QByteArray> n = QByteArray(version).split('.');
    return "file=" + address.toUtf8() + "\r\nmajor=" + n[0] + "\r\nminor=" + n[1] + "\r\nbuild=" + n[2]
        + "\r\nupdate=http://orvane.example/glyphary/download\r\n" + history;
}

// A stand-in for varelon on the private bus, answering each method as told: with a value, with an
// error, or never (it holds the name and stays silent, as a stopped server does). After answering
// StartCheck it raises UpdateCheckComplete with the number it is given.
class FakeVarelon final : public QDBusVirtualObject {
public:
    // Never and Later both leave the caller without a reply, but Later keeps the message so that
    // AnswerHeld can reply to it afterwards.
    enum class Answer { Value, Error, Never, Later, WrongType };
    // The object is registered before the name, so that whoever sees the name appear also finds
    // the object. SubPath brings calls to paths below the factory here too. If either step fails,
    // registered is false and the tests stop there.
    explicit FakeVarelon(const PrivateBus& bus)
        : m_bus(bus.Connect(QStringLiteral("fake-varelon")))
    {
        registered = m_bus.registerVirtualObject(Varelon::FactoryPath, this, QDBusConnection::SubPath)
            && m_bus.registerService(Varelon::ServiceName);
    }
    // The connection's name is fixed, so it must be given up here for the next instance to connect
    // afresh under it.
    ~FakeVarelon() override
    {
        m_bus.unregisterService(Varelon::ServiceName);
        m_bus.unregisterObject(Varelon::FactoryPath, QDBusConnection::UnregisterTree);
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-varelon"));
    }
    QString introspect(const QString&) const override { return {}; }
    // Returning true tells Qt that the message was dealt with. Without a reply sent, the caller
    // then waits until its own deadline, which is how silence is played; false would have Qt send
    // an error reply instead.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        const QString member = message.member();
        // Noted before the answer is chosen, so that unanswered and refused calls are counted as
        // well.
        calls.push_back(member);
        // A method without an entry is answered properly, so a test names just the ones that
        // should misbehave.
        const Answer answer = answers.count(member) ? answers.at(member) : Answer::Value;
        if (answer == Answer::Never)
            return true;
        if (answer == Answer::Later) {
            held.push_back(message);
            return true;
        }
        if (answer == Answer::Error) {
            // The error's name carries the number in hexadecimal: 800409C6 read as a signed 32-bit
            // value is -2147219002, the number the tests expect in the message box. The text after
            // the line break is the description shown there.
            connection.send(message.createErrorReply(QStringLiteral("org.orvane.Varelon.Error.E800409C6"),
                Varelon::ErrorSource + QStringLiteral("\nRefused.")));
            return true;
        }
        // Methods not named below, such as StartCheck and Release, get an empty reply. The version
        // given is 1.0.3, which differs from the program's 1.0.2, so a check that succeeds opens
        // the history.
        QDBusMessage reply = message.createReply();
        if (answer == Answer::WrongType)
            reply << QStringLiteral("not what was asked for");
        else if (member == QLatin1String("CreateUpdateCheck"))
            reply << QVariant::fromValue(QDBusObjectPath(Varelon::ObjectPathPrefix + QStringLiteral("1")));
        else if (member == QLatin1String("Major") || member == QLatin1String("Minor"))
            reply << (member == QLatin1String("Major") ? 1 : 0);
        else if (member == QLatin1String("Build"))
            reply << 3;
        else if (member == QLatin1String("UpdateURL") || member == QLatin1String("VersionHistory"))
            reply << QStringLiteral("<p>1.0.3</p>");
        connection.send(reply);
        if (member == QLatin1String("StartCheck")) {
            // Addressed to the caller of StartCheck, on the object it was called on. It goes out
            // after the reply on the same connection, so the caller receives the two in that
            // order.
            QDBusMessage event = QDBusMessage::createTargetedSignal(
                message.service(), message.path(), Varelon::ObjectInterface, QStringLiteral("UpdateCheckComplete"));
            event << eventNumber << QString();
            for (int i = 0; i < events; ++i)
                connection.send(event);
        }
        return true;
    }
    // Answers the calls held back for later, now.
    void AnswerHeld()
    {
        // Cleared first, or the messages would still be marked Later and be held again. The list
        // is also emptied before the loop, so handling a message cannot change the list being
        // walked. Each one is noted in calls a second time.
        answers.clear();
        for (const QDBusMessage& message : std::exchange(held, {}))
            handleMessage(message, m_bus);
    }
    // Counts calls received, not replies sent; a call answered through AnswerHeld counts twice
    // unless calls is cleared in between.
    int Count(const char* member) const
    {
        return static_cast<int>(std::count(calls.begin(), calls.end(), QString::fromLatin1(member)));
    }

    bool registered = false;
    std::map<QString, Answer> answers;
    // The number sent with UpdateCheckComplete; with 0 the program goes on to ask for the version
    // and the history.
    int eventNumber = 0;
    int events = 1; // raised this often
    std::vector<QString> calls;
    std::vector<QDBusMessage> held;

private:
    QDBusConnection m_bus;
};

// What one log window showed, copied before it was closed.
struct ShownLog {
    QString caption, body;
    qint64 at; // ms since the watch began
};

// Gives each test a bus of its own and points the session bus address at it, so that the window
// started later talks to that bus. The test's web server doubles as the proxy through which the
// version file is fetched.
class Upgrade : public MainWindowTest {
protected:
    void SetUp() override
    {
        // The bus comes after the base set-up but before any Start(), since the window must find
        // the new address in the environment.
        MainWindowTest::SetUp();
        StartBus(web.Url(QString()));
    }
    void TearDown() override
    {
        // The base class goes first, so that the main window is taken down while its bus is still
        // running.
        MainWindowTest::TearDown();
        bus.reset();
    }

    // May be called again within a test to replace the bus. The proxy is part of the environment
    // handed to the bus, so it reaches servers started from this bus, not ones already running. A
    // serviceDir that is empty on disk leaves the bus with no server to start.
    void StartBus(const QString& proxy, const QString& serviceDir = {})
    {
        QProcessEnvironment env = PrivateBus::WithoutProxy();
        env.insert(QStringLiteral("http_proxy"), proxy);
        bus = std::make_unique<PrivateBus>(env, serviceDir);
        ASSERT_TRUE(bus->Running()) << bus->Error().toStdString();
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus->Address().toUtf8());
    }

    // Process ID 0 stands for nobody owning the name.
    bool ServerRunning() { return bus->OwnerPid(Varelon::ServiceName) != 0; }

    // Closes every log window as soon as it is shown, noting what it showed.
    void WatchLogs()
    {
        // ShownLog::at is measured on this clock, so a test that compares times with it has to
        // call WatchLogs first.
        clock.start();
        // A timer does the closing because the log window is open inside the check's own event,
        // while the test's code is waiting. The timer belongs to watch and so ends with the
        // fixture.
        auto* poll = new QTimer(&watch);
        QObject::connect(poll, &QTimer::timeout, [this] {
            for (std::int32_t i = 0; i < rt::Forms::Count(); ++i)
                if (auto* log = dynamic_cast<frmLog*>(&rt::Forms::Item(i)); log && log->Window()->isVisible()) {
                    logs.push_back({ log->Caption(), log->webResults->Document().Body().InnerHTML(), clock.elapsed() });
                    // Closing the window changes the list of forms, so the loop is left at once;
                    // another open log window would be met at the next tick, 10 ms later.
                    log->cmdOK->Press();
                    return;
                }
        });
        poll->start(10);
    }

    // Waits until the check is over: no check held, nothing waiting.
    bool CheckOver(frmMain& f, int ms = 20000)
    {
        // Both are needed: a result waiting for other windows to close keeps the timer enabled,
        // and a check under way keeps the object.
        return WaitFor([&] { return !f.m_cUpdateCheck && !f.tmrUpdate.Enabled(); }, ms);
    }

    testing_http::TestHttpServer web;
    std::unique_ptr<PrivateBus> bus;
    QObject watch;
    QElapsedTimer clock;
    std::vector<ShownLog> logs;
};

// The full text of a failure box. Number 7 and procedure P give the message, an empty line,
// "Error=(7) " with the description, and then "Source=frmMain:P" on its own line.
QString FailureBox(std::int32_t number, const QString& description, const char* procedure, const char* message)
{
    return QString::fromUtf8(message) + QStringLiteral("\r\n\r\nError=(") + QString::number(number)
        + QStringLiteral(") ") + description + QStringLiteral("\r\nSource=frmMain:") + QString::fromUtf8(procedure);
}

TEST_F(Upgrade, TheSameVersionIsTheLatestAndAnyOtherOpensTheHistory)
{
    WatchLogs();
    frmMain* f = Start();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->mnuHelpUpgrade->Caption(), QStringLiteral("Check For Upgrade"));
    // The program's own version comes first, then one part changed at a time. The last, 1.0.1, is
    // older and still opens the history: versions are compared for equality, not for order.
    for (const char* published : { "1.0.2", "1.0.3", "1.1.2", "2.0.2", "1.0.1" }) {
        const QByteArray history = "<p>Version " + QByteArray(published) + "</p><p>Notes.</p>";
        web.Fixed(Path, VersionFile(Address, published, history));
        boxes->shown.clear();
        logs.clear();
        f->mnuHelpUpgrade->Action()->trigger();
        ASSERT_TRUE(CheckOver(*f)) << published;
        // Turned into a string because two char pointers would be compared by address, not by
        // text.
        if (std::string(published) == "1.0.2") {
            ASSERT_EQ(boxes->shown.size(), 1u) << published;
            EXPECT_EQ(boxes->shown[0].prompt, QStringLiteral("You have the latest version."));
            EXPECT_EQ(boxes->shown[0].style, 64) << "information, OK";
            EXPECT_EQ(boxes->shown[0].title, QStringLiteral("Orvane Glyphary"));
            EXPECT_TRUE(logs.empty());
        } else {
            EXPECT_TRUE(boxes->shown.empty()) << published;
            ASSERT_EQ(logs.size(), 1u) << published;
            EXPECT_EQ(logs[0].caption, QStringLiteral("Version Upgrade Available"));
            EXPECT_EQ(logs[0].body, QString::fromUtf8(history));
        }
    }
    const auto requests = web.Requests();
    // One request for each published version: no answer was kept from an earlier check and none
    // was asked for twice.
    ASSERT_EQ(requests.size(), 5u);
    EXPECT_EQ(requests[0].target, Address.toUtf8()) << "the fixed address, through the proxy";
}

TEST_F(Upgrade, FilesThatAreNoVersionFileAndNoNetworkEachGiveTheirFailure)
{
    frmMain* f = Start();
    ASSERT_NE(f, nullptr);
    const QString invalid = QStringLiteral("The revision history file is not in the expected format.");
    // Another address on the first line, then an error page of the web server.
    web.Fixed(Path, VersionFile(QStringLiteral("http://orvane.example/other"), "1.0.3", "<p>h</p>"));
    f->mnuHelpUpgrade_Click();
    ASSERT_TRUE(CheckOver(*f));
    // The 404 page has none of the version file's lines, and it gives the same error as a file
    // with the wrong address.
    web.Fixed(Path, "<html><body>Not Found</body></html>", 404);
    f->mnuHelpUpgrade_Click();
    ASSERT_TRUE(CheckOver(*f));
    ASSERT_EQ(boxes->shown.size(), 2u);
    for (const auto& box : boxes->shown) {
        EXPECT_EQ(box.prompt,
            FailureBox(-2147219000, invalid, "m_cUpdateCheck_UpdateCheckComplete", "Failed to check for update."));
        EXPECT_EQ(box.style, 16) << "stop icon";
    }

    // No network: the proxy refuses connections. A later click tries again.
    testing_http::RefusingPort refusing;
    // The proxy is fixed when the bus starts, so changing it takes a new bus, and the window has
    // to be closed and started again to use that one.
    f->Unload();
    modMain::ReleaseMainForm();
    StartBus(QStringLiteral("http://127.0.0.1:%1").arg(refusing.Port()));
    f = Start();
    boxes->shown.clear();
    // The second click gets its own box only if the first failure cleared the check.
    for (int click = 0; click < 2; ++click) {
        f->mnuHelpUpgrade_Click();
        ASSERT_TRUE(CheckOver(*f));
    }
    ASSERT_EQ(boxes->shown.size(), 2u);
    EXPECT_EQ(boxes->shown[0].prompt,
        FailureBox(7,
            QStringLiteral(
                "A error occurred in the inet library, this should be looked up on the returned error code."),
            "m_cUpdateCheck_UpdateCheckComplete", "Failed to check for update."));
}

TEST_F(Upgrade, WithoutVarelonTheErrorBoxComesAtOnceAndALaterClickTriesAgain)
{
    // An empty folder of services: the bus has nothing to start when the program asks for the
    // name.
    QTemporaryDir noServices;
    StartBus(web.Url(QString()), noServices.path());
    frmMain* f = Start();
    ASSERT_NE(f, nullptr);
    for (std::size_t click = 1; click <= 2; ++click) {
        f->mnuHelpUpgrade_Click();
        ASSERT_TRUE(WaitFor([&] { return boxes->shown.size() == click; }, 10000));
        EXPECT_EQ(f->m_cUpdateCheck, nullptr) << "cleared, so that the command can be tried again";
    }
    ASSERT_EQ(boxes->shown.size(), 2u);
    // Only the start and the end are compared, as the bus's own wording may stand between them.
    EXPECT_TRUE(boxes->shown[0].prompt.startsWith(
        QStringLiteral("Critical error while trying to check for upgrade.\r\n\r\nError=(462) The remote server machine "
                       "does not exist or is unavailable")))
        << boxes->shown[0].prompt.toStdString();
    EXPECT_TRUE(boxes->shown[0].prompt.endsWith(QStringLiteral("\r\nSource=frmMain:mnuHelpUpgrade_Click")));
    EXPECT_EQ(boxes->shown[0].style, 16);
    EXPECT_TRUE(web.Requests().empty());
}

TEST_F(Upgrade, ASecondClickWhileCheckingOrWaitingDoesNothingAndTheHistoryWaitsForOtherWindows)
{
    WatchLogs();
    // The stalled response keeps the first check under way for as long as the test needs.
    web.StallAfter(Path, VersionFile(Address, "1.0.3", "<p>1.0.3</p>"), 0);
    frmMain* f = Start();
    ASSERT_NE(f, nullptr);
    f->mnuHelpUpgrade_Click();
    ASSERT_TRUE(WaitFor([&] { return web.Requests().size() == 1; }, 10000));
    // Kept for comparison alone: the same pointer after the second click means that the check was
    // not replaced.
    Varelon::AsyncUpdateCheck* checking = f->m_cUpdateCheck.get();
    f->mnuHelpUpgrade_Click();
    EXPECT_EQ(f->m_cUpdateCheck.get(), checking) << "checking: the command does nothing";
    f->Unload(); // restarted with an answering server, below
    modMain::ReleaseMainForm();
    EXPECT_TRUE(WaitFor([&] { return !ServerRunning(); }, 10000)) << "closing the window mid-check ends the server";

    web.Fixed(Path, VersionFile(Address, "1.0.3", "<p>1.0.3</p>"));
    f = Start();
    ui::Form other(QStringLiteral("frmOther")); // as the options dialog would be, open meanwhile
    // Loading is enough to hold the result back; the window is not shown.
    other.Load();
    f->mnuHelpUpgrade_Click();
    ASSERT_TRUE(WaitFor([&] { return f->tmrUpdate.Enabled(); }, 20000)) << "the result waits";
    // About three times the 100 ms after which the log window would open if nothing held it back.
    Pump(300);
    EXPECT_TRUE(logs.empty()) << "nothing while another window is open";
    f->mnuHelpUpgrade_Click();
    EXPECT_TRUE(f->tmrUpdate.Enabled()) << "waiting: the command does nothing";
    // Read from the clock that also stamps the log windows, so the two times can be subtracted
    // below.
    const qint64 closed = clock.elapsed();
    other.Unload();
    ASSERT_TRUE(CheckOver(*f));
    // Leaves time for a second log window, which would break the count of one.
    Pump(300);
    ASSERT_EQ(logs.size(), 1u) << "opened once";
    EXPECT_EQ(logs[0].body, QStringLiteral("<p>1.0.3</p>"));
    EXPECT_LT(logs[0].at - closed, 1000) << "about 100 ms after the other window closed";
    // The stalled check and the answered one; the two ignored clicks added no request.
    EXPECT_EQ(web.RequestsFor(Path).size(), 2u) << "one request per check";
}

TEST_F(Upgrade, TheServerKilledMidCheckGivesTheErrorBoxAndTheCommandWorksAgain)
{
    web.NeverAnswer(Path);
    frmMain* f = Start();
    ASSERT_NE(f, nullptr);
    f->mnuHelpUpgrade_Click();
    // Once the request has arrived, the server is known to be in the middle of the check, and its
    // process can be looked up.
    ASSERT_TRUE(WaitFor([&] { return web.Requests().size() == 1; }, 10000));
    const quint32 pid = bus->OwnerPid(Varelon::ServiceName);
    ASSERT_NE(pid, 0u);
    // SIGKILL cannot be caught, so the server has no chance to report anything; the program must
    // notice the loss by itself.
    ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGKILL), 0);
    ASSERT_TRUE(CheckOver(*f, 10000));
    ASSERT_EQ(boxes->shown.size(), 1u);
    EXPECT_TRUE(boxes->shown[0].prompt.startsWith(QStringLiteral(
        "Failed to check for update.\r\n\r\nError=(462) The remote server machine does not exist or is unavailable")))
        << boxes->shown[0].prompt.toStdString();

    // The killed process is gone, so this click also shows that the program can have a new server
    // started on the same bus.
    web.Fixed(Path, VersionFile(Address, "1.0.2", "<p>h</p>"));
    f->mnuHelpUpgrade_Click();
    ASSERT_TRUE(CheckOver(*f));
    ASSERT_EQ(boxes->shown.size(), 2u);
    EXPECT_EQ(boxes->shown[1].prompt, QStringLiteral("You have the latest version."));
}

} // namespace

namespace {

// Counts a timer's ticks until the first message box: a window whose thread waits on the bus
// misses them.
struct TicksBeforeBox {
    // The timer runs in the window's thread and ticks every 20 ms, so it stands still whenever
    // that thread is blocked. The boxes are held by reference and must outlive this object.
    explicit TicksBeforeBox(const testing_support::ScriptedMsgBox& boxes)
    {
        QObject::connect(&timer, &QTimer::timeout, [this, &boxes] {
            if (boxes.shown.empty())
                ++ticks;
        });
        timer.start(20);
    }
    QTimer timer;
    int ticks = 0;
};

// Just the beginning of the text, for use with startsWith; the table below also uses it to mark
// the cases in which the server stays silent.
const QString NoReply = QStringLiteral("Error=(462) The remote server machine does not exist or is unavailable: Did "
                                       "not receive a reply");

TEST_F(Upgrade, AServerThatDoesNotAnswerNeverHoldsUpTheWindowAndIsReportedAfterItsDeadline)
{
    using Answer = FakeVarelon::Answer;
    // One way for the server to misbehave, and what must follow. Failures up to StartCheck drop
    // the check; those met while handling the event keep it.
    struct Case {
        const char* what;
        std::map<QString, Answer> answers;
        const char* message;
        const char* procedure;
        // How the line after the empty one begins, not the whole of it.
        QString error;
        bool kept; // the check stays, and the command does nothing for the rest of the run
    };
    // The number in FakeVarelon's error name, 800409C6, as a signed 32-bit value.
    const QString refused = QStringLiteral("Error=(-2147219002) Refused.");
    const Case cases[] = {
        { "the creation unanswered", { { QStringLiteral("CreateUpdateCheck"), Answer::Never } },
            "Critical error while trying to check for upgrade.", "mnuHelpUpgrade_Click", NoReply, false },
        { "StartCheck unanswered", { { QStringLiteral("StartCheck"), Answer::Never } },
            "Critical error while trying to check for upgrade.", "mnuHelpUpgrade_Click", NoReply, false },
        { "StartCheck refused", { { QStringLiteral("StartCheck"), Answer::Error } },
            "Critical error while trying to check for upgrade.", "mnuHelpUpgrade_Click", refused, false },
        { "the history unanswered after the event", { { QStringLiteral("VersionHistory"), Answer::Never } },
            "Critical error while attempting to update the display state.", "m_cUpdateCheck_UpdateCheckComplete",
            NoReply, true },
        { "the published build refused after the event", { { QStringLiteral("Build"), Answer::Error } },
            "Critical error while attempting to update the display state.", "m_cUpdateCheck_UpdateCheckComplete",
            refused, true },
        { "a text for the published major", { { QStringLiteral("Major"), Answer::WrongType } },
            "Critical error while attempting to update the display state.", "m_cUpdateCheck_UpdateCheckComplete",
            QStringLiteral("Error=(440) Automation error"), true },
    };
    WatchLogs();
    for (const Case& c : cases) {
        QTemporaryDir noServices;
        // A new bus for each case, without services, so that the fake is the only one who can own
        // the name and the real server cannot be started in its place.
        StartBus(web.Url(QString()), noServices.path());
        auto fake = std::make_unique<FakeVarelon>(*bus);
        ASSERT_TRUE(fake->registered);
        fake->answers = c.answers;
        boxes->shown.clear();
        frmMain* f = Start();
        ASSERT_NE(f, nullptr);
        // Set on the form after Start() and before the click that uses it; half a second keeps the
        // silent cases short.
        f->m_upgradeDeadlines.replyMs = 500;
        TicksBeforeBox ticks(*boxes);

        f->mnuHelpUpgrade->Action()->trigger();
        // Checked before any events are pumped: had the command waited for the reply, the box
        // would already be there.
        EXPECT_TRUE(boxes->shown.empty()) << c.what << ": the command returns before the server answers";
        EXPECT_NE(f->m_cUpdateCheck, nullptr) << c.what;
        // Meanwhile the menus work, and the command itself does nothing.
        const bool bold = f->mnuViewBold->Checked();
        f->mnuViewBold->Action()->trigger();
        EXPECT_NE(f->mnuViewBold->Checked(), bold) << c.what;
        // A second click while the check is held; the count of one CreateUpdateCheck below shows
        // that it was ignored.
        f->mnuHelpUpgrade->Action()->trigger();
        ASSERT_TRUE(WaitFor([&] { return !boxes->shown.empty(); }, 20000)) << c.what;
        // In 500 ms of silence the timer could tick about 25 times, so three is a lenient minimum.
        // A refusal can arrive before the third tick, so those cases are left out.
        if (c.error == NoReply) {
            EXPECT_GE(ticks.ticks, 3) << c.what << ": the window went on while the server was silent";
        }
        EXPECT_EQ(fake->Count("CreateUpdateCheck"), 1) << c.what;
        ASSERT_EQ(boxes->shown.size(), 1u) << c.what;
        const QString prompt = boxes->shown[0].prompt;
        EXPECT_TRUE(prompt.startsWith(QString::fromUtf8(c.message) + QStringLiteral("\r\n\r\n") + c.error))
            << c.what << ": " << prompt.toStdString();
        EXPECT_TRUE(prompt.endsWith(QStringLiteral("\r\nSource=frmMain:") + QString::fromUtf8(c.procedure)))
            << c.what << ": " << prompt.toStdString();
        EXPECT_EQ(boxes->shown[0].style, 16) << c.what;

        // From here the fake answers everything, so whether the next click does anything depends
        // on the program's state alone.
        fake->answers.clear();
        f->mnuHelpUpgrade_Click();
        if (c.kept) {
            // Nothing is expected to happen, so there is no condition to wait for, only a time to
            // let pass.
            Pump(300);
            EXPECT_NE(f->m_cUpdateCheck, nullptr) << c.what << ": the check is kept";
            EXPECT_EQ(fake->Count("CreateUpdateCheck"), 1) << c.what << ": the command does nothing any more";
            EXPECT_EQ(boxes->shown.size(), 1u) << c.what;
        } else {
            // This check succeeds with 1.0.3, and the watch set up before the loop closes the
            // history it opens.
            EXPECT_TRUE(CheckOver(*f)) << c.what << ": a later click tries again";
            EXPECT_EQ(fake->Count("CreateUpdateCheck"), 2) << c.what;
        }
        f->Unload();
        modMain::ReleaseMainForm();
        // Must go before the next round, which replaces the bus and connects a new fake under the
        // same connection name.
        fake.reset();
    }
}

TEST_F(Upgrade, AStoppedVarelonNeverHoldsUpTheWindow)
{
    // Another client keeps the server running; stopped, it holds its name and answers nothing.
    QDBusConnection other = bus->Connect(QStringLiteral("other-client"));
    // Creating an object starts the server, and holding it keeps the server alive with a process
    // ID the test can stop.
    auto holder = std::make_unique<Varelon::UpdateCheckClient>(other);
    const quint32 pid = bus->OwnerPid(Varelon::ServiceName);
    ASSERT_NE(pid, 0u);
    // A stopped process keeps its bus connection, so the name stays owned and calls are delivered
    // to it without ever being answered.
    ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGSTOP), 0);
    // The server the test stopped is ended by its PID, whatever state the test leaves it in.
    struct End {
        pid_t pid;
        // Runs on a failed assertion too. SIGKILL also ends a stopped process, which needs no
        // waking first.
        ~End() { ::kill(pid, SIGKILL); }
    } end { static_cast<pid_t>(pid) };

    frmMain* f = Start();
    ASSERT_NE(f, nullptr);
    f->m_upgradeDeadlines.replyMs = 1000;
    TicksBeforeBox ticks(*boxes);
    f->mnuHelpUpgrade->Action()->trigger();
    EXPECT_TRUE(boxes->shown.empty()) << "the command returns before the server answers";
    ASSERT_TRUE(WaitFor([&] { return !boxes->shown.empty(); }, 20000));
    EXPECT_GE(ticks.ticks, 3) << "the window went on while the server was stopped";
    EXPECT_TRUE(boxes->shown[0].prompt.startsWith(
        QStringLiteral("Critical error while trying to check for upgrade.\r\n\r\n") + NoReply))
        << boxes->shown[0].prompt.toStdString();
    EXPECT_EQ(f->m_cUpdateCheck, nullptr);
    // The client uses the connection, so it is let go before the connection is closed.
    holder.reset();
    QDBusConnection::disconnectFromBus(QStringLiteral("other-client"));
}

TEST_F(Upgrade, ACheckThatHearsNothingByItsDeadlineFailsAndTheCommandWorksAgain)
{
    web.NeverAnswer(Path);
    frmMain* f = Start();
    ASSERT_NE(f, nullptr);
    // A deadline for the whole check, apart from replyMs: here the server answers its calls, but
    // the outcome does not come because the web server is silent.
    f->m_upgradeDeadlines.checkMs = 3000;
    f->mnuHelpUpgrade_Click();
    EXPECT_TRUE(WaitFor([&] { return web.Requests().size() == 1; }, 3000)) << "the check was under way";
    ASSERT_TRUE(CheckOver(*f));
    ASSERT_EQ(boxes->shown.size(), 1u);
    EXPECT_EQ(boxes->shown[0].prompt,
        FailureBox(frmMain::ErrCheckTimeout, frmMain::CheckTimeoutText, "m_cUpdateCheck_UpdateCheckComplete",
            "Failed to check for update."));
    EXPECT_EQ(boxes->shown[0].style, 16);

    web.Fixed(Path, VersionFile(Address, "1.0.2", "<p>h</p>"));
    f->mnuHelpUpgrade_Click();
    ASSERT_TRUE(CheckOver(*f));
    ASSERT_EQ(boxes->shown.size(), 2u);
    EXPECT_EQ(boxes->shown[1].prompt, QStringLiteral("You have the latest version."));
}

TEST_F(Upgrade, AResultThatWaitsOutlivesItsServer)
{
    WatchLogs();
    web.Fixed(Path, VersionFile(Address, "1.0.3", "<p>1.0.3 waited</p>"));
    frmMain* f = Start();
    ASSERT_NE(f, nullptr);
    ui::Form other(QStringLiteral("frmOther"));
    other.Load();
    f->mnuHelpUpgrade_Click();
    ASSERT_TRUE(WaitFor([&] { return f->tmrUpdate.Enabled(); }, 20000)) << "the result waits";
    const quint32 pid = bus->OwnerPid(Varelon::ServiceName);
    ASSERT_NE(pid, 0u);
    // With the server gone, whatever is shown later must have been fetched before the result began
    // to wait.
    ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGKILL), 0);
    ASSERT_TRUE(WaitFor([&] { return !ServerRunning(); }, 10000));
    Pump(300);
    EXPECT_TRUE(boxes->shown.empty()) << "the history was had before the server went";
    EXPECT_TRUE(f->tmrUpdate.Enabled());
    other.Unload();
    ASSERT_TRUE(CheckOver(*f));
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0].body, QStringLiteral("<p>1.0.3 waited</p>"));
    EXPECT_TRUE(boxes->shown.empty());
}

TEST_F(Upgrade, ALogWindowThatCannotBeShownIsReportedAndUnloaded)
{
    // A text where the log window's position should be a number, which makes showing the window
    // fail.
    Store("Settings", "LogLeft", QStringLiteral("left of the screen"));
    web.Fixed(Path, VersionFile(Address, "1.0.3", "<p>1.0.3</p>"));
    frmMain* f = Start();
    ASSERT_NE(f, nullptr);
    f->mnuHelpUpgrade_Click();
    ASSERT_TRUE(CheckOver(*f));
    ASSERT_EQ(boxes->shown.size(), 1u);
    const QString prompt = boxes->shown[0].prompt;
    EXPECT_TRUE(
        prompt.startsWith(QStringLiteral("Critical error while trying to display a log window.\r\n\r\nError=(")))
        << prompt.toStdString();
    EXPECT_TRUE(prompt.endsWith(QStringLiteral("\r\nSource=frmMain:cmdSend_Click"))) << prompt.toStdString();
    EXPECT_EQ(boxes->shown[0].style, 16);
    // The one left is the main window.
    EXPECT_EQ(rt::Forms::Count(), 1) << "the log window was unloaded";
}

// The main window closed, and the command given again, while the history's log window is open
// inside the check's own event: the check ends with the window, and nothing of it is used after.
TEST_F(Upgrade, ClosingTheMainWindowFromTheHistorysLogWindowEndsTheCheck)
{
    web.Fixed(Path, VersionFile(Address, "1.0.3", "<p>1.0.3</p>"));
    frmMain* f = Start();
    ASSERT_NE(f, nullptr);
    bool closed = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (std::int32_t i = 0; i < rt::Forms::Count(); ++i)
            if (auto* log = dynamic_cast<frmLog*>(&rt::Forms::Item(i)); log && log->Window()->isVisible()) {
                // Stopped before the commands below, which may run events of their own and bring
                // this handler in a second time.
                poll.stop();
                // Given while the check is still held, so it must do nothing; the single request
                // counted at the end confirms it.
                f->mnuHelpUpgrade->Action()->trigger();
                f->mnuFileClose->Action()->trigger();
                closed = true;
                return;
            }
    });
    poll.start(10);
    f->mnuHelpUpgrade_Click();
    ASSERT_TRUE(WaitFor([&] { return closed; }, 20000));
    Pump(200);
    // Closing unloads the form but does not destroy it, so its members can still be read here.
    EXPECT_EQ(f->m_cUpdateCheck, nullptr);
    EXPECT_FALSE(f->tmrUpdate.Enabled());
    EXPECT_EQ(rt::Forms::Count(), 0);
    EXPECT_EQ(web.RequestsFor(Path).size(), 1u) << "the command did nothing while the check was held";
    // The server ends by itself once its last object is released, so its going proves the release.
    EXPECT_TRUE(WaitFor([&] { return !ServerRunning(); }, 10000)) << "the object was released";
    EXPECT_TRUE(boxes->shown.empty());
}

} // namespace

namespace {

// While the history's log window waits for its blank page, other events run: the main window may
// be closed then (the log window is not shown after), or a face clicked (its page is rendered, and
// the log window comes as usual).
TEST_F(Upgrade, WhileTheHistorysLogWindowLoadsTheMainWindowCanBeClosedOrAFaceClicked)
{
    web.Fixed(Path, VersionFile(Address, "1.0.3", "<p>1.0.3</p>"));
    for (const bool close : { true, false }) {
        frmMain* f = Start();
        ASSERT_NE(f, nullptr);
        // Set before the click, so that a page rendered afterwards can be told from the one shown
        // at the start.
        MarkPage(*f);
        bool acted = false, shown = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            for (std::int32_t i = 0; i < rt::Forms::Count(); ++i) {
                auto* log = dynamic_cast<frmLog*>(&rt::Forms::Item(i));
                if (!log)
                    continue;
                if (log->Window()->isVisible()) {
                    shown = true;
                    log->cmdOK->Press();
                } else if (!acted) {
                    // The log window is loaded but not yet visible: this is the gap being tested.
                    // The flag makes the action happen once, though the handler runs many times.
                    acted = true;
                    if (close)
                        f->mnuFileClose->Action()->trigger();
                    else
                        f->tvFontTree_NodeClick(f->tvFontTree->Nodes(1).Child());
                }
                return;
            }
        });
        // An interval of 0 fires on each pass of the event loop, so the short time between loading
        // and showing is not missed.
        poll.start(0);
        f->mnuHelpUpgrade_Click();
        ASSERT_TRUE(WaitFor([&] { return acted && !f->m_cUpdateCheck; }, 20000)) << close;
        Pump(100);
        EXPECT_TRUE(boxes->shown.empty()) << close;
        if (close) {
            EXPECT_FALSE(shown) << "nothing shown after the main window closed";
            EXPECT_EQ(rt::Forms::Count(), 0);
        } else {
            EXPECT_TRUE(shown);
            EXPECT_TRUE(RenderedSinceMark(*f)) << "the face clicked meanwhile was rendered";
        }
        poll.stop();
        // Already unloaded in the round that closed it from the menu.
        if (f->IsLoaded())
            f->Unload();
        modMain::ReleaseMainForm();
    }
}

} // namespace

namespace {

// The main window closes before the server has made the object: the object is let go of as soon
// as it comes.
TEST_F(Upgrade, AnObjectThatComesAfterTheWindowClosedIsReleased)
{
    QTemporaryDir noServices;
    StartBus(web.Url(QString()), noServices.path());
    auto fake = std::make_unique<FakeVarelon>(*bus);
    ASSERT_TRUE(fake->registered);
    fake->answers[QStringLiteral("CreateUpdateCheck")] = FakeVarelon::Answer::Later;
    frmMain* f = Start();
    ASSERT_NE(f, nullptr);
    f->mnuHelpUpgrade_Click();
    // The call must have reached the server before the window closes, or there would be no object
    // to come late.
    ASSERT_TRUE(WaitFor([&] { return fake->held.size() == 1; }, 10000));
    f->Unload();
    modMain::ReleaseMainForm();
    // Emptied so that only what follows the closing is listed. The held CreateUpdateCheck is noted
    // again when it is answered, which is why it heads the expected list.
    fake->calls.clear();
    fake->AnswerHeld();
    EXPECT_TRUE(WaitFor([&] { return fake->Count("Release") == 1; }, 10000));
    // Time for any further call to arrive and spoil the exact list below.
    Pump(200);
    EXPECT_EQ(fake->calls, (std::vector<QString> { QStringLiteral("CreateUpdateCheck"), QStringLiteral("Release") }))
        << "released, and nothing else asked of it";
    EXPECT_TRUE(boxes->shown.empty());
    fake.reset();
}

} // namespace

namespace {

// A server that raises the outcome again and again: it is shown once.
TEST_F(Upgrade, AnOutcomeRaisedMoreThanOnceIsShownOnce)
{
    WatchLogs();
    QTemporaryDir noServices;
    StartBus(web.Url(QString()), noServices.path());
    auto fake = std::make_unique<FakeVarelon>(*bus);
    ASSERT_TRUE(fake->registered);
    // All five are sent straight after the reply to StartCheck, so the later ones may arrive while
    // the first is being handled.
    fake->events = 5;
    frmMain* f = Start();
    ASSERT_NE(f, nullptr);
    f->mnuHelpUpgrade_Click();
    ASSERT_TRUE(CheckOver(*f));
    Pump(300);
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0].body, QStringLiteral("<p>1.0.3</p>"));
    // The repeated events did not even ask for the history again, so they were dropped before any
    // work was done.
    EXPECT_EQ(fake->Count("VersionHistory"), 1);
    EXPECT_TRUE(boxes->shown.empty());
    f->Unload();
    modMain::ReleaseMainForm();
    fake.reset();
}

} // namespace

namespace {

// Another client of the bus raises the event at the check's object, as the server would: only the
// server that made the object is heard.
TEST_F(Upgrade, AnOutcomeFromAnotherClientOfTheBusIsNotHeard)
{
    WatchLogs();
    // The real server has no outcome to report, so anything shown could only come from the
    // stranger's events.
    web.NeverAnswer(Path);
    frmMain* f = Start();
    ASSERT_NE(f, nullptr);
    f->mnuHelpUpgrade_Click();
    ASSERT_TRUE(WaitFor([&] { return web.Requests().size() == 1; }, 10000));
    // Looks up the connection the program opened under this name; its unique bus name is empty if
    // there is no such connection.
    const QString glyphx
        = QDBusConnection(QStringLiteral("glyphx:") + bus->Address()).baseService(); // the check's connection
    ASSERT_FALSE(glyphx.isEmpty());
    QDBusConnection stranger = bus->Connect(QStringLiteral("stranger"));
    // Sent in two ways: addressed to the program's connection, and broadcast to whoever listens.
    for (const QString& target : { glyphx, QString() }) {
        QDBusMessage event = target.isEmpty()
            ? QDBusMessage::createSignal(
                f->m_cUpdateCheck->ObjectPath(), Varelon::ObjectInterface, QStringLiteral("UpdateCheckComplete"))
            : QDBusMessage::createTargetedSignal(target, f->m_cUpdateCheck->ObjectPath(), Varelon::ObjectInterface,
                QStringLiteral("UpdateCheckComplete"));
        // The same contents as a successful outcome, so an event that was heard would have visible
        // results.
        event << 0 << QString();
        ASSERT_TRUE(stranger.send(event));
    }
    Pump(500);
    EXPECT_TRUE(boxes->shown.empty());
    EXPECT_TRUE(logs.empty());
    ASSERT_NE(f->m_cUpdateCheck, nullptr);
    EXPECT_TRUE(f->m_cUpdateCheck->IsActive()) << "still waiting for its server";
    QDBusConnection::disconnectFromBus(QStringLiteral("stranger"));
}

} // namespace
