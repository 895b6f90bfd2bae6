#include "Shell.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace shell {

namespace {

struct KeptVariable {
    QString name;
    std::optional<QString> value; // as the process was started; none if it was not set
};

std::vector<KeptVariable>& KeptVariables()
{
    static std::vector<KeptVariable> kept;
    return kept;
}

// This process's environment, less what it set for itself.
QProcessEnvironment OpenedProgramsEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const KeptVariable& kept : KeptVariables()) {
        if (kept.value)
            env.insert(kept.name, *kept.value);
        else
            env.remove(kept.name);
    }
    return env;
}

// xdg-open for the target, one argument never parsed by a shell, run in the folder with the
// environment this process was started with.
void PrepareOpener(QProcess& opener, const QString& target, const QString& folder)
{
    opener.setProgram(QStringLiteral("xdg-open"));
    opener.setArguments({ target });
    opener.setWorkingDirectory(folder);
    opener.setProcessEnvironment(OpenedProgramsEnvironment());
}

} // namespace

void KeepFromOpenedPrograms(const char* name)
{
    const QString key = QString::fromLatin1(name);
    for (const KeptVariable& kept : KeptVariables())
        if (kept.name == key)
            return;
    KeptVariables().push_back(
        { key, qEnvironmentVariableIsSet(name) ? std::optional(qEnvironmentVariable(name)) : std::nullopt });
}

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
    QProcess opener;
    PrepareOpener(opener, QString::fromUtf8(lpFile), folder);
    return opener.startDetached() ? 42 : SE_ERR_NOASSOC;
}

void OpenAddress(const QString& address, std::function<void()> failed)
{
    // Owned by the application: the opener may wait for the browser it starts (xdg-open does
    // outside a desktop environment) for as long as the browser runs.
    auto* opener = new QProcess(QCoreApplication::instance());
    PrepareOpener(*opener, address, QStringLiteral("/"));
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
