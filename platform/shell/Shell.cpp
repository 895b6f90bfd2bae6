#include "Shell.h"

#include <QCoreApplication>
#include <QProcess>
#include <QString>
#include <memory>
#include <utility>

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

void OpenAddress(const QString& address, std::function<void()> failed)
{
    // Owned by the application: the opener may wait for the browser it starts (xdg-open does
    // outside a desktop environment) for as long as the browser runs.
    auto* opener = new QProcess(QCoreApplication::instance());
    opener->setProgram(QStringLiteral("xdg-open"));
    opener->setArguments({ address });
    opener->setWorkingDirectory(QStringLiteral("/"));
    opener->setStandardInputFile(QProcess::nullDevice());
    opener->setStandardOutputFile(QProcess::nullDevice());
    opener->setStandardErrorFile(QProcess::nullDevice());
    auto report = std::make_shared<std::function<void()>>(std::move(failed));
    QObject::connect(opener, &QProcess::errorOccurred, opener, [opener, report](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        if (*report)
            std::exchange(*report, nullptr)();
        opener->deleteLater();
    });
    QObject::connect(opener, &QProcess::finished, opener, [opener, report](int code, QProcess::ExitStatus status) {
        if ((status != QProcess::NormalExit || code != 0) && *report)
            std::exchange(*report, nullptr)();
        opener->deleteLater();
    });
    // Ended quietly at the quit instead of by the destructor, which complains on stderr; what it
    // started is its child, not its group, and stays.
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, opener, [opener, report] {
        *report = nullptr;
        if (opener->state() != QProcess::NotRunning) {
            opener->kill();
            opener->waitForFinished(1000);
        }
    });
    opener->start();
}

} // namespace shell
