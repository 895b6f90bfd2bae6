/*
 * Decides whether a family is already in the user's font folder and whether it can be removed, and
 * words the messages around both. The decisions look up a family's files and test where each one
 * lies. The messages pass paths through DisplayName and error numbers through Reason, and nothing
 * here changes a file.
 */
#include "FontInstall.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <cstring>

namespace FontInstall {

std::optional<Installed> InstalledByUser(const std::vector<QString>& families)
{
    // The order of families decides: a hit for the first one is returned before the second is
    // looked up.
    for (const QString& family : families)
        for (const QByteArray& file : gdi::FamilyFiles(family))
            if (gdi::InUserFontFolder(file))
                return Installed { family, file };
    return std::nullopt;
}

bool Removable(const QString& family, std::vector<QByteArray>* files)
{
    std::vector<QByteArray> found = gdi::FamilyFiles(family);
    // A family without files must start as false, since the loop would otherwise leave it
    // removable. One file outside the user's folder is enough to refuse.
    bool removable = !found.empty();
    for (const QByteArray& file : found)
        removable = removable && gdi::InUserFontFolder(file);
    if (files)
        *files = std::move(found);
    return removable;
}

QString DisplayName(const QByteArray& path)
{
    // Control characters would break the box's lines; the name stays recognisable.
    QString name = QFile::decodeName(path);
    // Each character is replaced one for one, so a line break in a name shows as a single U+FFFD
    // and the length stays the same.
    for (QChar& c : name)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            c = QChar(0xfffd);
    return name;
}

QString Reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString Tip(const char* text)
{
    return QCoreApplication::translate("FontInstall", text);
}

QString NotAFontText(const QByteArray& path, int error)
{
    QString why;
    // Zero is tested first because it is no system error, and strerror would describe it as
    // success.
    if (error == 0)
        why = QCoreApplication::translate("FontInstall", "it is not a font file this program can read");
    else if (error == EISDIR)
        why = QCoreApplication::translate("FontInstall", "it is a folder, not a file");
    else if (error == EINVAL)
        why = QCoreApplication::translate("FontInstall", "it is not a regular file (a FIFO, a device or a socket)");
    else
        why = Reason(error);
    // Both values go in through one arg call, so a file name that contains "%2" is not filled in
    // by the reason.
    return QCoreApplication::translate("FontInstall", "The file \"%1\" cannot be installed: %2.")
        .arg(DisplayName(path), why);
}

QString WriteFailedText(const QByteArray& path, const QByteArray& folder, int error)
{
    return QCoreApplication::translate("FontInstall",
        "The font file \"%1\" could not be installed in your font folder \"%2\": %3.\r\n\r\nNothing was changed.")
        .arg(DisplayName(path), DisplayName(folder), Reason(error));
}

QString ReplaceText(const Installed& installed, const QByteArray& path)
{
    return QCoreApplication::translate("FontInstall",
        "The font \"%1\" is already installed in your font folder as \"%2\".\r\n\r\nReplace it with \"%3\"?")
        .arg(installed.family, DisplayName(installed.file), DisplayName(path));
}

QString RemoveText(const QString& family, const std::vector<QByteArray>& files)
{
    QString list;
    // Each name brings its own line break, so the first one follows a blank line after the
    // heading.
    for (const QByteArray& file : files)
        list += QStringLiteral("\r\n") + DisplayName(file);
    return QCoreApplication::translate(
        "FontInstall", "Remove the font \"%1\"?\r\n\r\nThese files will be deleted from your font folder:\r\n%2")
        .arg(family, list);
}

QString RemoveFailedText(const QByteArray& file, int error)
{
    return QCoreApplication::translate("FontInstall", "The file \"%1\" could not be removed: %2.")
        .arg(DisplayName(file), Reason(error));
}

} // namespace FontInstall
