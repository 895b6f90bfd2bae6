#include "FileSystem.h"

#include "ErrObject.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rt::FileSystem {

bool FolderWritable(const QString& path)
{
    return !path.isEmpty() && ::access(QFile::encodeName(path).constData(), W_OK | X_OK) == 0;
}

bool FileExists(const QString& path)
{
    struct stat st { };
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

void DeleteFile(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st { };
    if (path.isEmpty() || ::lstat(native.constData(), &st) != 0 || S_ISDIR(st.st_mode))
        Raise(errFileNotFound);
    // Read-only is the file's own mark, whoever asks: even root does not delete it unforced.
    if (!(st.st_mode & S_IWUSR))
        Raise(errPermissionDenied);
    if (::unlink(native.constData()) != 0)
        Raise(errno == EACCES || errno == EPERM ? errPermissionDenied : errPathFileAccess);
}

RegularFile::RegularFile(const QByteArray& nativePath)
{
    if (nativePath.isEmpty())
        return;
    struct stat st { };
    // Refused by name first, so that a device is not even opened (opening some has effects).
    if (::stat(nativePath.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return;
    // Non-blocking: a FIFO swapped in since would otherwise wait for a writer for ever.
    const int fd = ::open(nativePath.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return;
    const int flags = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return;
    }
    m_fd = fd;
    m_size = st.st_size;
}

RegularFile::~RegularFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

std::optional<QByteArray> RegularFile::Read(qint64 offset, qint64 max) const
{
    if (m_fd < 0 || offset < 0 || max < 0)
        return std::nullopt;
    QByteArray bytes(max, Qt::Uninitialized);
    qint64 got = 0;
    while (got < max) {
        const ssize_t n = ::pread(m_fd, bytes.data() + got, static_cast<size_t>(max - got), offset + got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        got += n;
    }
    bytes.truncate(got);
    return bytes;
}

} // namespace rt::FileSystem
