// The built program started as a user starts it, on an X server of the test's own (Xvfb), driven
// with real key presses through xdotool.
#include "GlyphxProcess.h"
#include "TestSupport.h"
#include "runtime/Settings.h"

#include <QDir>
#include <QFile>
#include <QPoint>
#include <QRect>
#include <QRegularExpression>
#include <QSize>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <ostream>
#include <sys/stat.h>
#include <utility>

namespace {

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

    ASSERT_NO_FATAL_FAILURE(ExitByFileExit(window));

    const QString app = QStringLiteral("Glyphx");
    for (const char* key : { "Bold", "Italic", "Underline", "Strikethrough" })
        EXPECT_EQ(rt::GetSetting(app, QStringLiteral("Menu"), QString::fromUtf8(key)), QStringLiteral("False")) << key;
    for (const char* key : { "MainLeft", "MainTop", "MainWidth", "MainHeight", "SplitPos" })
        EXPECT_FALSE(rt::GetSetting(app, QStringLiteral("Settings"), QString::fromUtf8(key)).isEmpty()) << key;
    // The default 6500 twips (433 pixels) is widened to the 500-pixel minimum; no frame here.
    EXPECT_EQ(rt::GetSetting(app, QStringLiteral("Settings"), QStringLiteral("MainWidth")), QStringLiteral("7500"));
}

// A normal start and exit print nothing on stderr; GLYPHARY_DIAGNOSTICS=1 brings Qt's and the page
// engine's notes back.
TEST_F(GlyphxProcess, PrintsNothingOnStderrUnlessDiagnosticsAreAskedFor)
{
    for (const bool asked : { false, true }) {
        SCOPED_TRACE(asked ? "asked for" : "normal");
        if (asked)
            env.insert(QStringLiteral("GLYPHARY_DIAGNOSTICS"), QStringLiteral("1"));
        else
            env.remove(QStringLiteral("GLYPHARY_DIAGNOSTICS"));
        ASSERT_NO_FATAL_FAILURE(StartGlyphx());
        const QString window = WaitForTitledWindow();
        ASSERT_FALSE(window.isEmpty());
        // The page engine has started and drawn the first page by the time the window shows.
        ASSERT_NO_FATAL_FAILURE(ExitByFileExit(window));
        const QString err = QString::fromLocal8Bit(glyphx.readAllStandardError());
        if (asked)
            EXPECT_TRUE(err.contains(QStringLiteral("qt.webenginecontext"))) << err.toStdString();
        else
            EXPECT_EQ(err, QString());
    }
}

// Font files named on the command line are previewed one after another once the window is up; Qt's
// own options reach Qt: -display alone names the display, -reverse lays the menu bar out from the
// right, -widgetcount reports at the end. "-reverse" after "--" is a file, and a file that is no font gets its box and
// the next follows.
TEST_F(GlyphxProcess, PreviewsEachFileGivenInTurnAndHandsQtItsOptions)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QFile::copy(qEnvironmentVariable("GLYPHARY_TEST_FONTS") + QStringLiteral("/extra/GlypharyPreview.ttf"),
        dir.filePath(QStringLiteral("-reverse"))));
    ASSERT_TRUE(QFile::copy(
        testing_support::FileThatIsNoFont(QStringLiteral("bad.ttf")), dir.filePath(QStringLiteral("bad.ttf"))));
    glyphx.setWorkingDirectory(dir.path());
    // The display comes from Qt's -display alone.
    const QProcessEnvironment clients = env;
    env.remove(QStringLiteral("DISPLAY"));
    ASSERT_NO_FATAL_FAILURE(
        StartGlyphx({ QStringLiteral("-display"), display, QStringLiteral("-reverse"), QStringLiteral("--widgetcount"),
            QStringLiteral("--"), QStringLiteral("-reverse"), QStringLiteral("bad.ttf") }));
    env = clients;
    const QString window = WaitForTitledWindow();
    ASSERT_FALSE(window.isEmpty()) << "no main window";
    const auto find = [&](const char* title) {
        return Xdotool({ QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                           QString::fromUtf8(title) })
            .section(QLatin1Char('\n'), 0, 0);
    };
    QString preview;
    ASSERT_TRUE(WaitFor([&] { return !(preview = find("^View font resource$")).isEmpty(); }, 30000))
        << "no preview of the first file";
    EXPECT_EQ(VisibleWindows(), 2) << "the second file waits for the first preview";
    Xdotool({ QStringLiteral("windowfocus"), QStringLiteral("--sync"), preview });
    Xdotool({ QStringLiteral("key"), QStringLiteral("Escape") });
    // The second file's box, titled as the main window is.
    ASSERT_TRUE(WaitFor([&] { return find("^View font resource$").isEmpty() && VisibleWindows() == 2; }, 30000))
        << "no box for the file that is no font";
    const QStringList titled = Xdotool({ QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                           QStringLiteral("--name"), QStringLiteral("^Orvane Glyphary$") })
                                   .split(QLatin1Char('\n'));
    ASSERT_EQ(titled.size(), 2);
    const QString box = titled[0] == window ? titled[1] : titled[0];
    Xdotool({ QStringLiteral("windowfocus"), QStringLiteral("--sync"), box });
    Xdotool({ QStringLiteral("key"), QStringLiteral("Return") });
    ASSERT_TRUE(WaitFor([&] { return VisibleWindows() == 1; }, 10000)) << "the box did not close";

    // Right to left, the File menu drops down at the window's right end.
    const auto left = [&](const QString& id) {
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Position: (-?\\d+),"))
                                              .match(Xdotool({ QStringLiteral("getwindowgeometry"), id }));
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    };
    const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("Geometry: (\\d+)x"))
                                             .match(Xdotool({ QStringLiteral("getwindowgeometry"), window }));
    ASSERT_TRUE(size.hasMatch());
    Xdotool({ QStringLiteral("windowfocus"), QStringLiteral("--sync"), window });
    Xdotool({ QStringLiteral("key"), QStringLiteral("alt+f") });
    ASSERT_TRUE(WaitFor([&] { return VisibleWindows() == 2; }, 5000)) << "no File menu";
    QString menu;
    for (const QString& id : Xdotool({ QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                         QStringLiteral("--pid"), QString::number(glyphx.processId()) })
                                 .split(QLatin1Char('\n')))
        if (id != window)
            menu = id;
    EXPECT_GT(left(menu), left(window) + size.captured(1).toInt() / 2) << "the menu bar is not laid out right to left";
    Xdotool({ QStringLiteral("key"), QStringLiteral("Escape") });
    Xdotool({ QStringLiteral("key"), QStringLiteral("Escape") });
    ASSERT_TRUE(WaitFor([&] { return VisibleWindows() == 1; }, 5000));
    ASSERT_NO_FATAL_FAILURE(ExitByFileExit(window));
    EXPECT_TRUE(glyphx.readAllStandardError().contains("Widgets left:")) << "Qt was not handed --widgetcount";
}

// Options and a missing display are answered before any window: exit status and output.
TEST(GlyphxCommandLine, AnswersOptionsAndAMissingDisplayWithoutOne)
{
    struct Case {
        const char* what;
        QStringList args;
        const char* display; // nullptr: none
        int exitCode;
        const char* out; // a pattern; empty output if nullptr
        const char* err;
    };
    const Case cases[] = {
        { "help", { QStringLiteral("--help") }, nullptr, 0, "^Usage: glyphx \\[OPTION\\] \\[FILE\\.\\.\\.\\]\n",
            nullptr },
        { "version", { QStringLiteral("--version") }, nullptr, 0, "^glyphx \\(Orvane Glyphary\\) 1\\.0\\.2\n$",
            nullptr },
        { "unknown option", { QStringLiteral("--bogus"), QStringLiteral("a.ttf") }, nullptr, 2, nullptr,
            "--bogus.*\nUsage: glyphx" },
        { "no display", {}, nullptr, 1, nullptr, "display" },
        { "a file and no display", { QStringLiteral("a.ttf") }, nullptr, 1, nullptr, "display" },
        { "an X display nobody serves", {}, ":4711", 1, nullptr, "display" },
        { "Qt's option without its value", { QStringLiteral("-style") }, nullptr, 2, nullptr,
            "-style needs a value\nUsage: glyphx" },
    };
    for (const Case& c : cases) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
            env.remove(QString::fromLatin1(name));
        if (c.display)
            env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(c.display));
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(GlyphxProgram(), c.args);
        ASSERT_TRUE(p.waitForFinished(30000)) << c.what;
        const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
        const QString err = QString::fromLocal8Bit(p.readAllStandardError());
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << c.what;
        EXPECT_EQ(p.exitCode(), c.exitCode) << c.what << ": " << err.toStdString();
        for (const auto& [text, pattern] : { std::pair { out, c.out }, std::pair { err, c.err } }) {
            if (pattern)
                EXPECT_TRUE(QRegularExpression(QString::fromUtf8(pattern)).match(text).hasMatch())
                    << c.what << ": " << text.toStdString();
            else
                EXPECT_TRUE(text.isEmpty()) << c.what << ": " << text.toStdString();
        }
    }
}

// The answers before any window are in the user's language; one without a catalogue gets English.
TEST(GlyphxCommandLine, AnswersInTheUsersLanguage)
{
    struct Case {
        const char* lang;
        QStringList args;
        int exitCode;
        bool toError;
        const char* pattern;
    };
    const Case cases[] = {
        { "de_DE.UTF-8", { QStringLiteral("--help") }, 0, false,
            "^Aufruf: glyphx \\[OPTION\\] \\[DATEI\\.\\.\\.\\]\n" },
        { "fr_FR.UTF-8", { QStringLiteral("--bogus") }, 2, true,
            "^glyphx.: option inconnue --bogus\nUtilisation.: glyphx" },
        { "de_DE.UTF-8", {}, 1, true, "^glyphx: Es kann keine Anzeige geöffnet werden" },
        { "he_IL.UTF-8", { QStringLiteral("--help") }, 0, false, "^Usage: glyphx \\[OPTION\\] \\[FILE\\.\\.\\.\\]\n" },
    };
    for (const Case& c : cases) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name :
            { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANGUAGE", "LC_ALL", "LC_MESSAGES" })
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("LANG"), QString::fromLatin1(c.lang));
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(GlyphxProgram(), c.args);
        ASSERT_TRUE(p.waitForFinished(30000)) << c.lang;
        EXPECT_EQ(p.exitCode(), c.exitCode) << c.lang;
        const QString text = QString::fromUtf8(c.toError ? p.readAllStandardError() : p.readAllStandardOutput());
        EXPECT_TRUE(QRegularExpression(QString::fromUtf8(c.pattern)).match(text).hasMatch())
            << c.lang << ": " << text.toStdString();
    }
}

// The keypad's Enter as the X server sends it: on the focused Cancel it cancels, in the text box
// it presses OK.
TEST_F(GlyphxProcess, TheKeypadEnterInTheOptionsDialogActsAsEnter)
{
    ASSERT_NO_FATAL_FAILURE(StartGlyphx());
    const QString window = WaitForTitledWindow();
    ASSERT_FALSE(window.isEmpty()) << "no window titled Orvane Glyphary";
    const auto dialogShown = [&] {
        return !Xdotool({ QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                            QStringLiteral("^Program Options$") })
                    .isEmpty();
    };
    struct Step {
        const char* what;
        QStringList keys; // after the text is typed
        const char* stored;
    };
    const Step steps[] = {
        { "on the focused Cancel", { QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("KP_Enter") }, "" },
        { "in the text box", { QStringLiteral("KP_Enter") }, "kept" },
    };
    for (const Step& step : steps) {
        Xdotool({ QStringLiteral("windowfocus"), QStringLiteral("--sync"), window });
        Xdotool({ QStringLiteral("key"), QStringLiteral("alt+t") });
        ASSERT_TRUE(WaitFor([&] { return VisibleWindows() == 2; }, 5000)) << "no Tools menu";
        Xdotool({ QStringLiteral("key"), QStringLiteral("o") });
        ASSERT_TRUE(WaitFor(dialogShown, 10000)) << "no options dialog";
        Xdotool({ QStringLiteral("key"), QStringLiteral("ctrl+a") });
        Xdotool({ QStringLiteral("type"),
            QString::fromUtf8(step.stored).isEmpty() ? QStringLiteral("dropped") : QStringLiteral("kept") });
        for (const QString& key : step.keys)
            Xdotool({ QStringLiteral("key"), key });
        EXPECT_TRUE(WaitFor([&] { return !dialogShown(); }, 5000)) << "the dialog stays open " << step.what;
        if (dialogShown())
            return;
        EXPECT_EQ(Stored("CustomText"), QString::fromUtf8(step.stored)) << step.what;
    }
    ASSERT_NO_FATAL_FAILURE(ExitByFileExit(window));
}

struct StoredPlace {
    const char* left;
    const char* top;
    const char* width;
    const char* height;
    const char* saved; // MainLeft, MainTop, MainWidth, MainHeight after a start and File, Exit
};

class GeometryAtStart : public GlyphxProcess, public ::testing::WithParamInterface<StoredPlace> { };

// Whatever size or place was stored, the program starts and its window is on the 1280 by 1024
// screen (no frame here: outer and inner sizes are the same), at least 500 by 300 pixels.
TEST_P(GeometryAtStart, StartsOnTheScreenAndSavesWhatItShowed)
{
    const StoredPlace& c = GetParam();
    Store("MainLeft", c.left);
    Store("MainTop", c.top);
    Store("MainWidth", c.width);
    Store("MainHeight", c.height);
    ASSERT_NO_FATAL_FAILURE(StartGlyphx());
    const QString window = WaitForTitledWindow();
    ASSERT_FALSE(window.isEmpty()) << "no main window; stderr: " << glyphx.readAllStandardError().toStdString();
    ASSERT_NO_FATAL_FAILURE(ExitByFileExit(window));
    EXPECT_EQ(StoredGeometry(), c.saved);
}

INSTANTIATE_TEST_SUITE_P(Table, GeometryAtStart,
    ::testing::Values(StoredPlace { "1000", "1000", "500000", "500000", "1000,1000,19200,15360" },
        StoredPlace { "1000", "1000", "-7500", "-1", "1000,1000,7500,4500" },
        StoredPlace { "1000", "1000", "0", "0", "1000,1000,7500,4500" },
        StoredPlace { "-90000", "-90000", "9000", "6000", "0,0,9000,6000" },
        StoredPlace { "90000", "1500", "9000", "6000", "10200,1500,9000,6000" },
        StoredPlace { "-3000", "-1500", "9000", "6000", "-3000,-1500,9000,6000" },
        StoredPlace { "18000", "15000", "9000", "6000", "18000,15000,9000,6000" }));

class EndSignal : public GlyphxProcess, public ::testing::WithParamInterface<int> { };

// A session's end or Ctrl+C closes the main window as the user would: its settings are saved.
TEST_P(EndSignal, ClosesTheMainWindowAndSavesTheSettings)
{
    Store("MainLeft", "1500");
    Store("MainTop", "1200");
    Store("MainWidth", "9000");
    Store("MainHeight", "7500");
    ASSERT_NO_FATAL_FAILURE(StartGlyphx());
    ASSERT_FALSE(WaitForTitledWindow().isEmpty()) << "no main window";
    ASSERT_EQ(::kill(static_cast<pid_t>(glyphx.processId()), GetParam()), 0);
    ASSERT_TRUE(glyphx.waitForFinished(30000)) << "the signal did not end the process";
    EXPECT_EQ(glyphx.exitStatus(), QProcess::NormalExit) << "killed by the signal";
    EXPECT_EQ(glyphx.exitCode(), 0);
    EXPECT_EQ(StoredGeometry(), "1500,1200,9000,7500");
    EXPECT_EQ(Stored("SplitPos"), QStringLiteral("2500"));
    EXPECT_EQ(rt::GetSetting(QStringLiteral("Glyphx"), QStringLiteral("Menu"), QStringLiteral("Bold")),
        QStringLiteral("False"));
}

INSTANTIATE_TEST_SUITE_P(
    Signals, EndSignal, ::testing::Values(SIGTERM, SIGHUP, SIGINT), [](const ::testing::TestParamInfo<int>& info) {
        return std::string(info.param == SIGTERM ? "SIGTERM" : info.param == SIGHUP ? "SIGHUP" : "SIGINT");
    });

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
    // The error stream names the value to mend.
    EXPECT_TRUE(QString::fromLocal8Bit(glyphx.readAllStandardError())
                    .contains(QStringLiteral("glyphx: start-up failed: error 13: Type mismatch in ")
                        + rt::SettingsFilePath(QStringLiteral("Glyphx")) + QStringLiteral(", [Settings] MainWidth\n")));
    EXPECT_EQ(rt::GetSetting(QStringLiteral("Glyphx"), QStringLiteral("Settings"), QStringLiteral("MainWidth")),
        QStringLiteral("abc"));
    EXPECT_EQ(rt::GetSetting(
                  QStringLiteral("Glyphx"), QStringLiteral("Menu"), QStringLiteral("Bold"), QStringLiteral("absent")),
        QStringLiteral("absent"));
}

// A session that ends while the start-up failure box waits for its OK ends the program too.
TEST_F(GlyphxProcess, AnEndSignalEndsTheStartUpFailureBox)
{
    Store("MainWidth", "abc");
    ASSERT_NO_FATAL_FAILURE(StartGlyphx());
    ASSERT_FALSE(WaitForTitledWindow().isEmpty()) << "no failure box";
    ASSERT_EQ(::kill(static_cast<pid_t>(glyphx.processId()), SIGTERM), 0);
    ASSERT_TRUE(glyphx.waitForFinished(30000)) << "the signal did not end the box";
    EXPECT_EQ(glyphx.exitStatus(), QProcess::NormalExit) << "killed by the signal";
    EXPECT_EQ(glyphx.exitCode(), 0);
    EXPECT_EQ(Stored("MainWidth"), QStringLiteral("abc")) << "nothing is written back";
}

struct HostileLibrary {
    const char* name;
    // Makes the path that the registration names.
    std::function<QString(const QString& folder)> make;
};

void PrintTo(const HostileLibrary& library, std::ostream* os)
{
    *os << library.name;
}

class OskadelRegisteredAs : public GlyphxProcess, public ::testing::WithParamInterface<HostileLibrary> { };

// A registration of Oskadel in the user's data folder that names a library that is gone (a deleted
// build's) or what is no library file: the program passes it over at once for the next one, its
// own, instead of failing to start, waiting for a FIFO's writer or reading a device without end.
TEST_P(OskadelRegisteredAs, IsPassedOverAtOnceForTheProgramsOwn)
{
    const QTemporaryDir data(testing_support::TestRoot() + QStringLiteral("/data-XXXXXX"));
    ASSERT_TRUE(data.isValid());
    const QString dataHome = data.path();
    const QString classes = dataHome + QStringLiteral("/glyphary/classes");
    ASSERT_TRUE(QDir().mkpath(classes));
    const QString library = GetParam().make(dataHome);
    ASSERT_FALSE(library.isEmpty());
    // The build's own registration, with the library swapped: the user's file wins over it.
    QFile built(QStringLiteral(OSKADEL_REGISTRATION));
    ASSERT_TRUE(built.open(QIODevice::ReadOnly)) << built.fileName().toStdString();
    QString text = QString::fromUtf8(built.readAll());
    text.replace(QRegularExpression(QStringLiteral("^Library=.*$"), QRegularExpression::MultilineOption),
        QStringLiteral("Library=") + library);
    QFile hostile(classes + QStringLiteral("/liboskadel.classes"));
    ASSERT_TRUE(hostile.open(QIODevice::WriteOnly));
    hostile.write(text.toUtf8());
    hostile.close();
    env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);

    ASSERT_NO_FATAL_FAILURE(StartGlyphx());
    const QString window = WaitForTitledWindow();
    ASSERT_FALSE(window.isEmpty()) << "no window; the start hangs";
    ASSERT_NO_FATAL_FAILURE(ExitByFileExit(window)); // the failure box has no File menu
    const QString err = QString::fromLocal8Bit(glyphx.readAllStandardError());
    EXPECT_FALSE(err.contains(QStringLiteral("start-up failed"))) << err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Table, OskadelRegisteredAs,
    ::testing::Values(HostileLibrary { "Missing",
                          [](const QString&) { return QStringLiteral("/nonexistent/build/bin/liboskadel.so"); } },
        HostileLibrary { "Fifo",
            [](const QString& folder) {
                const QString fifo = folder + QStringLiteral("/liboskadel.so");
                return ::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0 ? fifo : QString();
            } },
        HostileLibrary { "LinkToFifo",
            [](const QString& folder) {
                const QString fifo = folder + QStringLiteral("/fifo");
                const QString link = folder + QStringLiteral("/liboskadel.so");
                return ::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0 && QFile::link(fifo, link) ? link
                                                                                                           : QString();
            } },
        HostileLibrary { "Terminal", [](const QString&) { return QStringLiteral("/dev/tty"); } },
        HostileLibrary { "Folder", [](const QString& folder) { return folder; } }),
    [](const ::testing::TestParamInfo<HostileLibrary>& info) { return std::string(info.param.name); });

struct LostDisplay {
    const char* name;
    int signal; // that ends the X server
    bool inOptions; // lost while the modal Options window is open
};

void PrintTo(const LostDisplay& c, std::ostream* os)
{
    *os << c.name;
}

class DisplayLoss : public GlyphxProcess, public ::testing::WithParamInterface<LostDisplay> { };

// The X server going away (ended, or killed outright) ends the program at once with a plain
// failure status: no signal, no memory error; the settings are saved as a close saves them, also
// from inside a modal window's loop.
TEST_P(DisplayLoss, EndsTheProgramCleanlyAndSavesTheSettings)
{
    Store("MainLeft", "1500");
    Store("MainTop", "1200");
    Store("MainWidth", "9000");
    Store("MainHeight", "7500");
    ASSERT_NO_FATAL_FAILURE(StartGlyphx());
    const QString window = WaitForTitledWindow();
    ASSERT_FALSE(window.isEmpty()) << "no main window";
    if (GetParam().inOptions) {
        Xdotool({ QStringLiteral("windowfocus"), QStringLiteral("--sync"), window });
        Xdotool({ QStringLiteral("key"), QStringLiteral("alt+t") });
        ASSERT_TRUE(WaitFor([&] { return VisibleWindows() == 2; }, 5000)) << "no Tools menu";
        Xdotool({ QStringLiteral("key"), QStringLiteral("o") });
        ASSERT_TRUE(WaitFor(
            [&] {
                return !Xdotool({ QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                    QStringLiteral("^Program Options$") })
                            .isEmpty();
            },
            10000))
            << "no Options window";
    }
    ASSERT_EQ(::kill(static_cast<pid_t>(xvfb.processId()), GetParam().signal), 0);
    ASSERT_TRUE(xvfb.waitForFinished(30000));
    ASSERT_TRUE(glyphx.waitForFinished(30000)) << "the program outlived its display";
    const QString err = QString::fromLocal8Bit(glyphx.readAllStandardError());
    EXPECT_EQ(glyphx.exitStatus(), QProcess::NormalExit) << "ended by a signal: " << err.toStdString();
    EXPECT_EQ(glyphx.exitCode(), 1);
    EXPECT_TRUE(err.contains(QStringLiteral("glyphx: the display is gone; ending\n"))) << err.toStdString();
    for (const char* fault : { "double free", "corruption", "AddressSanitizer", "runtime error" })
        EXPECT_FALSE(err.contains(QString::fromLatin1(fault))) << err.toStdString();
    EXPECT_EQ(StoredGeometry(), "1500,1200,9000,7500");
    EXPECT_EQ(Stored("SplitPos"), QStringLiteral("2500")) << "the unload did not run";
    EXPECT_EQ(rt::GetSetting(QStringLiteral("Glyphx"), QStringLiteral("Menu"), QStringLiteral("Bold")),
        QStringLiteral("False"));
}

INSTANTIATE_TEST_SUITE_P(Table, DisplayLoss,
    ::testing::Values(LostDisplay { "XServerEnded", SIGTERM, false }, LostDisplay { "XServerKilled", SIGKILL, false },
        LostDisplay { "XServerKilledUnderOptions", SIGKILL, true }),
    [](const ::testing::TestParamInfo<LostDisplay>& info) { return std::string(info.param.name); });

// Lost while the start-up failure box waits: the program ends as cleanly, and the half-built window
// writes nothing back over the value that failed.
TEST_F(GlyphxProcess, ADisplayLostUnderTheStartUpFailureBoxWritesNothingBack)
{
    Store("MainWidth", "abc");
    ASSERT_NO_FATAL_FAILURE(StartGlyphx());
    ASSERT_FALSE(WaitForTitledWindow().isEmpty()) << "no failure box";
    ASSERT_EQ(::kill(static_cast<pid_t>(xvfb.processId()), SIGKILL), 0);
    ASSERT_TRUE(xvfb.waitForFinished(30000));
    ASSERT_TRUE(glyphx.waitForFinished(30000)) << "the program outlived its display";
    const QString err = QString::fromLocal8Bit(glyphx.readAllStandardError());
    EXPECT_EQ(glyphx.exitStatus(), QProcess::NormalExit) << "ended by a signal: " << err.toStdString();
    EXPECT_EQ(glyphx.exitCode(), 1);
    EXPECT_EQ(Stored("MainWidth"), QStringLiteral("abc"));
    EXPECT_EQ(rt::GetSetting(
                  QStringLiteral("Glyphx"), QStringLiteral("Menu"), QStringLiteral("Bold"), QStringLiteral("absent")),
        QStringLiteral("absent"));
}

// The same, with a real window manager (openbox) framing the window and resizing it for the user.
class GlyphxUnderOpenbox : public GlyphxProcess {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(GlyphxProcess::SetUp());
        // An empty home of its own: no user's openbox configuration is read.
        const QString home = testing_support::TestRoot() + QStringLiteral("/openbox-home-") + display.mid(1);
        QDir().mkpath(home);
        QProcessEnvironment wmEnv = env;
        wmEnv.insert(QStringLiteral("HOME"), home);
        wmEnv.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        openbox.setProcessEnvironment(wmEnv);
        openbox.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        openbox.setStandardOutputFile(QProcess::nullDevice());
        openbox.start(QStringLiteral("openbox"), { QStringLiteral("--sm-disable") });
        ASSERT_TRUE(openbox.waitForStarted(10000)) << "openbox is not installed";
        // It manages the display once it announces itself on the root window.
        ASSERT_TRUE(WaitFor(
            [&] {
                return Tool(
                    QStringLiteral("xprop"), { QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK") })
                    .contains(QStringLiteral("window id"));
            },
            20000))
            << "openbox did not take the display";
    }

    void TearDown() override
    {
        End(glyphx);
        End(openbox); // by its PID, before its display goes
        GlyphxProcess::TearDown();
    }

    // The numbers after "=" in xprop's line for a CARDINAL property; empty while it is not set.
    QList<int> Cardinals(const QString& window, const QString& property)
    {
        const QString out = Tool(QStringLiteral("xprop"), { QStringLiteral("-id"), window, property });
        QList<int> values;
        const int eq = out.indexOf(QLatin1Char('='));
        if (eq < 0)
            return values;
        for (const QString& v : out.mid(eq + 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
            values << v.trimmed().toInt();
        return values;
    }

    struct Extents {
        int left = 0, right = 0, top = 0, bottom = 0;
    };

    // Left, right, top and bottom of the frame, once openbox has framed the window.
    bool FrameExtents(const QString& window, Extents& e)
    {
        const QList<int> v = Cardinals(window, QStringLiteral("_NET_FRAME_EXTENTS"));
        if (v.size() != 4)
            return false;
        e = { v[0], v[1], v[2], v[3] };
        return true;
    }

    // The outer rectangle, frame included, from the client's place on the root window (xwininfo;
    // xdotool's position counts the frame twice under a reparenting manager).
    QRect Outer(const QString& window, const Extents& e)
    {
        const QString out = Tool(QStringLiteral("xwininfo"), { QStringLiteral("-id"), window });
        auto field = [&](const char* name) {
            const QRegularExpressionMatch m
                = QRegularExpression(QStringLiteral("%1:\\s*(-?\\d+)").arg(QLatin1String(name))).match(out);
            return m.hasMatch() ? m.captured(1).toInt() : -1;
        };
        return QRect(field("Absolute upper-left X") - e.left, field("Absolute upper-left Y") - e.top,
            field("Width") + e.left + e.right, field("Height") + e.top + e.bottom);
    }

    // Presses the left button on the frame's bottom-right corner and drags it through the points.
    void DragCorner(const QRect& outer, const QList<QPoint>& path)
    {
        Xdotool({ QStringLiteral("mousemove"), QString::number(outer.right()), QString::number(outer.bottom()) });
        Xdotool({ QStringLiteral("mousedown"), QStringLiteral("1") });
        for (const QPoint& p : path)
            Xdotool({ QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y()) });
        Xdotool({ QStringLiteral("mouseup"), QStringLiteral("1") });
    }

    QProcess openbox;
};

TEST_F(GlyphxUnderOpenbox, TheFramedWindowCannotBeDraggedSmallerThan500By300)
{
    ASSERT_NO_FATAL_FAILURE(StartGlyphx());
    const QString window = WaitForTitledWindow();
    ASSERT_FALSE(window.isEmpty()) << "no window titled Orvane Glyphary";
    Extents e;
    ASSERT_TRUE(WaitFor([&] { return FrameExtents(window, e); }, 20000)) << "openbox never framed the window";
    ASSERT_GT(e.top, 0) << "a frame with no title bar tests nothing";

    // The minimum asked of the window manager is of the inside; with the frame it is 500 by 300.
    // It is worked out again once the frame is known, so it may take a moment to be right.
    QSize minimum;
    WaitFor(
        [&] {
            minimum = HintSize(window, QStringLiteral("minimum"));
            return minimum == QSize(500 - e.left - e.right, 300 - e.top - e.bottom);
        },
        20000);
    EXPECT_TRUE(minimum.isValid()) << "no program-specified minimum size";
    EXPECT_EQ(minimum.width() + e.left + e.right, 500);
    EXPECT_EQ(minimum.height() + e.top + e.bottom, 300);
    const QSize maximum = HintSize(window, QStringLiteral("maximum"));
    if (maximum.isValid()) {
        EXPECT_GE(maximum.width(), 16384);
        EXPECT_GE(maximum.height(), 16384);
    }

    // The default 433-pixel width opens widened to the minimum.
    QRect outer;
    EXPECT_TRUE(WaitFor([&] { return (outer = Outer(window, e)).width() == 500; }, 20000)) << outer.width();
    const QRect start = outer;
    ASSERT_GT(start.height(), 300) << "the drag up must have room to shrink";

    // A drag outwards grows the window by as much as the corner moved: the drag is real.
    const QPoint grow(200, 150);
    const QPoint corner = start.bottomRight();
    DragCorner(start, { corner + QPoint(50, 40), corner + QPoint(120, 90), corner + grow });
    EXPECT_TRUE(
        WaitFor([&] { return (outer = Outer(window, e)).size() == start.size() + QSize(grow.x(), grow.y()); }, 20000))
        << "after the outward drag: " << outer.width() << "x" << outer.height();
    ASSERT_GT(outer.width(), start.width()) << "the corner drag did not resize the window";
    ASSERT_GT(outer.height(), start.height());
    EXPECT_EQ(outer.topLeft(), start.topLeft()) << "the opposite corner stays put";

    // A drag far up and left, past the top-left corner, stops at the minimum.
    const QRect big = outer;
    DragCorner(
        big, { big.bottomRight() - QPoint(150, 150), big.center(), big.topLeft() - QPoint(20, 20), QPoint(5, 5) });
    WaitFor([&] { return (outer = Outer(window, e)).width() <= 500 && outer.height() <= 300; }, 20000);
    EXPECT_EQ(outer.width(), 500) << "after the inward drag";
    EXPECT_EQ(outer.height(), 300) << "after the inward drag";
}

// Start, close, start, close under a framing window manager gives the same window each time: the
// outer size saved is the outer size restored, not the inside one with the frame added again.
TEST_F(GlyphxUnderOpenbox, StartAndCloseTwiceSavesTheSameGeometry)
{
    Store("MainLeft", "1500");
    Store("MainTop", "1200");
    Store("MainWidth", "9000");
    Store("MainHeight", "7500");
    std::vector<std::string> saved;
    for (int run = 0; run < 2; ++run) {
        ASSERT_NO_FATAL_FAILURE(StartGlyphx());
        const QString window = WaitForTitledWindow();
        ASSERT_FALSE(window.isEmpty()) << "no main window, run " << run;
        Extents e;
        ASSERT_TRUE(WaitFor([&] { return FrameExtents(window, e); }, 20000)) << "openbox never framed the window";
        ASSERT_GT(e.top, 0) << "a frame with no title bar tests nothing";
        // 9000 by 7500 twips are 600 by 500 pixels, frame included.
        QRect outer;
        EXPECT_TRUE(WaitFor([&] { return (outer = Outer(window, e)).size() == QSize(600, 500); }, 20000))
            << "run " << run << ": " << outer.width() << "x" << outer.height();
        ASSERT_NO_FATAL_FAILURE(ExitByFileExit(window));
        saved.push_back(StoredGeometry());
    }
    EXPECT_EQ(saved[0], "1500,1200,9000,7500");
    EXPECT_EQ(saved[1], saved[0]);
}

// A box opens over the window it belongs to, as its transient, even with the window far from the
// screen's centre.
TEST_F(GlyphxUnderOpenbox, ABoxIsCentredOnItsWindowAndTransientForIt)
{
    Store("MainLeft", "300");
    Store("MainTop", "300");
    Store("MainWidth", "9000");
    Store("MainHeight", "7500");
    ASSERT_NO_FATAL_FAILURE(StartGlyphx({ testing_support::FileThatIsNoFont(QStringLiteral("bad.ttf")) }));
    // The box may map before the main window does (a slow start), so the two are told apart by
    // which is transient for which, not by which came first.
    QStringList titled;
    ASSERT_TRUE(WaitFor(
        [&] {
            titled = Xdotool({ QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                 QStringLiteral("^Orvane Glyphary$") })
                         .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            return titled.size() >= 2;
        },
        30000))
        << "no box for the file that is no font";
    ASSERT_EQ(titled.size(), 2);
    const auto transientFor = [&](const QString& id) {
        const QString transient
            = Tool(QStringLiteral("xprop"), { QStringLiteral("-id"), id, QStringLiteral("WM_TRANSIENT_FOR") });
        const QRegularExpressionMatch owner
            = QRegularExpression(QStringLiteral("window id # (0x[0-9a-f]+)")).match(transient);
        return owner.hasMatch() ? QString::number(owner.captured(1).toULongLong(nullptr, 16)) : QString();
    };
    const QString firstOwner = transientFor(titled[0]), secondOwner = transientFor(titled[1]);
    ASSERT_NE(firstOwner.isEmpty(), secondOwner.isEmpty()) << "exactly one of the two windows is a transient";
    const QString box = firstOwner.isEmpty() ? titled[1] : titled[0];
    const QString window = firstOwner.isEmpty() ? titled[0] : titled[1];
    EXPECT_EQ(firstOwner.isEmpty() ? secondOwner : firstOwner, window) << "transient for another window";
    Extents we, be;
    ASSERT_TRUE(WaitFor([&] { return FrameExtents(window, we) && FrameExtents(box, be); }, 20000));
    QRect outerWindow, outerBox;
    EXPECT_TRUE(WaitFor(
        [&] {
            outerWindow = Outer(window, we);
            outerBox = Outer(box, be);
            return (outerBox.center() - outerWindow.center()).manhattanLength() <= 8;
        },
        10000))
        << "the box at " << outerBox.x() << "," << outerBox.y() << " " << outerBox.width() << "x" << outerBox.height()
        << ", its window at " << outerWindow.x() << "," << outerWindow.y() << " " << outerWindow.width() << "x"
        << outerWindow.height();
    Xdotool({ QStringLiteral("windowfocus"), QStringLiteral("--sync"), box });
    Xdotool({ QStringLiteral("key"), QStringLiteral("Return") });
}

} // namespace
