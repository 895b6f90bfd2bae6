#include "RegularFile.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace com {

namespace {

QString Reason(int error)
{
    switch (error) {
    case ENOENT:
        return QStringLiteral("no such file");
    case ENOTDIR:
        return QStringLiteral("a part of the path is not a directory");
    case ELOOP:
        return QStringLiteral("too many levels of symbolic links");
    case EACCES:
    case EPERM:
        return QStringLiteral("permission denied");
    case ENAMETOOLONG:
        return QStringLiteral("file name too long");
    default:
        return qt_error_string(error);
    }
}

QString Kind(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("is a directory");
    if (S_ISFIFO(mode))
        return QStringLiteral("is a FIFO, not a regular file");
    if (S_ISCHR(mode))
        return QStringLiteral("is a character device, not a regular file");
    if (S_ISBLK(mode))
        return QStringLiteral("is a block device, not a regular file");
    if (S_ISSOCK(mode))
        return QStringLiteral("is a socket, not a regular file");
    return QStringLiteral("not a regular file");
}

// A descriptor of the regular file, or -1 and the reason. stat first, so that no device is ever
// opened (opening some has effects of its own); O_NONBLOCK, so that a name swapped for a FIFO
// since then does not hang the open, and fstat tells what was opened.
int OpenRegular(const QString& path, QString& why, qint64* size = nullptr)
{
    if (path.isEmpty() || path.contains(QChar(0))) {
        why = Reason(ENOENT);
        return -1;
    }
    const QByteArray name = QFile::encodeName(path);
    struct stat st { };
    if (::stat(name.constData(), &st) != 0) {
        why = Reason(errno);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        why = Kind(st.st_mode);
        return -1;
    }
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        why = Reason(errno);
        return -1;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        why = Kind(st.st_mode);
        ::close(fd);
        return -1;
    }
    if (size)
        *size = st.st_size;
    return fd;
}

} // namespace

QString WhyNotARegularFile(const QString& path)
{
    QString why;
    const int fd = OpenRegular(path, why);
    if (fd >= 0)
        ::close(fd);
    return why;
}

std::optional<QByteArray> ReadRegularFile(const QString& path, qint64 maxBytes)
{
    QString why;
    qint64 size = 0;
    const int fd = OpenRegular(path, why, &size);
    if (fd < 0)
        return std::nullopt;
    std::optional<QByteArray> data;
    if (size <= maxBytes) {
        data.emplace();
        data->reserve(static_cast<qsizetype>(size));
        char buffer[64 * 1024];
        // One byte past the limit tells a file that grew meanwhile.
        while (data && data->size() <= maxBytes) {
            const qint64 want = std::min<qint64>(sizeof buffer, maxBytes + 1 - data->size());
            const ssize_t n = ::read(fd, buffer, static_cast<size_t>(want));
            if (n == 0)
                break;
            if (n > 0)
                data->append(buffer, static_cast<qsizetype>(n));
            else if (errno != EINTR)
                data.reset();
        }
        if (data && data->size() > maxBytes)
            data.reset();
    }
    ::close(fd);
    return data;
}

} // namespace com
