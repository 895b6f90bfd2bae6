/*
 * Checks, deletes and names files through the runtime's file system object; the name search takes
 * its existence test as a parameter, and the public overload supplies the real one.
 */
#include "modFile.h"

#include "runtime/ErrObject.h"
#include "runtime/FileSystem.h"

#include <cstdint>
#include <limits>

bool FileExists(const QString& strPath)
{
    return rt::FileSystem::FileExists(strPath);
}

void DeleteFile(const QString& strPath)
{
    rt::FileSystem::DeleteFile(strPath);
}

QString UniqueFilename(const QString& strPath, const FilenameRules& rules)
{
    return detail::UniqueFilename(strPath, rules, &FileExists, 0);
}

QString detail::UniqueFilename(const QString& strPath, const FilenameRules& rules,
    const std::function<bool(const QString&)>& exists, std::int32_t start)
{
    if (!exists(strPath))
        return strPath;
    clsFilename name(rules);
    name.SetFullPath(strPath);
    std::int32_t n = start;
    // Reads n by reference, so each call after ++n builds the next name: with a.ttf taken it gives
    // a0.ttf, then a1.ttf.
    const auto candidate = [&] {
        return name.DriveAndPath() + rules.separator + name.file() + QString::number(n) + QLatin1Char('.') + name.Ext();
    };
    QString path = candidate();
    while (exists(path)) {
        // Tested before the increment, because overflowing a signed integer is undefined
        // behaviour.
        if (n == std::numeric_limits<std::int32_t>::max())
            rt::Raise(rt::errOverflow);
        ++n;
        path = candidate();
    }
    return path;
}
