#include "Shell.h"

#include <QProcess>
#include <QString>

namespace shell {

std::intptr_t ShellExecuteA(user::HWND, const char* lpOperation, const char* lpFile, const char* lpParameters,
    const char* lpDirectory, std::int32_t)
{
    if (!lpFile || !*lpFile)
        return ERROR_FILE_NOT_FOUND;
    if (lpOperation && *lpOperation && QString::fromUtf8(lpOperation) != QLatin1String("open"))
        return SE_ERR_NOASSOC;
    if (lpParameters && *lpParameters)
        return SE_ERR_NOASSOC;
    const QString folder = lpDirectory && *lpDirectory ? QString::fromUtf8(lpDirectory) : QStringLiteral("/");
    // The target is one argument of xdg-open, never parsed by a shell.
    const bool started = QProcess::startDetached(QStringLiteral("xdg-open"), { QString::fromUtf8(lpFile) }, folder);
    return started ? 42 : SE_ERR_NOASSOC;
}

} // namespace shell
