// Help, Contents and the about box, with a stand-in for the default-program opener on PATH that
// records how it was started.
#include "MainWindowFixture.h"
#include "TestSupport.h"
#include "frmAbout.h"
#include "gdi/Gdi.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <optional>
#include <utility>
#include <vector>

namespace {

// Starts the main window with a scripted xdg-open first on PATH. The script leaves its record in a
// file that Calls waits for and consumes, while About runs a test's actions inside the open about
// box. TearDown puts PATH back, as it belongs to the whole test process.
class Opener : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        oldPath = qgetenv("PATH");
        // The counter is shared by all tests of the fixture, so each one gets a new folder name
        // within this process and does not read the record of an earlier test.
        bin = testing_support::TestRoot() + QStringLiteral("/opener-%1").arg(++n);
        QDir().mkpath(bin);
        log = bin + QStringLiteral("/calls");
        // The script writes to a .part file and then renames it. Calls waits for the final name to
        // exist, so it cannot pick up a half-written record.
        QFile script(bin + QStringLiteral("/xdg-open"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The folder it runs in, how many arguments it got, and each of them.
        script.write("#!/bin/sh\n{ pwd; echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; } > \"" + log.toUtf8()
            + ".part\"\n"
              "mv \""
            + log.toUtf8() + ".part\" \"" + log.toUtf8() + "\"\n");
        // Closing flushes the text, and Linux refuses to execute a file that is still open for
        // writing.
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::WriteOwner);
        // The new folder goes in front, so its xdg-open is found first, while the script can still
        // find mv through the old entries.
        qputenv("PATH", bin.toUtf8() + ':' + oldPath);
        f = Start();
        ASSERT_NE(f, nullptr);
    }
    void TearDown() override
    {
        qputenv("PATH", oldPath);
        MainWindowTest::TearDown();
    }
    QStringList Calls()
    {
        // The opener runs as a separate process, so events are pumped for up to 250 rounds until
        // its record appears.
        for (int i = 0; i < 250 && !QFile::exists(log); ++i)
            testing_support::Pump(20);
        QFile calls(log);
        if (!calls.open(QIODevice::ReadOnly))
            return {};
        // The record ends in a newline, and skipping empty parts drops the empty string after it.
        const QStringList lines = QString::fromUtf8(calls.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        calls.close();
        // Removing the record makes the next call wait for a new start of the opener.
        calls.remove();
        return lines;
    }
    // Opens the about box, lets the user act on it, and waits until it is closed.
    void About(const std::function<void(frmAbout&)>& user)
    {
        // Triggering the menu action blocks until the modal box closes, so the user's part is
        // queued beforehand and runs from the box's own event loop. That blocking also keeps the
        // captured references valid.
        QTimer::singleShot(0, [&] {
            testing_support::RunScripted([&] {
                // The box is the form loaded last, so it sits at the end of the collection.
                auto* about = dynamic_cast<frmAbout*>(&rt::Forms::Item(rt::Forms::Count() - 1));
                ASSERT_NE(about, nullptr);
                user(*about);
                // A box the user's part left open is closed here; otherwise the trigger below
                // would not return.
                if (about->IsLoaded())
                    about->Unload();
            });
        });
        f->mnuHelpAbout->Action()->trigger();
    }

    QByteArray oldPath;
    QString bin, log;
    frmMain* f = nullptr;
    static inline int n = 0;
};

TEST_F(Opener, HelpOpensExactlyTheHelpAddressInTheRootFolderWithoutAShell)
{
    f->mnuHelpContents->Action()->trigger();
    // The record reads: working folder, argument count, then the arguments. A count of 1 shows
    // that the address arrived whole.
    EXPECT_EQ(Calls(),
        (QStringList {
            QStringLiteral("/"), QStringLiteral("1"), QStringLiteral("http://orvane.example/glyphary/help") }));
    EXPECT_TRUE(boxes->shown.empty());
}

// Help, Contents says so when no browser can show the page; the about box's link stays quiet.
TEST_F(Opener, WithNoOpenerAtAllOnlyHelpSaysSo)
{
    // PATH is replaced, not extended, so neither the scripted opener nor a system one can be
    // found.
    qputenv("PATH", (testing_support::TestRoot() + QStringLiteral("/nothing-here")).toUtf8());
    About([](frmAbout& about) { about.lblURL[0]->Click(); });
    // Gives a late failure message time to appear before its absence is checked.
    testing_support::Pump(100);
    EXPECT_TRUE(boxes->shown.empty());
    f->mnuHelpContents->Action()->trigger();
    for (int i = 0; i < 100 && boxes->shown.empty(); ++i)
        testing_support::Pump(20);
    ASSERT_EQ(boxes->shown.size(), 1u);
    EXPECT_EQ(boxes->shown[0].prompt,
        QStringLiteral("No web browser could be started to show the help. Open "
                       "http://orvane.example/glyphary/help in a web browser."));
    EXPECT_EQ(boxes->shown[0].title, QStringLiteral("Orvane Glyphary"));
    EXPECT_TRUE(f->IsLoaded());
}

// The real opener on a machine where nothing is set to open web addresses (no desktop, no
// browser): it ends in failure, and the help says so.
TEST_F(Opener, WhenTheRealOpenerFindsNoBrowserHelpSaysSo)
{
    // The search names /usr/bin because PATH would lead to the scripted opener first.
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-open"), { QStringLiteral("/usr/bin") }).isEmpty())
        GTEST_SKIP() << "no xdg-open";
    const QString empty = testing_support::TestRoot() + QStringLiteral("/no-handlers-%1").arg(n);
    QDir().mkpath(empty);
    // An empty value means that the variable is unset. The XDG folders all point to one new
    // folder, so no handler registered on the machine is found there.
    const std::vector<std::pair<const char*, QByteArray>> vars { { "PATH", "/usr/bin:/bin" },
        { "BROWSER", "glyphary-no-such-browser" }, { "XDG_CURRENT_DESKTOP", "" }, { "DESKTOP_SESSION", "" },
        { "XDG_CONFIG_HOME", empty.toUtf8() }, { "XDG_CONFIG_DIRS", empty.toUtf8() },
        { "XDG_DATA_HOME", empty.toUtf8() }, { "XDG_DATA_DIRS", empty.toUtf8() }, { "KDE_FULL_SESSION", "" },
        { "GNOME_DESKTOP_SESSION_ID", "" } };
    std::vector<std::pair<const char*, std::optional<QByteArray>>> saved;
    for (const auto& [name, value] : vars) {
        // The optional keeps an unset variable apart from one set to an empty string, so that both
        // are restored as they were.
        saved.emplace_back(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    f->mnuHelpContents->Action()->trigger();
    for (int i = 0; i < 500 && boxes->shown.empty(); ++i)
        testing_support::Pump(20);
    // The environment is restored before the assertions, since a failing ASSERT returns at once
    // and would leave later tests with the altered variables.
    for (const auto& [name, value] : saved) {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    ASSERT_EQ(boxes->shown.size(), 1u);
    EXPECT_TRUE(boxes->shown[0].prompt.startsWith(QStringLiteral("No web browser could be started")));
}

TEST_F(Opener, TheAboutBoxShowsTheSameTextsInANewWindowEachTime)
{
    // A QPointer turns null when its widget is destroyed, which lets the test see afterwards that
    // both windows are gone.
    std::vector<QPointer<QWidget>> seen;
    for (int i = 0; i < 2; ++i) {
        About([&](frmAbout& about) {
            seen.emplace_back(about.Window());
            EXPECT_EQ(about.Caption(), QStringLiteral("About Orvane Glyphary"));
            EXPECT_EQ(about.lblTitle->Caption(), QStringLiteral("Orvane Glyphary"));
            const QFont title = about.lblTitle->Widget()->font();
            EXPECT_TRUE(title.bold());
            EXPECT_EQ(title.pointSizeF(), 18.0);
            // Verdana may not be installed, so the expected name is the family that gdi picks for
            // it on this screen.
            EXPECT_EQ(title.families().value(0), gdi::NearestScreenFamily(QStringLiteral("Verdana")));
            EXPECT_EQ(about.lblVersion->Caption(), QStringLiteral("Version : 1.0 (Build 2)"));
            EXPECT_EQ(about.lblURL[0]->Caption(), QStringLiteral("http://orvane.example/"));
            EXPECT_TRUE(about.cmdOK->Default());
            EXPECT_TRUE(about.cmdOK->Cancel());
            EXPECT_TRUE(about.Window()->isModal());
            // The first pass closes the box with Enter and the second with Esc, matching the
            // Default and Cancel properties checked above.
            QTest::keyClick(about.cmdOK->Widget(), i == 0 ? Qt::Key_Return : Qt::Key_Escape);
            EXPECT_FALSE(about.IsLoaded()) << (i == 0 ? "Enter" : "Esc") << " closes it";
        });
    }
    ASSERT_EQ(seen.size(), 2u);
    // Each box was released once closed: the next one is a window of its own.
    EXPECT_TRUE(seen[0].isNull());
    EXPECT_TRUE(seen[1].isNull());
    // The main form is the one left.
    EXPECT_EQ(rt::Forms::Count(), 1);
}

TEST_F(Opener, TheLinkOpensTheAddressItShows)
{
    About([&](frmAbout& about) {
        QTest::mouseClick(about.lblURL[0]->Widget(), Qt::LeftButton);
        EXPECT_TRUE(about.IsLoaded()) << "the about box stays open";
        EXPECT_EQ(about.lblURL[0]->Widget()->cursor().shape(), Qt::PointingHandCursor);
        EXPECT_EQ(about.lblURL[0]->Widget()->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    });
    // The record is read after About has closed the box; it waits in its file until then.
    EXPECT_EQ(
        Calls(), (QStringList { QStringLiteral("/"), QStringLiteral("1"), QStringLiteral("http://orvane.example/") }));
}

} // namespace
