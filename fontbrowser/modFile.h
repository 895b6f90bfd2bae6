#pragma once
// File helpers over the file-system object.
#include "clsFilename.h"

#include <QString>
#include <cstdint>
#include <functional>

// True only for a regular file.
bool FileExists(const QString& strPath);
// Deletes without forcing; failures (missing, read-only) are raised to the caller.
void DeleteFile(const QString& strPath);
// The path itself when it is free, else the first free "name<n>.ext" from n = 0 on; a counter
// past the largest 32-bit value raises error 6 (overflow).
QString UniqueFilename(const QString& strPath, const FilenameRules& rules = FilenameRules::Platform());

namespace detail {
// UniqueFilename over any existence test, counting from start: what the counter does near its end.
QString UniqueFilename(const QString& strPath, const FilenameRules& rules,
    const std::function<bool(const QString&)>& exists, std::int32_t start);
} // namespace detail
