#include "Process.h"

#include <QCoreApplication>
#include <QtGlobal>
#include <unistd.h>

namespace ui {

void PrepareProcess()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

} // namespace ui
