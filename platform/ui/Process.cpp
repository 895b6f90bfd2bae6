#include "Process.h"

#include "shell/Shell.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QThread>
#include <QtGlobal>
#include <atomic>
#include <cstdio>
#include <unistd.h>
#include <xcb/xcb.h>

namespace ui {

void PrepareProcess()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    for (const char* name :
        { "QT_QUICK_BACKEND", "QT_XCB_GL_INTEGRATION", "QTWEBENGINE_DISABLE_SANDBOX", "QTWEBENGINE_CHROMIUM_FLAGS" })
        shell::KeepFromOpenedPrograms(name);
    // The pages are text, drawn well in software: without an OpenGL context this process loads no
    // GL driver (Mesa's software one alone is some 40 MiB) and compiles no shaders at its first
    // start. A user's own choice of either stays.
    if (!qEnvironmentVariableIsSet("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Page scripts never run; only our own short scripts do, which need no compiler: V8 without
    // one spares the renderer some 2 MiB. A user's own V8 flags stay.
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    const auto add = [&flags](const char* flag) { flags += QByteArray(flags.isEmpty() ? "" : " ") + flag; };
    // WebAssembly needs the compiler too: said so, V8 would warn of the conflict at every start.
    if (!flags.contains("--js-flags"))
        add("--js-flags=\"--jitless --no-expose-wasm\"");
    // The zygotes exist to start sandboxed processes. Without the sandbox (root, or the user's own
    // choice) the renderer is started directly, which spares two processes (some 70 MiB).
    if (qEnvironmentVariable("QTWEBENGINE_DISABLE_SANDBOX") == QLatin1String("1") && !flags.contains("--no-zygote"))
        add("--no-zygote");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
}

namespace {

QtMessageHandler g_beforeQuiet = nullptr;

// Qt's own notes and warnings (the page engine's set-up, a missing GL context, the runtime folder)
// are for whoever debugs the program; errors stay.
void QuietMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtInfoMsg || type == QtWarningMsg)
        return;
    if (g_beforeQuiet)
        g_beforeQuiet(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

void QuietDiagnostics()
{
    if (qgetenv("GLYPHARY_DIAGNOSTICS") == "1")
        return;
    g_beforeQuiet = qInstallMessageHandler(&QuietMessages);
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.contains("--log-level")) {
        // The page engine's own log: fatal errors only.
        flags += QByteArray(flags.isEmpty() ? "" : " ") + "--log-level=3";
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
    }
}

bool DisplayReachable(const QString& platform, const QString& xDisplay)
{
    const auto reachesX = [&xDisplay] {
        const QByteArray name = xDisplay.isEmpty() ? qgetenv("DISPLAY") : QFile::encodeName(xDisplay);
        if (name.isEmpty())
            return false;
        xcb_connection_t* c = xcb_connect(name.constData(), nullptr);
        const bool ok = xcb_connection_has_error(c) == 0;
        xcb_disconnect(c);
        return ok;
    };
    const auto reachesWayland = [] { return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"); };
    const QString chosen = platform.isEmpty() ? qEnvironmentVariable("QT_QPA_PLATFORM") : platform;
    if (chosen.isEmpty())
        return reachesX() || reachesWayland();
    // A list is tried in order: one that works is enough.
    for (const QString& entry : chosen.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString name = entry.section(QLatin1Char(':'), 0, 0).trimmed();
        if (name == QLatin1String("xcb")) {
            if (reachesX())
                return true;
        } else if (name.startsWith(QLatin1String("wayland"))) {
            if (reachesWayland())
                return true;
        } else {
            return true;
        }
    }
    return false;
}

namespace {

// Made once and never freed: another thread may be writing a message while the watch ends.
struct DisplayLossWatch {
    std::atomic<bool> active { false };
    std::atomic<bool> ending { false };
    std::atomic<QThread*> uiThread { nullptr };
    xcb_connection_t* connection = nullptr; // touched on the user-interface thread only
    std::atomic<QtMessageHandler> previous { nullptr };
    std::function<void()> lastWords; // read and written on the user-interface thread only
};

DisplayLossWatch* Watch()
{
    static DisplayLossWatch* const watch = new DisplayLossWatch;
    return watch;
}

void WatchMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    DisplayLossWatch* watch = Watch();
    if (const QtMessageHandler previous = watch->previous)
        previous(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qUtf8Printable(message));
    // Other threads go no further: the connection may end with the application meanwhile.
    if (QThread::currentThread() != watch->uiThread || !watch->active || !xcb_connection_has_error(watch->connection)
        || watch->ending.exchange(true))
        return;
    std::fprintf(stderr, "%s: the display is gone; ending\n", qUtf8Printable(QCoreApplication::applicationName()));
    try {
        if (watch->lastWords)
            watch->lastWords();
    } catch (...) {
        // The process ends all the same.
    }
    std::fflush(nullptr);
    ::_exit(1);
}

} // namespace

EndOnDisplayLoss::EndOnDisplayLoss(std::function<void()> lastWords)
{
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    DisplayLossWatch* watch = Watch();
    if (!x11 || !x11->connection() || watch->active)
        return;
    m_watching = true;
    watch->uiThread = QThread::currentThread();
    watch->connection = x11->connection();
    watch->lastWords = std::move(lastWords);
    watch->previous = qInstallMessageHandler(&WatchMessages);
    watch->active = true;
}

EndOnDisplayLoss::~EndOnDisplayLoss()
{
    if (!m_watching)
        return;
    DisplayLossWatch* watch = Watch();
    watch->active = false;
    qInstallMessageHandler(watch->previous);
    watch->lastWords = nullptr;
}

} // namespace ui
