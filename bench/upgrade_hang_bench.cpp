// Help, Check For Upgrade against a varelon that holds its bus name but answers nothing (stopped
// with SIGSTOP, kept running by another client's object), on a private session bus: the longest
// time the user-interface thread goes without processing events, from the click until the failure
// box, and when that box comes. Prints one line of milliseconds. Runs on the offscreen platform.
#include "PrivateBus.h"
#include "UpdateCheckClient.h"
#include "frmMain.h"
#include "modMain.h"
#include "runtime/MsgBox.h"
#include "ui/Menu.h"
#include "ui/Process.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <csignal>
#include <cstdio>

namespace {

// Notes when the first box is shown, and answers it at once.
class BoxWatch final : public rt::MsgBoxPresenter {
public:
    explicit BoxWatch(const QElapsedTimer& clock)
        : m_clock(clock)
    {
    }
    std::int32_t Present(const QString& prompt, std::int32_t, const QString&) override
    {
        if (shownAt < 0) {
            shownAt = m_clock.elapsed();
            text = prompt;
        }
        return rt::vbOK;
    }
    qint64 shownAt = -1;
    QString text;

private:
    const QElapsedTimer& m_clock;
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    ui::PrepareProcess();
    QApplication app(argc, argv);

    PrivateBus bus;
    if (!bus.Running()) {
        std::fprintf(stderr, "no private bus: %s\n", qPrintable(bus.Error()));
        return 1;
    }
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.Address().toUtf8());
    QDBusConnection other = bus.Connect(QStringLiteral("holder"));
    auto holder = std::make_unique<Varelon::UpdateCheckClient>(other);
    const pid_t pid = static_cast<pid_t>(bus.OwnerPid(Varelon::ServiceName));
    if (pid <= 0 || ::kill(pid, SIGSTOP) != 0) {
        std::fprintf(stderr, "varelon could not be stopped\n");
        return 1;
    }

    modMain::Main();
    frmMain* f = modMain::MainForm();
    if (!f) {
        ::kill(pid, SIGKILL);
        std::fprintf(stderr, "the main window did not start\n");
        return 1;
    }
    QElapsedTimer clock;
    BoxWatch boxes(clock);
    rt::ScopedMsgBoxPresenter watching(&boxes);

    // A 1 ms timer: the gaps between its ticks are the times the thread did nothing else.
    qint64 last = -1, longest = 0;
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        if (last >= 0)
            longest = std::max(longest, now - last);
        last = now;
        if (boxes.shownAt >= 0 && now > boxes.shownAt + 200)
            app.quit();
    });
    clock.start();
    ticks.start(1);
    qint64 clickAt = -1;
    QTimer::singleShot(50, [&] {
        clickAt = clock.elapsed();
        f->mnuHelpUpgrade->Action()->trigger();
    });
    QTimer::singleShot(60000, &app, &QApplication::quit);
    app.exec();

    ::kill(pid, SIGKILL); // the stopped server is ended by its PID

    std::printf("longest UI block %lld ms, failure box %lld ms after the click\n", static_cast<long long>(longest),
        static_cast<long long>(boxes.shownAt - clickAt));
    std::fprintf(stderr, "%s\n", qPrintable(boxes.text));
    f->Unload();
    modMain::ReleaseMainForm();
    holder.reset();
    return 0;
}
