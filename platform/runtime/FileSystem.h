#pragma once
// The file-system object: existence of files and their deletion, and reading a user's file.
#include <QByteArray>
#include <QString>
#include <optional>

namespace rt::FileSystem {

// True only for a regular file (a folder, a device or a broken link is no file).
bool FileExists(const QString& path);

// Whether the calling user may create files in a folder.
bool FolderWritable(const QString& path);

// Deletes a file without forcing: a read-only file is not deleted and raises error 70
// (permission denied); a missing one raises error 53 (file not found); any other failure raises
// error 75 (path/file access error).
void DeleteFile(const QString& path);

// A regular file (links followed) opened for reading, by its name's bytes. Anything else (a FIFO,
// a device, a socket, a folder) is refused without blocking and without being read from: the
// descriptor itself is checked, since a name checked before opening may be swapped in between.
class RegularFile {
public:
    explicit RegularFile(const QByteArray& nativePath);
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    // The size when opened.
    qint64 Size() const { return m_size; }
    // Up to max bytes from the offset (fewer at the end); nothing when not open or on an error.
    std::optional<QByteArray> Read(qint64 offset, qint64 max) const;

private:
    int m_fd = -1;
    qint64 m_size = 0;
};

} // namespace rt::FileSystem
