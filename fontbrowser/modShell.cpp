/*
 * Passes a target, as UTF-8 bytes, to the shell's opener.
 */
#include "modShell.h"

#include "shell/Shell.h"

void ShellOpen(const QString& target)
{
    const QByteArray file = target.toUtf8();
    shell::ShellExecuteA(0, nullptr, file.constData(), nullptr, "/", shell::SW_SHOWNORMAL);
}
