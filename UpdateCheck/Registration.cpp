/*
 * Writes and removes the D-Bus activation file through which the session bus starts the program.
 * Both operations build the file's path with FileIn, so they meet on the same file only when given
 * the same folder. A failure returns false and puts the reason in why.
 */
#include "Registration.h"

#include "typelib/Varelon.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

namespace Registration {

namespace {
QString FileIn(const QString& folder)
{
    return QDir(folder).filePath(Varelon::ServiceName + QStringLiteral(".service"));
}
} // namespace

QString DefaultServiceFolder()
{
    QString home = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative value counts as unset, so "data" leads to ~/.local/share as well.
    if (home.isEmpty() || !QDir::isAbsolutePath(home))
        home = QDir::homePath() + QStringLiteral("/.local/share");
    return home + QStringLiteral("/dbus-1/services");
}

bool RegisterServer(const QString& folder, const QString& program, QString& why)
{
    // The bus splits Exec= as a shell would: a path with other characters is quoted, and one that
    // cannot be quoted safely is refused.
    QString exec = program;
    if (exec.contains(QLatin1Char('\'')) || exec.contains(QLatin1Char('\n')) || exec.contains(QLatin1Char('\r'))
        || !QDir::isAbsolutePath(exec)) {
        why = QStringLiteral("the program's path cannot be registered: ") + program;
        return false;
    }
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9/._+-]+$"));
    // /opt/my app/server is written in single quotes because of its space, while /usr/bin/server-1
    // stays bare.
    if (!plain.match(exec).hasMatch())
        exec = QLatin1Char('\'') + exec + QLatin1Char('\'');
    // Both values are substituted in one pass, so a %2 within the name is not expanded.
    const QString text = QStringLiteral("[D-BUS Service]\nName=%1\nExec=%2\n").arg(Varelon::ServiceName, exec);
    QSaveFile file(FileIn(folder));
    // The folder has to exist before the file is opened. QSaveFile replaces the target only on
    // commit, so a failed write leaves an earlier file intact.
    if (!QDir().mkpath(folder) || !file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit()) {
        why = QStringLiteral("cannot write ") + FileIn(folder) + QStringLiteral(": ") + file.errorString();
        return false;
    }
    return true;
}

bool UnregisterServer(const QString& folder, QString& why)
{
    QFile file(FileIn(folder));
    if (file.exists() && !file.remove()) {
        why = QStringLiteral("cannot remove ") + file.fileName() + QStringLiteral(": ") + file.errorString();
        return false;
    }
    return true;
}

} // namespace Registration
