// Font resources: font files added to the process's font table (fontconfig's application fonts,
// which the enumeration and the browser read, and Qt's application fonts) and removed again.
#include "Gdi.h"
#include "GdiInternal.h"

#include <QFile>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>

#include "fontlookup/FontLookups.h"
#include "runtime/FileSystem.h"

#include <QByteArray>
#include <QFile>
#include <QFontDatabase>
#include <QHash>

#include <fcntl.h>
#include <unistd.h>

namespace gdi {

namespace {

// Version 1 held the path as it was, up to a newline; version 2 escapes it (see EscapePath).
const QByteArray ResourceMagicV1 = "GLYPHARY-FONT-RESOURCE 1\n";
const QByteArray ResourceMagic = "GLYPHARY-FONT-RESOURCE 2\n";
constexpr qint64 MaxFontFileSize = 256LL * 1024 * 1024;
// Room for the longest path escaped whole, with its newline.
constexpr qint64 MaxResourceSize = 64 * 1024;

using rt::FileSystem::RegularFile;

struct Added {
    QByteArray fontFile;
    int faces = 0;
    int qtId = -1;
    int count = 0;
    int serial = 0; // names its faces' own family names
    std::vector<ResourceFace> named;
};

// By resource path as given.
QHash<QByteArray, Added>& Resources()
{
    static QHash<QByteArray, Added> resources;
    return resources;
}

// Every byte but printable ASCII other than "%" as "%XX": a file name is any bytes but NUL, and
// its line must hold no newline and no blank that could be trimmed. Left alone: the unreserved
// characters and these, which make 0x21-0x7e without "%".
QByteArray EscapePath(const QByteArray& path)
{
    return path.toPercentEncoding("!\"#$&'()*+,/:;<=>?@[\\]^`{|}", QByteArray(), '%');
}

// The path of an escaped line, or nothing for a line that is no escaped path.
std::optional<QByteArray> UnescapePath(const QByteArray& line)
{
    for (qsizetype i = 0; i < line.size(); ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        if (c < 0x21 || c > 0x7e)
            return std::nullopt;
        if (c == '%'
            && (i + 2 >= line.size() || !std::isxdigit(static_cast<unsigned char>(line[i + 1]))
                || !std::isxdigit(static_cast<unsigned char>(line[i + 2]))))
            return std::nullopt;
    }
    return QByteArray::fromPercentEncoding(line);
}

// The font file a resource stands for: the file a ".fot" names, or the file itself; nothing when
// the resource is no regular file to read.
std::optional<QByteArray> FontFileOf(const QByteArray& resource)
{
    const RegularFile f(resource);
    const std::optional<QByteArray> head = f.Read(0, MaxResourceSize);
    if (!head)
        return std::nullopt;
    std::optional<QByteArray> named;
    if (head->startsWith(ResourceMagic)) {
        const qsizetype end = head->indexOf('\n', ResourceMagic.size());
        if (end < 0)
            return std::nullopt; // cut short
        named = UnescapePath(head->mid(ResourceMagic.size(), end - ResourceMagic.size()));
    } else if (head->startsWith(ResourceMagicV1)) {
        const QByteArray rest = head->mid(ResourceMagicV1.size());
        named = rest.left(rest.indexOf('\n'));
    } else {
        return resource;
    }
    if (!named || !named->startsWith('/'))
        return std::nullopt;
    return named;
}

// The whole of a font file, read through one descriptor; nothing for an empty or oversized file.
std::optional<QByteArray> ReadFontFile(const QByteArray& file)
{
    const RegularFile f(file);
    if (!f.IsOpen() || f.Size() == 0 || f.Size() > MaxFontFileSize)
        return std::nullopt;
    std::optional<QByteArray> bytes = f.Read(0, f.Size());
    if (!bytes || bytes->isEmpty())
        return std::nullopt;
    return bytes;
}

// The number of faces FreeType reads whole from the font's bytes, or 0.
int CountFaces(const QByteArray& font)
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return 0;
    const auto* base = reinterpret_cast<const FT_Byte*>(font.constData());
    const auto size = static_cast<FT_Long>(font.size());
    int faces = 0;
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library, base, size, -1, &face) == 0) {
        const long count = face->num_faces;
        FT_Done_Face(face);
        faces = static_cast<int>(count);
        for (long i = 0; i < count && faces > 0; ++i) {
            // Every face must open and draw a glyph; a truncated file fails here.
            if (FT_New_Memory_Face(library, base, size, i, &face) != 0) {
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

// A path made absolute against the folder given, else the current one; bytes as they are.
QByteArray Absolute(const QByteArray& path, const char* folder)
{
    if (path.startsWith('/'))
        return path;
    QByteArray base = folder ? QByteArray(folder) : QByteArray();
    if (base.isEmpty() || !base.startsWith('/')) {
        char* cwd = ::getcwd(nullptr, 0);
        if (!cwd)
            return {};
        const QByteArray current(cwd);
        std::free(cwd);
        base = base.isEmpty() ? current : current + '/' + base;
    }
    return base.endsWith('/') ? base + path : base + '/' + path;
}

QString PatternString(FcPattern* p, const char* object)
{
    FcChar8* s = nullptr;
    if (FcPatternGetString(p, object, 0, &s) != FcResultMatch || !s)
        return {};
    return QString::fromUtf8(reinterpret_cast<const char*>(s));
}

QByteArray DrawnAs(int serial, int face)
{
    // One CSS identifier, which the page writes as it is.
    return "glyphary-resource-" + QByteArray::number(serial) + '-' + QByteArray::number(face);
}

// Adds the font file to fontconfig's application fonts, and to each face it brought the family
// name that is this resource's alone; the faces as the file names them. Under AppFontsChange.
std::optional<std::vector<ResourceFace>> AddNamed(FcConfig* config, const QByteArray& file, int serial)
{
    FcFontSet* before = FcConfigGetFonts(config, FcSetApplication);
    const int first = before ? before->nfont : 0;
    if (!FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(file.constData())))
        return std::nullopt;
    FcFontSet* set = FcConfigGetFonts(config, FcSetApplication);
    std::vector<ResourceFace> faces;
    for (int i = first; set && i < set->nfont; ++i) {
        FcPattern* p = set->fonts[i];
        int index = 0;
        FcPatternGetInteger(p, FC_INDEX, 0, &index);
        const int face = index & 0xffff;
        const QByteArray name = DrawnAs(serial, face);
        // Put last, and in no language, so that the face's own names keep their places. A face
        // whose names and languages do not pair up keeps its names alone, and is drawn by them.
        FcChar8* s = nullptr;
        int families = 0, langs = 0;
        while (FcPatternGetString(p, FC_FAMILY, families, &s) == FcResultMatch)
            ++families;
        while (FcPatternGetString(p, FC_FAMILYLANG, langs, &s) == FcResultMatch)
            ++langs;
        const bool named = families > 0 && langs == families;
        if (named) {
            FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
            FcPatternAddString(p, FC_FAMILYLANG, reinterpret_cast<const FcChar8*>("zxx"));
        }
        // A variable face and its named instances share the face's index: the face is listed once.
        if ((index >> 16) != 0
            || std::any_of(faces.begin(), faces.end(), [face](const ResourceFace& f) { return f.index == face; }))
            continue;
        FcBool scalable = FcFalse;
        FcPatternGetBool(p, FC_SCALABLE, 0, &scalable);
        const QString format = PatternString(p, FC_FONTFORMAT);
        const QString family = PatternString(p, FC_FAMILY);
        faces.push_back({ face, family, PatternString(p, FC_STYLE), named ? QString::fromLatin1(name) : family,
            scalable && (format == QLatin1String("TrueType") || format == QLatin1String("CFF")),
            QFile::decodeName(file) });
    }
    std::sort(
        faces.begin(), faces.end(), [](const ResourceFace& a, const ResourceFace& b) { return a.index < b.index; });
    return faces;
}

int g_serial = 0;

// fontconfig cannot drop one application font: it drops them all and takes the others back.
void ReloadApplicationFonts()
{
    detail::SettleReadAhead();
    {
        const fontlookup::AppFontsChange changing;
        FcConfig* config = FcConfigGetCurrent();
        FcConfigAppFontClear(config);
        for (const Added& a : Resources())
            AddNamed(config, a.fontFile, a.serial);
    }
    ScreenFontsChanged();
}

} // namespace

int CreateScalableFontResourceA(DWORD, const char* lpszFontRes, const char* lpszFontFile, const char* lpszCurrentPath)
{
    if (!lpszFontRes || !*lpszFontRes || !lpszFontFile || !*lpszFontFile)
        return 0;
    const QByteArray font = Absolute(QByteArray(lpszFontFile), lpszCurrentPath);
    if (font.isEmpty() || !RegularFile(font).IsOpen())
        return 0;
    // Made new, never over a file that is there already.
    const int fd = ::open(lpszFontRes, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return 0;
    const QByteArray content = ResourceMagic + EscapePath(font) + '\n';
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
    const QByteArray resource(lpszFilename);
    if (auto it = Resources().find(resource); it != Resources().end()) {
        ++it->count;
        return it->faces;
    }
    const std::optional<QByteArray> font = FontFileOf(resource);
    if (!font)
        return 0;
    const std::optional<QByteArray> bytes = ReadFontFile(*font);
    if (!bytes)
        return 0;
    const int faces = CountFaces(*bytes);
    if (faces == 0)
        return 0;
    detail::SettleReadAhead();
    int qtId = -1;
    const int serial = ++g_serial;
    std::optional<std::vector<ResourceFace>> named;
    {
        const fontlookup::AppFontsChange changing;
        named = AddNamed(FcConfigGetCurrent(), *font, serial);
        if (!named)
            return 0;
        // Qt is given the bytes already read: the name is not opened again, and need not be UTF-8.
        qtId = QFontDatabase::addApplicationFontFromData(*bytes);
    }
    Added added { *font, faces, qtId, 1, serial, std::move(*named) };
    Resources().insert(resource, added);
    ScreenFontsChanged();
    return faces;
}

int RemoveFontResourceA(const char* lpFileName)
{
    if (!lpFileName)
        return 0;
    const auto it = Resources().find(QByteArray(lpFileName));
    if (it == Resources().end())
        return 0;
    if (--it->count > 0)
        return 1;
    if (it->qtId >= 0) {
        const fontlookup::AppFontsChange changing;
        QFontDatabase::removeApplicationFont(it->qtId);
    }
    Resources().erase(it);
    ReloadApplicationFonts();
    return 1;
}

std::vector<ResourceFace> ResourceFaces(const char* lpszFilename)
{
    if (!lpszFilename)
        return {};
    const auto it = Resources().constFind(QByteArray(lpszFilename));
    return it == Resources().constEnd() ? std::vector<ResourceFace> {} : it->named;
}

} // namespace gdi
