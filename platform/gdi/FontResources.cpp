// Font resources: font files added to the process's font table (fontconfig's application fonts,
// which the enumeration and the browser read, and Qt's application fonts) and removed again.
#include "Gdi.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHash>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gdi {

namespace {

const QByteArray ResourceMagic = "GLYPHARY-FONT-RESOURCE 1\n";
constexpr qint64 MaxFontFileSize = 256LL * 1024 * 1024;

struct Added {
    QString fontFile;
    int faces = 0;
    int qtId = -1;
    int count = 0;
};

// By resource path as given.
QHash<QString, Added>& Resources()
{
    static QHash<QString, Added> resources;
    return resources;
}

bool IsReadableFile(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isReadable();
}

// The font file a resource stands for: the file a ".fot" names, or the file itself.
QString FontFileOf(const QString& resource)
{
    QFile f(resource);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray head = f.read(ResourceMagic.size() + 4096);
    if (!head.startsWith(ResourceMagic))
        return resource;
    const QByteArray rest = head.mid(ResourceMagic.size());
    const QString named = QString::fromUtf8(rest.left(rest.indexOf('\n')));
    return QFileInfo(named).isAbsolute() ? named : QString();
}

// The number of faces FreeType reads whole from the file, or 0.
int CountFaces(const QString& file)
{
    const QFileInfo info(file);
    if (!IsReadableFile(file) || info.size() == 0 || info.size() > MaxFontFileSize)
        return 0;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return 0;
    const QByteArray native = QFile::encodeName(file);
    int faces = 0;
    FT_Face face = nullptr;
    if (FT_New_Face(library, native.constData(), -1, &face) == 0) {
        const long count = face->num_faces;
        FT_Done_Face(face);
        faces = static_cast<int>(count);
        for (long i = 0; i < count && faces > 0; ++i) {
            // Every face must open and draw a glyph; a truncated file fails here.
            if (FT_New_Face(library, native.constData(), i, &face) != 0) {
                faces = 0;
                break;
            }
            const bool usable = face->num_glyphs > 0 && face->family_name && *face->family_name
                && (!FT_IS_SCALABLE(face) || FT_Set_Char_Size(face, 0, 12 * 64, 96, 96) == 0)
                && FT_Load_Glyph(face, face->num_glyphs - 1, FT_LOAD_DEFAULT) == 0;
            FT_Done_Face(face);
            if (!usable)
                faces = 0;
        }
    }
    FT_Done_FreeType(library);
    return faces;
}

// fontconfig cannot drop one application font: it drops them all and takes the others back.
void ReloadApplicationFonts()
{
    FcConfig* config = FcConfigGetCurrent();
    FcConfigAppFontClear(config);
    for (const Added& a : Resources())
        FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(QFile::encodeName(a.fontFile).constData()));
    ScreenFontsChanged();
}

} // namespace

int CreateScalableFontResourceA(DWORD, const char* lpszFontRes, const char* lpszFontFile, const char* lpszCurrentPath)
{
    if (!lpszFontRes || !*lpszFontRes || !lpszFontFile || !*lpszFontFile)
        return 0;
    QString font = QString::fromUtf8(lpszFontFile);
    if (QFileInfo(font).isRelative() && lpszCurrentPath && *lpszCurrentPath)
        font = QDir(QString::fromUtf8(lpszCurrentPath)).filePath(font);
    font = QFileInfo(font).absoluteFilePath();
    if (!IsReadableFile(font))
        return 0;
    // Made new, never over a file that is there already.
    const int fd = ::open(lpszFontRes, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return 0;
    const QByteArray content = ResourceMagic + font.toUtf8() + '\n';
    const bool written = ::write(fd, content.constData(), static_cast<size_t>(content.size())) == content.size();
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        ::unlink(lpszFontRes);
        return 0;
    }
    return 1;
}

int AddFontResourceA(const char* lpszFilename)
{
    if (!lpszFilename || !*lpszFilename)
        return 0;
    const QString resource = QString::fromUtf8(lpszFilename);
    if (auto it = Resources().find(resource); it != Resources().end()) {
        ++it->count;
        return it->faces;
    }
    const QString font = FontFileOf(resource);
    if (font.isEmpty())
        return 0;
    const int faces = CountFaces(font);
    if (faces == 0)
        return 0;
    const QByteArray native = QFile::encodeName(font);
    if (!FcConfigAppFontAddFile(FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(native.constData())))
        return 0;
    Added added { font, faces, QFontDatabase::addApplicationFont(font), 1 };
    Resources().insert(resource, added);
    ScreenFontsChanged();
    return faces;
}

int RemoveFontResourceA(const char* lpFileName)
{
    if (!lpFileName)
        return 0;
    const auto it = Resources().find(QString::fromUtf8(lpFileName));
    if (it == Resources().end())
        return 0;
    if (--it->count > 0)
        return 1;
    if (it->qtId >= 0)
        QFontDatabase::removeApplicationFont(it->qtId);
    Resources().erase(it);
    ReloadApplicationFonts();
    return 1;
}

} // namespace gdi
