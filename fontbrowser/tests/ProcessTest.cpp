// The built program started as a user starts it, on an X server of the test's own (Xvfb), driven
// with real key presses through xdotool.
#include "TestSupport.h"
#include "runtime/Settings.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

namespace {

class GlyphxProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Xvfb picks a free display itself and writes its number to our end of its stdout.
        xvfb.setProgram(QStringLiteral("Xvfb"));
        xvfb.setArguments({ QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
            QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp") });
        xvfb.start();
        ASSERT_TRUE(xvfb.waitForStarted(10000)) << "Xvfb is not installed";
        QByteArray number;
        QElapsedTimer t;
        t.start();
        while (!number.contains('\n') && t.elapsed() < 20000) {
            xvfb.waitForReadyRead(200);
            number += xvfb.readAllStandardOutput();
        }
        ASSERT_TRUE(number.contains('\n')) << "Xvfb did not report its display";
        display = QStringLiteral(":") + QString::fromLatin1(number.trimmed());

        configHome = testing_support::FreshConfigHome();
        env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    }

    void TearDown() override
    {
        if (glyphx.state() != QProcess::NotRunning) {
            glyphx.kill();
            glyphx.waitForFinished(5000);
        }
        xvfb.terminate(); // by its PID, as QProcess knows it
        if (!xvfb.waitForFinished(5000)) {
            xvfb.kill();
            xvfb.waitForFinished(5000);
        }
    }

    QString Xdotool(const QStringList& args)
    {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("xdotool"), args);
        p.waitForFinished(10000);
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }

    // Polls until the condition holds or the time runs out.
    static bool WaitFor(const std::function<bool()>& condition, int milliseconds)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < milliseconds) {
            if (condition())
                return true;
            QThread::msleep(50);
        }
        return condition();
    }

    void StartGlyphx()
    {
        glyphx.setProcessEnvironment(env);
        glyphx.setProgram(QStringLiteral(GLYPHX_EXE));
        glyphx.start();
        ASSERT_TRUE(glyphx.waitForStarted(10000));
    }

    // The first visible window titled "Orvane Glyphary", waiting for it to come; empty if none did.
    QString WaitForTitledWindow()
    {
        QString found;
        WaitFor(
            [&] {
                found = Xdotool({ QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                    QStringLiteral("^Orvane Glyphary$") });
                return !found.isEmpty();
            },
            60000);
        return found.section(QLatin1Char('\n'), 0, 0);
    }

    int VisibleWindows()
    {
        const QString out = Xdotool({ QStringLiteral("search"), QStringLiteral("--onlyvisible"),
            QStringLiteral("--pid"), QString::number(glyphx.processId()) });
        return out.isEmpty() ? 0 : static_cast<int>(out.split(QLatin1Char('\n')).size());
    }

    QProcess xvfb, glyphx;
    QString display, configHome;
    QProcessEnvironment env;
};

TEST_F(GlyphxProcess, ShowsItsWindowWithItsMenusAndExitsFromFileExit)
{
    ASSERT_NO_FATAL_FAILURE(StartGlyphx());
    const QString window = WaitForTitledWindow();
    ASSERT_FALSE(window.isEmpty()) << "no window titled Orvane Glyphary";
    EXPECT_EQ(Xdotool({ QStringLiteral("getwindowname"), window }), QStringLiteral("Orvane Glyphary"));
    ASSERT_EQ(VisibleWindows(), 1);

    // Alt and each menu's letter opens a drop-down: File, View, Tools and Help.
    for (const char* letter : { "f", "v", "t", "h" }) {
        Xdotool({ QStringLiteral("windowfocus"), QStringLiteral("--sync"), window });
        Xdotool({ QStringLiteral("key"), QStringLiteral("alt+") + QString::fromLatin1(letter) });
        EXPECT_TRUE(WaitFor([&] { return VisibleWindows() == 2; }, 5000)) << "no menu for Alt+" << letter;
        Xdotool({ QStringLiteral("key"), QStringLiteral("Escape") });
        Xdotool({ QStringLiteral("key"), QStringLiteral("Escape") });
        EXPECT_TRUE(WaitFor([&] { return VisibleWindows() == 1; }, 5000));
    }

    // File, Exit.
    Xdotool({ QStringLiteral("windowfocus"), QStringLiteral("--sync"), window });
    Xdotool({ QStringLiteral("key"), QStringLiteral("alt+f") });
    ASSERT_TRUE(WaitFor([&] { return VisibleWindows() == 2; }, 5000));
    Xdotool({ QStringLiteral("key"), QStringLiteral("x") });
    ASSERT_TRUE(glyphx.waitForFinished(30000)) << "File, Exit did not end the process";
    EXPECT_EQ(glyphx.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(glyphx.exitCode(), 0);

    const QString app = QStringLiteral("Glyphx");
    for (const char* key : { "Bold", "Italic", "Underline", "Strikethrough" })
        EXPECT_EQ(rt::GetSetting(app, QStringLiteral("Menu"), QString::fromUtf8(key)), QStringLiteral("False")) << key;
    for (const char* key : { "MainLeft", "MainTop", "MainWidth", "MainHeight", "SplitPos" })
        EXPECT_FALSE(rt::GetSetting(app, QStringLiteral("Settings"), QString::fromUtf8(key)).isEmpty()) << key;
    EXPECT_EQ(rt::GetSetting(app, QStringLiteral("Settings"), QStringLiteral("MainWidth")), QStringLiteral("6500"));
}

TEST_F(GlyphxProcess, AStartUpFailureShowsItsBoxAndThenEnds)
{
    rt::SaveSetting(
        QStringLiteral("Glyphx"), QStringLiteral("Settings"), QStringLiteral("MainWidth"), QStringLiteral("abc"));
    ASSERT_NO_FATAL_FAILURE(StartGlyphx());
    const QString box = WaitForTitledWindow();
    ASSERT_FALSE(box.isEmpty()) << "no failure box";
    EXPECT_EQ(VisibleWindows(), 1) << "the box alone; the main window is never shown";
    Xdotool({ QStringLiteral("windowfocus"), QStringLiteral("--sync"), box });
    Xdotool({ QStringLiteral("key"), QStringLiteral("Return") });
    ASSERT_TRUE(glyphx.waitForFinished(30000)) << "the program did not end after its failure box";
    EXPECT_EQ(glyphx.exitCode(), 0);
    EXPECT_EQ(rt::GetSetting(QStringLiteral("Glyphx"), QStringLiteral("Settings"), QStringLiteral("MainWidth")),
        QStringLiteral("abc"));
    EXPECT_EQ(rt::GetSetting(
                  QStringLiteral("Glyphx"), QStringLiteral("Menu"), QStringLiteral("Bold"), QStringLiteral("absent")),
        QStringLiteral("absent"));
}

} // namespace
