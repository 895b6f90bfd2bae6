#include "FileSystem.h"

#include "ErrObject.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace rt::FileSystem {

bool FileExists(const QString& path)
{
    struct stat st { };
    return !path.isEmpty() && ::stat(path.toUtf8().constData(), &st) == 0 && S_ISREG(st.st_mode);
}

void DeleteFile(const QString& path)
{
    const QByteArray native = path.toUtf8();
    struct stat st { };
    if (path.isEmpty() || ::lstat(native.constData(), &st) != 0 || S_ISDIR(st.st_mode))
        Raise(errFileNotFound);
    // Read-only is the file's own mark, whoever asks: even root does not delete it unforced.
    if (!(st.st_mode & S_IWUSR))
        Raise(errPermissionDenied);
    if (::unlink(native.constData()) != 0)
        Raise(errno == EACCES || errno == EPERM ? errPermissionDenied : errPathFileAccess);
}

} // namespace rt::FileSystem
