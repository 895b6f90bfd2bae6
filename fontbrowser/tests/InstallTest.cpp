// The install as a user gets it: cmake --install into a prefix of the test's own, the tree checked
// as desktops, software centres and the loader read it, and the installed program started on an X
// server of its own with a clean home, finding Oskadel and Varelon through XDG_DATA_DIRS alone.
#include "GlyphxProcess.h"
#include "PrivateBus.h"
#include "TestHttpServer.h"
#include "TestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QSettings>
#include <QSize>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

const QString Prefix = QStringLiteral(GLYPHARY_TEST_PREFIX);
const QString AppId = QStringLiteral("org.orvane.glyphary");

QString InPrefix(const QString& path)
{
    return Prefix + QLatin1Char('/') + path;
}

struct Finished {
    int code = -1;
    QString out; // standard output and error together
};

Finished RunProgram(const QString& program, const QStringList& args, const QProcessEnvironment& env = {})
{
    QProcess p;
    if (!env.isEmpty())
        p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(120000)) {
        EndProcess(p);
        return { -1, QStringLiteral("did not finish: ") + program };
    }
    return { p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromLocal8Bit(p.readAll()) };
}

// cmake --install of the build into a prefix. Everything is in the one default component: named,
// it installs all the same, and its record goes to install_manifest_Unspecified.txt, leaving the
// user's own install_manifest.txt alone.
Finished Install(const QString& prefix, const QProcessEnvironment& env = {})
{
    return RunProgram(QStringLiteral(CMAKE_COMMAND),
        { QStringLiteral("--install"), QStringLiteral(GLYPHARY_BUILD_DIR), QStringLiteral("--component"),
            QStringLiteral("Unspecified"), QStringLiteral("--prefix"), prefix },
        env);
}

QString Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The value of Key= in a key file (desktop entry, bus service); empty when absent.
QString KeyValue(const QString& path, const QString& key)
{
    const QRegularExpressionMatch m
        = QRegularExpression(QStringLiteral("^%1=(.*)$").arg(key), QRegularExpression::MultilineOption)
              .match(Read(path));
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

// Every entry under a folder, with its size and time: a file written, or made and removed again,
// changes it.
QStringList Snapshot(const QString& root)
{
    QStringList entries;
    QDirIterator it(
        root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo f(it.next());
        entries << QStringLiteral("%1 %2 %3").arg(f.filePath()).arg(f.size()).arg(f.lastModified().toMSecsSinceEpoch());
    }
    entries << QStringLiteral("%1 %2").arg(root).arg(QFileInfo(root).lastModified().toMSecsSinceEpoch());
    entries.sort();
    return entries;
}

// The installed tree, made once for the whole program and removed at its end.
class InstalledTree : public ::testing::Environment {
public:
    void SetUp() override
    {
        QDir(Prefix).removeRecursively();
        const Finished install = Install(Prefix);
        ASSERT_EQ(install.code, 0) << install.out.toStdString();
    }
    void TearDown() override { QDir(Prefix).removeRecursively(); }
};

[[maybe_unused]] ::testing::Environment* const g_installed = ::testing::AddGlobalTestEnvironment(new InstalledTree);

TEST(InstalledTree, GlyphxAloneIsOnThePathAndEverythingElseInFoldersOfItsOwn)
{
    EXPECT_EQ(QDir(InPrefix(QStringLiteral("bin"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
        QStringList { QStringLiteral("glyphx") });
    EXPECT_EQ(QDir(InPrefix(QStringLiteral("lib"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
        QStringList { QStringLiteral("glyphary") })
        << "no library on the system's library path";
    EXPECT_EQ(QDir(InPrefix(QStringLiteral("libexec"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
        QStringList { QStringLiteral("glyphary") });
    EXPECT_TRUE(QFileInfo(InPrefix(QStringLiteral("libexec/glyphary/varelon"))).isExecutable());
    EXPECT_TRUE(QFileInfo::exists(InPrefix(QStringLiteral("lib/glyphary/liboskadel.so"))));
}

TEST(InstalledTree, EachBinaryFindsOurLibrariesBesideItselfThroughItsRunPath)
{
    QProcessEnvironment clean = QProcessEnvironment::systemEnvironment();
    clean.remove(QStringLiteral("LD_LIBRARY_PATH"));
    QStringList binaries { InPrefix(QStringLiteral("bin/glyphx")),
        InPrefix(QStringLiteral("libexec/glyphary/varelon")) };
    for (const QString& lib : QDir(InPrefix(QStringLiteral("lib/glyphary"))).entryList({ QStringLiteral("*.so") }))
        binaries << InPrefix(QStringLiteral("lib/glyphary/")) + lib;
    const QString libraries = QFileInfo(InPrefix(QStringLiteral("lib/glyphary"))).canonicalFilePath();
    for (const QString& binary : binaries) {
        SCOPED_TRACE(binary.toStdString());
        const Finished dynamic = RunProgram(QStringLiteral("readelf"), { QStringLiteral("--dynamic"), binary });
        ASSERT_EQ(dynamic.code, 0) << dynamic.out.toStdString();
        EXPECT_FALSE(dynamic.out.contains(QStringLiteral("(RPATH)"))) << "a run path that would reach dependencies too";
        const QRegularExpressionMatch runpath
            = QRegularExpression(QStringLiteral(R"(\(RUNPATH\)\s+Library runpath: \[([^\]]*)\])")).match(dynamic.out);
        ASSERT_TRUE(runpath.hasMatch()) << dynamic.out.toStdString();
        for (const QString& entry : runpath.captured(1).split(QLatin1Char(':')))
            EXPECT_TRUE(entry.startsWith(QStringLiteral("$ORIGIN")))
                << "relative to the binary: " << entry.toStdString();

        const Finished loaded = RunProgram(QStringLiteral("ldd"), { binary }, clean);
        ASSERT_EQ(loaded.code, 0) << loaded.out.toStdString();
        EXPECT_FALSE(loaded.out.contains(QStringLiteral("not found"))) << loaded.out.toStdString();
        const QRegularExpression ours(
            QStringLiteral(R"(^\s*(libglyphary_\S+|liboskadel\S*) => (\S+))"), QRegularExpression::MultilineOption);
        for (auto m = ours.globalMatch(loaded.out); m.hasNext();) {
            const QRegularExpressionMatch lib = m.next();
            EXPECT_EQ(QFileInfo(lib.captured(2)).canonicalPath(), libraries) << lib.captured(1).toStdString();
        }
    }
}

TEST(InstalledTree, TheRegistrationsNameTheInstalledFilesAndNothingTheBuildsOwn)
{
    const QString classes = Read(InPrefix(QStringLiteral("share/glyphary/classes/liboskadel.classes")));
    const QRegularExpression library(QStringLiteral("^Library=(.*)$"), QRegularExpression::MultilineOption);
    int named = 0;
    for (auto m = library.globalMatch(classes); m.hasNext(); ++named)
        EXPECT_EQ(m.next().captured(1), InPrefix(QStringLiteral("lib/glyphary/liboskadel.so")));
    EXPECT_GT(named, 0) << classes.toStdString();

    const QString service = InPrefix(QStringLiteral("share/dbus-1/services/org.orvane.Varelon.service"));
    EXPECT_EQ(KeyValue(service, QStringLiteral("Name")), QStringLiteral("org.orvane.Varelon"));
    EXPECT_EQ(KeyValue(service, QStringLiteral("Exec")), InPrefix(QStringLiteral("libexec/glyphary/varelon")));

    // Where the build's own registrations point.
    const QByteArray built[] = { GLYPHARY_BUILD_DIR "/bin/", GLYPHARY_BUILD_DIR "/share/" };
    QDirIterator it(InPrefix(QStringLiteral("share")), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        const QByteArray text = f.readAll();
        for (const QByteArray& folder : built)
            EXPECT_FALSE(text.contains(folder)) << file.toStdString() << " names " << folder.toStdString();
    }
}

// A package is staged: installed under DESTDIR for the prefix it will have on the user's machine.
TEST(InstalledTree, AStagedInstallNamesTheFinalPrefixInItsRegistrations)
{
    const QTemporaryDir stage(testing_support::TestRoot() + QStringLiteral("/stage-XXXXXX"));
    ASSERT_TRUE(stage.isValid());
    const QString final = QStringLiteral("/opt/glyphary-staged-") + QFileInfo(stage.path()).fileName();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DESTDIR"), stage.path());
    const Finished install = Install(final, env);
    ASSERT_EQ(install.code, 0) << install.out.toStdString();
    EXPECT_FALSE(QFileInfo::exists(final)) << "nothing outside the stage";

    const QString staged = stage.path() + final;
    EXPECT_EQ(
        KeyValue(staged + QStringLiteral("/share/dbus-1/services/org.orvane.Varelon.service"), QStringLiteral("Exec")),
        final + QStringLiteral("/libexec/glyphary/varelon"));
    EXPECT_EQ(
        KeyValue(staged + QStringLiteral("/share/glyphary/classes/liboskadel.classes"), QStringLiteral("Library")),
        final + QStringLiteral("/lib/glyphary/liboskadel.so"));
    EXPECT_TRUE(QFileInfo(staged + QStringLiteral("/bin/glyphx")).isExecutable());
}

TEST(InstalledTree, TheDesktopEntryAndTheAppStreamMetadataValidate)
{
    const Finished entry = RunProgram(QStringLiteral("desktop-file-validate"),
        { InPrefix(QStringLiteral("share/applications/")) + AppId + QStringLiteral(".desktop") });
    EXPECT_EQ(entry.code, 0);
    EXPECT_EQ(entry.out, QString()) << "not a warning, not a hint";
    // The tree as a software centre reads it: the metadata, its desktop entry and its icon.
    const Finished metainfo = RunProgram(QStringLiteral("appstreamcli"),
        { QStringLiteral("validate-tree"), QStringLiteral("--no-net"), QStringLiteral("--strict"), Prefix });
    EXPECT_EQ(metainfo.code, 0) << metainfo.out.toStdString();
    EXPECT_TRUE(
        QFileInfo::exists(InPrefix(QStringLiteral("share/metainfo/")) + AppId + QStringLiteral(".metainfo.xml")));
}

TEST(InstalledTree, TheDesktopEntrysIconIsInTheHicolorThemeAtEachSize)
{
    const QString icon = KeyValue(
        InPrefix(QStringLiteral("share/applications/")) + AppId + QStringLiteral(".desktop"), QStringLiteral("Icon"));
    ASSERT_EQ(icon, AppId);
    const QString theme = InPrefix(QStringLiteral("share/icons/hicolor/"));
    EXPECT_TRUE(Read(theme + QStringLiteral("scalable/apps/") + icon + QStringLiteral(".svg"))
                    .contains(QStringLiteral("<svg")));
    for (const int size : { 16, 22, 24, 32, 48, 64, 128, 256, 512 }) {
        const QString png = theme + QStringLiteral("%1x%1/apps/").arg(size) + icon + QStringLiteral(".png");
        EXPECT_EQ(QImage(png).size(), QSize(size, size)) << png.toStdString();
    }
}

// The installed program as a user starts it: a home of its own with nothing registered in it, the
// prefix's data folder as the only system one, and the prefix's bin on the PATH.
class InstalledGlyphx : public GlyphxProcess {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(GlyphxProcess::SetUp());
        home = testing_support::TestRoot() + QStringLiteral("/installed-home-") + display.mid(1);
        runtime = home + QStringLiteral("/runtime");
        ASSERT_TRUE(QDir().mkpath(runtime));
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        for (const char* var : { "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME",
                 "LD_LIBRARY_PATH", "DBUS_SESSION_BUS_ADDRESS" })
            env.remove(QString::fromLatin1(var));
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        env.insert(QStringLiteral("XDG_DATA_DIRS"), InPrefix(QStringLiteral("share")));
        env.insert(QStringLiteral("PATH"), InPrefix(QStringLiteral("bin:")) + env.value(QStringLiteral("PATH")));
        before = Snapshot(Prefix);
        // What the program says goes into the test's log as it comes.
        glyphx.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    }

    void TearDown() override
    {
        GlyphxProcess::TearDown();
        EXPECT_EQ(Snapshot(Prefix), before) << "the program wrote into its install prefix";
    }

    // The main window once shown; fails the test when none came.
    QString MainWindow()
    {
        const QString window = WaitForTitledWindow();
        if (window.isEmpty()) {
            if (glyphx.state() == QProcess::NotRunning)
                ADD_FAILURE() << "no main window: the program ended, exit code " << glyphx.exitCode();
            else
                ADD_FAILURE() << "no main window, and the program is still running";
        }
        return window;
    }

    // The first visible window of the program with this exact title, waiting for it; empty if none.
    QString WaitForWindow(const QString& title)
    {
        QString found;
        WaitFor(
            [&] {
                found = Xdotool({ QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                    QLatin1Char('^') + QRegularExpression::escape(title) + QLatin1Char('$') });
                return !found.isEmpty();
            },
            60000);
        return found.section(QLatin1Char('\n'), 0, 0);
    }

    // Opens a menu from the keyboard and picks an item with the given keys.
    void Pick(const QString& window, const char* menu, const QStringList& keys)
    {
        Xdotool({ QStringLiteral("windowfocus"), QStringLiteral("--sync"), window });
        Xdotool({ QStringLiteral("key"), QStringLiteral("alt+") + QString::fromLatin1(menu) });
        ASSERT_TRUE(WaitFor([&] { return VisibleWindows() == 2; }, 5000)) << "no menu for Alt+" << menu;
        Xdotool(QStringList { QStringLiteral("key") } + keys);
    }

    // Presses the focused button of a window (Enter) and waits for the window to go.
    void PressEnterIn(const QString& window)
    {
        const int shown = VisibleWindows();
        Xdotool({ QStringLiteral("windowfocus"), QStringLiteral("--sync"), window });
        Xdotool({ QStringLiteral("key"), QStringLiteral("Return") });
        EXPECT_TRUE(WaitFor([&] { return VisibleWindows() == shown - 1; }, 10000));
    }

    QString home, runtime;
    QStringList before;
};

TEST_F(InstalledGlyphx, StartsAsItsDesktopEntrySaysAndKeepsItsWindowAtLeast500By300)
{
    const QString entry = InPrefix(QStringLiteral("share/applications/")) + AppId + QStringLiteral(".desktop");
    // The program, then the files a file manager opens with it.
    const QStringList exec = KeyValue(entry, QStringLiteral("Exec")).split(QLatin1Char(' '));
    ASSERT_EQ(exec.size(), 2);
    EXPECT_EQ(QStandardPaths::findExecutable(exec[0], { InPrefix(QStringLiteral("bin")) }), QStringLiteral(GLYPHX_EXE));
    EXPECT_EQ(exec[1], QStringLiteral("%F"));
    ASSERT_NO_FATAL_FAILURE(StartGlyphx());
    const QString window = MainWindow();
    ASSERT_FALSE(window.isEmpty());

    // The desktop tells its windows by their class, and Oskadel's limit is the minimum asked of it.
    EXPECT_TRUE(
        Tool(QStringLiteral("xprop"), { QStringLiteral("-id"), window, QStringLiteral("WM_CLASS") })
            .endsWith(QStringLiteral("\"") + KeyValue(entry, QStringLiteral("StartupWMClass")) + QStringLiteral("\"")));
    QSize minimum;
    EXPECT_TRUE(
        WaitFor([&] { return (minimum = HintSize(window, QStringLiteral("minimum"))) == QSize(500, 300); }, 20000))
        << "program-specified minimum: " << minimum.width() << "x" << minimum.height();

    ASSERT_NO_FATAL_FAILURE(ExitByFileExit(window));
    const QSettings saved(home + QStringLiteral("/.config/Glyphx/Glyphx.ini"), QSettings::IniFormat);
    EXPECT_EQ(saved.value(QStringLiteral("Settings/MainWidth")).toString(), QStringLiteral("7500"))
        << "the settings in the user's own folder";
}

TEST_F(InstalledGlyphx, PreviewsAFontFileWithItsResourceInTheUsersRuntimeFolder)
{
    ASSERT_NO_FATAL_FAILURE(StartGlyphx());
    const QString window = MainWindow();
    ASSERT_FALSE(window.isEmpty());
    ASSERT_NO_FATAL_FAILURE(Pick(window, "f", { QStringLiteral("t") }));
    const QString dialog = WaitForWindow(QStringLiteral("Select Font Resource"));
    ASSERT_FALSE(dialog.isEmpty()) << "no open-file dialog";
    // The dialog may show before it takes the keyboard: on a busy machine the first keys went elsewhere.
    Xdotool({ QStringLiteral("windowfocus"), QStringLiteral("--sync"), dialog });
    Xdotool({ QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"),
        qEnvironmentVariable("GLYPHARY_TEST_FONTS") + QStringLiteral("/extra/GlypharyPreview.ttf") });
    Xdotool({ QStringLiteral("key"), QStringLiteral("Return") });
    const QString preview = WaitForWindow(QStringLiteral("View font resource"));
    ASSERT_FALSE(preview.isEmpty()) << "no preview window";

    EXPECT_EQ(QDir(runtime).entryList({ QStringLiteral("tmpresource*.fot") }, QDir::Files),
        QStringList { QStringLiteral("tmpresource.fot") });
    PressEnterIn(preview);
    EXPECT_TRUE(WaitFor(
        [&] { return QDir(runtime).entryList({ QStringLiteral("tmpresource*.fot") }, QDir::Files).isEmpty(); }, 10000))
        << "removed once its preview has closed";
    ASSERT_NO_FATAL_FAILURE(ExitByFileExit(window));
}

TEST_F(InstalledGlyphx, ChecksForUpgradeThroughTheInstalledVarelonStartedByAPrivateBus)
{
    // The version file, reached through a proxy of the test's own: a newer version, so that the
    // answer travels all the way back to a window of its own.
    const QByteArray path = "/glyphary/version/versioncheck.asp";
    testing_http::TestHttpServer web;
    web.Fixed(path,
        "file=http://orvane.example" + path
            + "\r\nmajor=9\r\nminor=0\r\nbuild=0\r\nupdate=http://orvane.example/glyphary/download\r\n<p>Version "
              "9</p>");
    QProcessEnvironment busEnv = PrivateBus::WithoutProxy();
    busEnv.insert(QStringLiteral("http_proxy"), web.Url(QString()));
    const QString services = InPrefix(QStringLiteral("share/dbus-1/services"));
    PrivateBus bus(busEnv, services);
    ASSERT_TRUE(bus.Running()) << bus.Error().toStdString();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.Address());

    ASSERT_NO_FATAL_FAILURE(StartGlyphx());
    const QString window = MainWindow();
    ASSERT_FALSE(window.isEmpty());
    // Help: Contents, then Check For Upgrade.
    ASSERT_NO_FATAL_FAILURE(Pick(window, "h", { QStringLiteral("Down"), QStringLiteral("Return") }));
    const QString history = WaitForWindow(QStringLiteral("Version Upgrade Available"));
    ASSERT_FALSE(history.isEmpty()) << "no version history";

    // The check is held while its answer shows: its server is the installed one, started by the bus.
    const quint32 server
        = bus.OwnerPid(KeyValue(services + QStringLiteral("/org.orvane.Varelon.service"), QStringLiteral("Name")));
    ASSERT_NE(server, 0u) << "no server owns the name";
    EXPECT_EQ(QFileInfo(QStringLiteral("/proc/%1/exe").arg(server)).canonicalFilePath(),
        QFileInfo(InPrefix(QStringLiteral("libexec/glyphary/varelon"))).canonicalFilePath());
    const auto requests = web.RequestsFor(path);
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.front().target, "http://orvane.example" + path) << "through the proxy";

    PressEnterIn(history);
    ASSERT_NO_FATAL_FAILURE(ExitByFileExit(window));
}

} // namespace
