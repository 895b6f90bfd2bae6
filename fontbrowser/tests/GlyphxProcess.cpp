/*
 * Runs the built program on a private X server and steers it from outside with command-line X
 * clients. SetUp starts the server, learns its display number and puts it in env, which
 * StartGlyphx and Tool both hand to their processes, so SetUp must have succeeded before either is
 * used. Window lookups and key presses go through Tool as text output, and WaitFor polls them
 * because the program reacts in its own time. TearDown stops the program before the server it
 * draws on.
 */
#include "GlyphxProcess.h"

#include "TestSupport.h"
#include "runtime/Settings.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QThread>

void GlyphxProcess::SetUp()
{
    // Xvfb picks a free display itself and writes its number to our end of its stdout. Without
    // -noreset it resets when its last client leaves (an xdotool poll, say) and drops whoever is
    // connecting meanwhile: glyphx then finds no display.
    xvfb.setProgram(QStringLiteral("Xvfb"));
    xvfb.setArguments({ QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
        QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
        QStringLiteral("-noreset") });
    xvfb.start();
    ASSERT_TRUE(xvfb.waitForStarted(10000)) << "Xvfb is not installed";
    QByteArray number;
    QElapsedTimer t;
    t.start();
    // The number may arrive in pieces, so reading goes on until the newline: "1" followed by "2\n"
    // must give 12, not 1. Each wait is at most 200 ms, which keeps the 20 second limit effective.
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

void GlyphxProcess::TearDown()
{
    // Still running here means that the test did not close the program itself, so it is killed
    // without being asked.
    if (glyphx.state() != QProcess::NotRunning) {
        glyphx.kill();
        glyphx.waitForFinished(5000);
    }
    End(xvfb); // by its PID, as QProcess knows it
}

QString GlyphxProcess::Tool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    // The exit code is not examined. A tool that fails to start gives an empty string, just like
    // one that finds nothing.
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

QString GlyphxProcess::Xdotool(const QStringList& args)
{
    return Tool(QStringLiteral("xdotool"), args);
}

void EndProcess(QProcess& p)
{
    if (p.state() == QProcess::NotRunning)
        return;
    p.terminate();
    // Both waits are bounded, so a process that ignores the request delays the test by about ten
    // seconds at most.
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished(5000);
    }
}

bool GlyphxProcess::WaitFor(const std::function<bool()>& condition, int milliseconds)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < milliseconds) {
        if (condition())
            return true;
        QThread::msleep(50);
    }
    // One last look after the deadline counts a condition that came true during the final sleep.
    return condition();
}

QString GlyphxProgram()
{
    return QStringLiteral(GLYPHX_EXE);
}

void GlyphxProcess::StartGlyphx(const QStringList& args)
{
    glyphx.setProcessEnvironment(env);
    glyphx.setProgram(QStringLiteral(GLYPHX_EXE));
    glyphx.setArguments(args);
    glyphx.start();
    ASSERT_TRUE(glyphx.waitForStarted(10000));
}

QString GlyphxProcess::WaitForTitledWindow()
{
    QString found;
    WaitFor(
        [&] {
            found = Xdotool({ QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                QStringLiteral("^Orvane Glyphary$") });
            return !found.isEmpty();
        },
        60000);
    // xdotool prints one window id per line; the first is taken, and an empty result stays empty.
    return found.section(QLatin1Char('\n'), 0, 0);
}

int GlyphxProcess::VisibleWindows()
{
    const QString out = Xdotool({ QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
        QString::number(glyphx.processId()) });
    // Splitting an empty string yields one empty element, so no output has to be turned into 0
    // separately.
    return out.isEmpty() ? 0 : static_cast<int>(out.split(QLatin1Char('\n')).size());
}

void GlyphxProcess::ExitByFileExit(const QString& window)
{
    Xdotool({ QStringLiteral("windowfocus"), QStringLiteral("--sync"), window });
    Xdotool({ QStringLiteral("key"), QStringLiteral("alt+f") });
    // The open menu is a window of its own, so main window plus menu makes 2. This requires that
    // the main window is the program's sole visible window beforehand.
    ASSERT_TRUE(WaitFor([&] { return VisibleWindows() == 2; }, 5000)) << "no File menu";
    Xdotool({ QStringLiteral("key"), QStringLiteral("x") });
    ASSERT_TRUE(glyphx.waitForFinished(30000)) << "File, Exit did not end the process";
    EXPECT_EQ(glyphx.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(glyphx.exitCode(), 0);
}

QSize GlyphxProcess::HintSize(const QString& window, const QString& what)
{
    const QString out
        = Tool(QStringLiteral("xprop"), { QStringLiteral("-id"), window, QStringLiteral("WM_NORMAL_HINTS") });
    // With what as "minimum", the line "program specified minimum size: 300 by 200" gives
    // QSize(300, 200).
    const QRegularExpressionMatch m
        = QRegularExpression(QStringLiteral("program specified %1 size: (\\d+) by (\\d+)").arg(what)).match(out);
    return m.hasMatch() ? QSize(m.captured(1).toInt(), m.captured(2).toInt()) : QSize();
}

QString GlyphxProcess::Stored(const char* key)
{
    return rt::GetSetting(QStringLiteral("Glyphx"), QStringLiteral("Settings"), QString::fromUtf8(key));
}

void GlyphxProcess::Store(const char* key, const char* value)
{
    rt::SaveSetting(
        QStringLiteral("Glyphx"), QStringLiteral("Settings"), QString::fromUtf8(key), QString::fromUtf8(value));
}

std::string GlyphxProcess::StoredGeometry()
{
    // The order is fixed, since callers get one string to compare, such as "10,20,800,600".
    QStringList values;
    for (const char* key : { "MainLeft", "MainTop", "MainWidth", "MainHeight" })
        values << Stored(key);
    return values.join(QLatin1Char(',')).toStdString();
}
