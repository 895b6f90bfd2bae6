// Help, Check For Upgrade against the real varelon, started by a private session bus whose servers
// reach the version file through a proxy of the test's own on 127.0.0.1.
#include "MainWindowFixture.h"
#include "PrivateBus.h"
#include "TestHttpServer.h"
#include "UpdateCheckClient.h"
#include "frmLog.h"
#include "frmOptions.h"

#include <QElapsedTimer>
#include <QTimer>

#include <csignal>

namespace {

using testing_support::Pump;
using testing_support::WaitFor;

const QString Address = QStringLiteral("http://orvane.example/glyphary/version/versioncheck.asp");
const QByteArray Path = "/glyphary/version/versioncheck.asp";

QByteArray VersionFile(const QString& address, const char* version, const QByteArray& history)
{
    const QList<QByteArray> n = QByteArray(version).split('.');
    return "file=" + address.toUtf8() + "\r\nmajor=" + n[0] + "\r\nminor=" + n[1] + "\r\nbuild=" + n[2]
        + "\r\nupdate=http://orvane.example/glyphary/download\r\n" + history;
}

struct ShownLog {
    QString caption, body;
    qint64 at; // ms since the watch began
};

class Upgrade : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        StartBus(web.Url(QString()));
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        bus.reset();
    }

    void StartBus(const QString& proxy, const QString& serviceDir = {})
    {
        QProcessEnvironment env = PrivateBus::WithoutProxy();
        env.insert(QStringLiteral("http_proxy"), proxy);
        bus = std::make_unique<PrivateBus>(env, serviceDir);
        ASSERT_TRUE(bus->Running()) << bus->Error().toStdString();
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus->Address().toUtf8());
    }

    bool ServerRunning() { return bus->OwnerPid(Varelon::ServiceName) != 0; }

    // Closes every log window as soon as it is shown, noting what it showed.
    void WatchLogs()
    {
        clock.start();
        auto* poll = new QTimer(&watch);
        QObject::connect(poll, &QTimer::timeout, [this] {
            for (std::int32_t i = 0; i < rt::Forms::Count(); ++i)
                if (auto* log = dynamic_cast<frmLog*>(&rt::Forms::Item(i)); log && log->Window()->isVisible()) {
                    logs.push_back({ log->Caption(), log->webResults->Document().Body().InnerHTML(), clock.elapsed() });
                    log->cmdOK->Press();
                    return;
                }
        });
        poll->start(10);
    }

    // Waits until the check is over: no check held, nothing waiting.
    bool CheckOver(frmMain& f, int ms = 20000)
    {
        return WaitFor([&] { return !f.m_cUpdateCheck && !f.tmrUpdate.Enabled(); }, ms);
    }

    testing_http::TestHttpServer web;
    std::unique_ptr<PrivateBus> bus;
    QObject watch;
    QElapsedTimer clock;
    std::vector<ShownLog> logs;
};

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
    for (const char* published : { "1.0.2", "1.0.3", "1.1.2", "2.0.2", "1.0.1" }) {
        const QByteArray history = "<p>Version " + QByteArray(published) + "</p><p>Notes.</p>";
        web.Fixed(Path, VersionFile(Address, published, history));
        boxes->shown.clear();
        logs.clear();
        f->mnuHelpUpgrade->Action()->trigger();
        ASSERT_TRUE(CheckOver(*f)) << published;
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
    f->Unload();
    modMain::ReleaseMainForm();
    StartBus(QStringLiteral("http://127.0.0.1:%1").arg(refusing.Port()));
    f = Start();
    boxes->shown.clear();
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
    QTemporaryDir noServices;
    StartBus(web.Url(QString()), noServices.path());
    frmMain* f = Start();
    ASSERT_NE(f, nullptr);
    for (int click = 0; click < 2; ++click) {
        f->mnuHelpUpgrade_Click();
        EXPECT_EQ(f->m_cUpdateCheck, nullptr) << "cleared, so that the command can be tried again";
    }
    ASSERT_EQ(boxes->shown.size(), 2u);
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
    web.StallAfter(Path, VersionFile(Address, "1.0.3", "<p>1.0.3</p>"), 0);
    frmMain* f = Start();
    ASSERT_NE(f, nullptr);
    f->mnuHelpUpgrade_Click();
    ASSERT_TRUE(WaitFor([&] { return web.Requests().size() == 1; }, 10000));
    Varelon::UpdateCheckClient* checking = f->m_cUpdateCheck.get();
    f->mnuHelpUpgrade_Click();
    EXPECT_EQ(f->m_cUpdateCheck.get(), checking) << "checking: the command does nothing";
    f->Unload(); // restarted with an answering server, below
    modMain::ReleaseMainForm();
    EXPECT_TRUE(WaitFor([&] { return !ServerRunning(); }, 10000)) << "closing the window mid-check ends the server";

    web.Fixed(Path, VersionFile(Address, "1.0.3", "<p>1.0.3</p>"));
    f = Start();
    ui::Form other(QStringLiteral("frmOther")); // as the options dialog would be, open meanwhile
    other.Load();
    f->mnuHelpUpgrade_Click();
    ASSERT_TRUE(WaitFor([&] { return f->tmrUpdate.Enabled(); }, 20000)) << "the result waits";
    Pump(300);
    EXPECT_TRUE(logs.empty()) << "nothing while another window is open";
    f->mnuHelpUpgrade_Click();
    EXPECT_TRUE(f->tmrUpdate.Enabled()) << "waiting: the command does nothing";
    const qint64 closed = clock.elapsed();
    other.Unload();
    ASSERT_TRUE(CheckOver(*f));
    Pump(300);
    ASSERT_EQ(logs.size(), 1u) << "opened once";
    EXPECT_EQ(logs[0].body, QStringLiteral("<p>1.0.3</p>"));
    EXPECT_LT(logs[0].at - closed, 1000) << "about 100 ms after the other window closed";
    EXPECT_EQ(web.RequestsFor(Path).size(), 2u) << "one request per check";
}

TEST_F(Upgrade, TheServerKilledMidCheckGivesTheErrorBoxAndTheCommandWorksAgain)
{
    web.NeverAnswer(Path);
    frmMain* f = Start();
    ASSERT_NE(f, nullptr);
    f->mnuHelpUpgrade_Click();
    ASSERT_TRUE(WaitFor([&] { return web.Requests().size() == 1; }, 10000));
    const quint32 pid = bus->OwnerPid(Varelon::ServiceName);
    ASSERT_NE(pid, 0u);
    ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGKILL), 0);
    ASSERT_TRUE(CheckOver(*f, 10000));
    ASSERT_EQ(boxes->shown.size(), 1u);
    EXPECT_TRUE(boxes->shown[0].prompt.startsWith(QStringLiteral(
        "Failed to check for update.\r\n\r\nError=(462) The remote server machine does not exist or is unavailable")))
        << boxes->shown[0].prompt.toStdString();

    web.Fixed(Path, VersionFile(Address, "1.0.2", "<p>h</p>"));
    f->mnuHelpUpgrade_Click();
    ASSERT_TRUE(CheckOver(*f));
    ASSERT_EQ(boxes->shown.size(), 2u);
    EXPECT_EQ(boxes->shown[1].prompt, QStringLiteral("You have the latest version."));
}

} // namespace
