#pragma once
// The built program started as a user starts it, on an X server of the test's own (Xvfb, ended by
// its PID), with a fresh settings folder, the tests' fonts and Oskadel as the build registered it;
// driven with real key presses through xdotool.
#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <string>

// The program under test.
QString GlyphxProgram();

// Ends a process the test started, by its PID: asked first, then killed.
void EndProcess(QProcess& p);

class GlyphxProcess : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs an X client on the test's display; its standard output.
    QString Tool(const QString& program, const QStringList& args);
    QString Xdotool(const QStringList& args);

    static void End(QProcess& p) { EndProcess(p); }

    // Polls until the condition holds or the time runs out.
    static bool WaitFor(const std::function<bool()>& condition, int milliseconds);

    void StartGlyphx(const QStringList& args = {});
    // The first visible window titled "Orvane Glyphary", waiting for it to come; empty if none did.
    QString WaitForTitledWindow();
    int VisibleWindows();
    // File, Exit from the keyboard, as a user closes the program; waits for the process to end.
    void ExitByFileExit(const QString& window);
    // A "program specified <what> size: W by H" line of WM_NORMAL_HINTS; invalid if absent.
    QSize HintSize(const QString& window, const QString& what);

    static QString Stored(const char* key);
    static void Store(const char* key, const char* value);
    // MainLeft, MainTop, MainWidth and MainHeight as stored, with commas between.
    static std::string StoredGeometry();

    QProcess xvfb, glyphx;
    QString display, configHome;
    // What Glyphx and the X clients run with.
    QProcessEnvironment env;
};
