#pragma once
// Installing a font file into the user's own font folder and removing the user's own faces: what
// the commands decide, and the texts they show. The file system and fontconfig are reached
// through the platform (gdi/UserFonts.h).
#include "gdi/UserFonts.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <optional>
#include <vector>

namespace FontInstall {

// A face of the file that the user's folder already holds, and the file that holds it there.
struct Installed {
    QString family;
    QByteArray file;
};
// The first of the families that a file of the user's folder holds already; a family only the
// system has is not installed there.
std::optional<Installed> InstalledByUser(const std::vector<QString>& families);

// Whether a screen face can be removed here: it has files, and all of them lie in the user's
// folder. files gets them either way.
bool Removable(const QString& family, std::vector<QByteArray>* files = nullptr);

// The texts the user reads.
QString DisplayName(const QByteArray& path);
// Why a file system call failed, as the system words it ("No space left on device").
QString Reason(int error);
// error as gdi::ReadFontFile gives it: 0 for a file that holds no font.
QString NotAFontText(const QByteArray& path, int error);
QString WriteFailedText(const QByteArray& path, const QByteArray& folder, int error);
QString ReplaceText(const Installed& installed, const QByteArray& path);
QString RemoveText(const QString& family, const std::vector<QByteArray>& files);
QString RemoveFailedText(const QByteArray& file, int error);

// The tips in English; Tip() gives one in the user's language.
inline constexpr const char* RemoveTipText
    = QT_TRANSLATE_NOOP("FontInstall", "Remove this font from your own font folder.");
inline constexpr const char* SystemFontTipText
    = QT_TRANSLATE_NOOP("FontInstall", "This font is installed for all users and cannot be removed here.");
inline constexpr const char* NoFaceTipText = QT_TRANSLATE_NOOP("FontInstall", "Select a screen font to remove it.");
inline const QString RemoveTip = QString::fromUtf8(RemoveTipText);
inline const QString SystemFontTip = QString::fromUtf8(SystemFontTipText);
inline const QString NoFaceTip = QString::fromUtf8(NoFaceTipText);
QString Tip(const char* text);

} // namespace FontInstall
