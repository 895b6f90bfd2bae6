#pragma once
// The file-system object: existence of files and their deletion.
#include <QString>

namespace rt::FileSystem {

// True only for a regular file (a folder, a device or a broken link is no file).
bool FileExists(const QString& path);

// Deletes a file without forcing: a read-only file is not deleted and raises error 70
// (permission denied); a missing one raises error 53 (file not found); any other failure raises
// error 75 (path/file access error).
void DeleteFile(const QString& path);

} // namespace rt::FileSystem
