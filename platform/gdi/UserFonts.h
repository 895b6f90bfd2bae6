#pragma once
// The user's own fonts: the font folder fontconfig reads for this user alone, copying a font file
// into it, deleting one from it, and telling the process's fonts that the folders changed.
//
// The folder is $XDG_DATA_HOME/fonts (~/.local/share/fonts when XDG_DATA_HOME is unset or not
// absolute), the folder fontconfig's standard configuration names with prefix="xdg".
//
// Paths are bytes as the file system has them. Everything here runs on the user-interface thread;
// the rescans wait for the font lookups of other threads (see fontlookup/FontLookups.h).
#include "runtime/ScopedSeam.h"

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace gdi {

QByteArray UserFontFolder();

// Whether a font's path lies inside the user's folder, through folders that are really there:
// a path through a link to a folder elsewhere lies elsewhere. The file itself may be a link.
bool InUserFontFolder(const QByteArray& path);

// A font file read whole: its bytes and the families it holds, as the screen enumerates them.
struct FontFile {
    QByteArray bytes;
    std::vector<QString> families; // each once, in the file's order
};
// Why a file cannot be read as a font, for a message; FontFile when it can.
struct FontFileError {
    int error = 0; // errno, or 0 when the file was read but holds no font
};
// Reads a regular file (no FIFO, device or folder is opened for long or read from) of at most
// 256 MiB, whose every face FreeType and fontconfig read.
std::optional<FontFile> ReadFontFile(const QByteArray& path, FontFileError* why = nullptr);

// The file name a font is installed under for the name it came with: its last component made a
// plain, visible, valid UTF-8 name of at most MaxInstalledName bytes, with room left for a number.
// Separators, control characters and bytes that are no UTF-8 become "_"; leading dots and blanks
// go; the extension is kept. A name with nothing left is "font" with its extension.
inline constexpr int MaxInstalledName = 200;
QByteArray InstalledFileName(const QByteArray& sourcePath);
// The n-th choice for a name (n from 1): the name itself, then "name (2).ext", "name (3).ext"...
QByteArray NumberedFileName(const QByteArray& name, int n);

// Writes the bytes into the folder under a temporary name (new, flushed to disk) and then renames
// it into place: as `fileName`, or with replace false as the first NumberedFileName that is free.
// With replace true an existing file (or link) of that name is replaced in one step. Nothing is
// left behind on a failure. Makes the folder (and its parents) with mode 0755 when missing; the
// file gets mode 0644. Gives the installed path, or nothing with the reason's errno in *error.
std::optional<QByteArray> WriteFontFile(
    const QByteArray& folder, const QByteArray& fileName, const QByteArray& bytes, bool replace, int* error);

// Deletes a file of the user's folder by its name: a link is deleted, never what it points to.
// Gives 0 or the errno.
int DeleteFontFile(const QByteArray& path);

// The font files the screen lists under a family (letter case ignored), each once: the system's
// fonts and the program's own, files only (no fonts Qt holds in memory).
std::vector<QByteArray> FamilyFiles(const QString& family);

// Reads the font folders again into the process's fonts, so that enumeration and rendering see
// files added or removed since (by the program or by any other).
void RescanFontFolders();

// Makes a newly installed file the process's own at once, for Qt's font database too; forgotten
// by ForgetInstalledFont or the end of the process.
void AddInstalledFont(const QByteArray& path);
void ForgetInstalledFont(const QByteArray& path);

// Tests: the writes of WriteFontFile, to make them fail as a full disk or a failing device does.
struct WriteSeam {
    // Instead of write(2); returns what it would, with errno set on a failure.
    std::function<long(int fd, const char* data, std::size_t size)> write;
    // Instead of fsync(2).
    std::function<int(int fd)> sync;
    // Instead of mkostemp(3) for the temporary file: a folder that cannot be written to.
    std::function<int(char* pathTemplate)> makeTemp;
};
const WriteSeam* SetWriteSeam(const WriteSeam* seam);
using ScopedWriteSeam = rt::ScopedSeam<const WriteSeam, &SetWriteSeam>;

} // namespace gdi
