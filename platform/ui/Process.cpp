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
}

} // namespace ui
