#include "Process.h"

#include <QCoreApplication>
#include <QtGlobal>
#include <unistd.h>

namespace ui {

void PrepareProcess()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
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
    if (!flags.contains("--js-flags"))
        add("--js-flags=--jitless");
    // The zygotes exist to start sandboxed processes. Without the sandbox (root, or the user's own
    // choice) the renderer is started directly, which spares two processes (some 70 MiB).
    if (qEnvironmentVariable("QTWEBENGINE_DISABLE_SANDBOX") == QLatin1String("1") && !flags.contains("--no-zygote"))
        add("--no-zygote");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
}

} // namespace ui
