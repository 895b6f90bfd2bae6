#pragma once
// A font file opened for FreeType and fontconfig: once, without blocking on a FIFO or a device, and
// read through its descriptor so that what they read is the file that was checked.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace fontfacts::detail {

class OpenFile {
public:
    explicit OpenFile(const QString& path)
    {
        m_fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (m_fd < 0) {
            m_why = QString::fromLocal8Bit(std::strerror(errno));
            return;
        }
        struct stat st { };
        if (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            m_why = QStringLiteral("not a regular file");
            return;
        }
        if (st.st_size == 0) {
            m_why = QStringLiteral("the file is empty");
            return;
        }
        m_name = QByteArray("/proc/self/fd/") + QByteArray::number(m_fd);
    }
    ~OpenFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    bool Ok() const { return !m_name.isEmpty(); }
    const QByteArray& Name() const { return m_name; }
    const QString& Why() const { return m_why; }

private:
    int m_fd = -1;
    QByteArray m_name;
    QString m_why;
};

struct Library {
    FT_Library ft = nullptr;
    Library() { FT_Init_FreeType(&ft); }
    ~Library()
    {
        if (ft)
            FT_Done_FreeType(ft);
    }
};

struct Face {
    FT_Face face = nullptr;
    // Opens the face of the file at the index; false, holding none, where that fails.
    bool Open(const OpenFile& file, const Library& library, int index)
    {
        return file.Ok() && library.ft && index >= 0
            && FT_New_Face(library.ft, file.Name().constData(), index, &face) == 0;
    }
    ~Face()
    {
        if (face)
            FT_Done_Face(face);
    }
};

// A bitmap strike's height in whole pixels, as its ppem gives it where the file says one.
inline int StrikeHeight(const FT_Bitmap_Size& size)
{
    return size.y_ppem ? static_cast<int>((size.y_ppem + 32) >> 6) : size.height;
}

} // namespace fontfacts::detail
