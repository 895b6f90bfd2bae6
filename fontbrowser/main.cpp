// Glyphx: the font browser.
#include "CommandLine.h"
#include "OutsideFiles.h"
#include "Translations.h"
#include "fontlookup/Catalogue.h"
#include "frmMain.h"
#include "gdi/Gdi.h"
#include "modMain.h"
#include "runtime/Forms.h"
#include "ui/Process.h"
#include "ui/ScreenReaders.h"

#include <QApplication>
#include <QFile>
#include <QSocketNotifier>
#include <QWidget>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <unistd.h>
#include <vector>

namespace {

int g_signalPipe[2] = { -1, -1 };

// Only an async-signal-safe write: the event loop does the work.
void OnEndSignal(int number)
{
    const int saved = errno;
    const char byte = static_cast<char>(number);
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &byte, 1);
    errno = saved;
}

// A session ending (SIGTERM, SIGHUP) or Ctrl+C (SIGINT) closes the main window as the user would,
// so that its unload saves the settings before the process ends.
void CloseOnEndSignals(QObject* parent)
{
    if (::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return; // the signals keep their default action
    auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, parent);
    QObject::connect(notifier, &QSocketNotifier::activated, [] {
        char drain[64];
        while (::read(g_signalPipe[0], drain, sizeof drain) > 0) { }
        if (frmMain* f = modMain::MainForm(); f && f->IsLoaded()) {
            f->Window()->close();
            return;
        }
        // No main window yet (or any more): end any box that is open. Before the application's own
        // loop runs (the start-up failure box), quit() alone would not end the box's.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->isModal())
                w->close();
        QCoreApplication::quit();
    });
    struct sigaction action { };
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : { SIGTERM, SIGHUP, SIGINT })
        ::sigaction(number, &action, nullptr);
}

void Write(std::FILE* to, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), to);
    std::fflush(to);
}

} // namespace

int main(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QFile::decodeName(argv[i]));
    const CommandLine::Request request = CommandLine::Parse(args);
    // A name whose bytes are not UTF-8 does not come back from its text: it cannot be opened.
    QStringList files;
    int unreadable = 0;
    for (const QString& file : request.files) {
        bool readable = true;
        for (int i = 1; i < argc && readable; ++i)
            readable = args[i - 1] != file || QFile::encodeName(file) == QByteArray(argv[i]);
        if (readable)
            files.append(file);
        else
            ++unreadable;
    }
    // The command line's answers come before the program's application exists; an application
    // of their own lets them be in the user's language.
    std::optional<QCoreApplication> texts;
    if (request.action != CommandLine::Action::Run || !ui::DisplayReachable(request.platform, request.display)) {
        static char name[] = "glyphx";
        static char* textsArgv[] = { name, nullptr };
        static int textsArgc = 1;
        texts.emplace(textsArgc, textsArgv);
        InstallTranslations();
    }
    switch (request.action) {
    case CommandLine::Action::Help:
        Write(stdout, CommandLine::Usage());
        return 0;
    case CommandLine::Action::Version:
        Write(stdout, CommandLine::VersionText());
        return 0;
    case CommandLine::Action::Refuse:
        Write(stderr, CommandLine::Refusal(request) + CommandLine::Usage());
        return 2;
    case CommandLine::Action::Run:
        break;
    }
    if (texts) {
        Write(stderr,
            QCoreApplication::translate("CommandLine",
                "glyphx: cannot open a display; this program needs a graphical session (set DISPLAY or "
                "WAYLAND_DISPLAY)\n"));
        return 1;
    }

    ui::PrepareProcess();
    ui::QuietDiagnostics();
    ui::PrepareScreenReaders();
    // Thousands of fonts take a while to list: they are read while the window is being built.
    fontlookup::Catalogue catalogue(&gdi::ReadScreenFamilies);
    // Qt sees its own options alone, the very arguments given, in order (and no program name if
    // started without one): the file names are ours, whatever they look like.
    std::vector<char*> qtArgv;
    if (argc > 0)
        qtArgv.push_back(argv[0]);
    for (const int i : request.qtArguments)
        qtArgv.push_back(argv[i + 1]);
    int qtArgc = static_cast<int>(qtArgv.size());
    qtArgv.push_back(nullptr);
    QApplication app(qtArgc, qtArgv.data());
    QApplication::setApplicationName(QStringLiteral("glyphx"));
    InstallTranslations();
    // The installed desktop entry: Wayland desktops match the window to its name and icon by it.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.orvane.glyphary"));
    ui::FollowScreenReaders();
    // The program ends when its last window is unloaded, hidden ones included.
    QApplication::setQuitOnLastWindowClosed(false);
    CloseOnEndSignals(&app);
    // A display that goes away unloads the main window as a close would, so that its settings
    // are saved, and ends the process before Qt's exit() tears it down under its windows.
    const ui::EndOnDisplayLoss onDisplayLoss([&catalogue] {
        if (frmMain* f = modMain::MainForm(); f && f->IsLoaded())
            f->Unload();
        catalogue.Join();
    });
    modMain::Main();
    int rc = 0;
    if (rt::Forms::Count() > 0) {
        OutsideFiles::Preview(files, OutsideFiles::NameNotice(unreadable));
        rc = QApplication::exec();
    }
    modMain::ReleaseMainForm();
    return rc;
}
