// The user's own font folder, and the process's fonts read again when its files change.
#include "UserFonts.h"

#include "Gdi.h"
#include "GdiInternal.h"

#include "fontlookup/FontLookups.h"
#include "runtime/FileSystem.h"

#include <fontconfig/fcfreetype.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <QDir>
#include <QFile>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace gdi {

namespace {

// Checks, installs, lists and deletes the user's font files and makes the running process see the
// result. ReadFontFile verifies a candidate, InstalledFileName cleans its name, and WriteFontFile
// fills a hidden temporary file and renames it into place. RescanFontFolders or AddInstalledFont
// then brings the change into the process. Failures travel as errno values, with 0 from
// ReadFontFile meaning that the contents are no usable font. The write seam and the set of
// installed paths are shared state without a lock.
constexpr qint64 MaxFontFileSize = 256LL * 1024 * 1024;

const WriteSeam* g_writeSeam = nullptr;

long WriteSome(int fd, const char* data, std::size_t size)
{
    if (g_writeSeam && g_writeSeam->write)
        return g_writeSeam->write(fd, data, size);
    return static_cast<long>(::write(fd, data, size));
}

int MakeTemp(char* pathTemplate)
{
    if (g_writeSeam && g_writeSeam->makeTemp)
        return g_writeSeam->makeTemp(pathTemplate);
    return ::mkostemp(pathTemplate, O_CLOEXEC);
}

int Sync(int fd)
{
    if (g_writeSeam && g_writeSeam->sync)
        return g_writeSeam->sync(fd);
    return ::fsync(fd);
}

// The files added for Qt's database, by installed path.
QSet<QByteArray>& Installed()
{
    static QSet<QByteArray> installed;
    return installed;
}

QByteArray RealPath(const QByteArray& path)
{
    char* real = ::realpath(path.constData(), nullptr);
    if (!real)
        return {};
    QByteArray result(real);
    std::free(real);
    return result;
}

bool Within(const QByteArray& path, const QByteArray& folder)
{
    // The slash is appended before comparing so that /data/fonts2 does not pass as inside
    // /data/fonts.
    return !folder.isEmpty() && (path == folder || path.startsWith(folder.endsWith('/') ? folder : folder + '/'));
}

// Makes the folder and any missing parent, each 0755.
int MakeFolders(const QByteArray& folder)
{
    if (!folder.startsWith('/'))
        return EINVAL;
    QByteArray at;
    for (const QByteArray& part : folder.split('/')) {
        if (part.isEmpty())
            continue;
        at += '/' + part;
        struct stat st { };
        if (::stat(at.constData(), &st) == 0) {
            if (!S_ISDIR(st.st_mode))
                return ENOTDIR;
            continue;
        }
        // mkdir's mode is cut by the umask (077 would leave 0700), hence the chmod after it;
        // folders already there keep their mode. EEXIST means another process made it in between.
        if (::mkdir(at.constData(), 0755) != 0 && errno != EEXIST)
            return errno;
        ::chmod(at.constData(), 0755);
    }
    return 0;
}

// Carries on after short writes, each starting where the last one stopped, and repeats one
// interrupted by a signal. Zero bytes written would loop forever, so that is reported as a full
// disk.
int WriteAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const long n = WriteSome(fd, bytes.constData() + done, static_cast<std::size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno ? errno : EIO;
        if (n == 0)
            return ENOSPC;
        done += n;
    }
    return 0;
}

// Renames without replacing what is there; EEXIST when the name is taken.
int RenameNew(const QByteArray& from, const QByteArray& to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    // Only these two errors lead to the link fallback; others, EEXIST among them, go straight back
    // to the caller, which tries the next number on EEXIST.
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without the flag: a new link fails on a taken name as well.
    if (::link(from.constData(), to.constData()) != 0)
        return errno;
    ::unlink(from.constData());
    return 0;
}

void SyncFolder(const QByteArray& folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool Forbidden(char32_t c)
{
    return c < 0x20 || c == 0x7f || (c >= 0x80 && c < 0xa0) || c == '/' || c == '\\' || c == 0xfffd
        || QChar::category(c) == QChar::Other_Format || QChar::category(c) == QChar::Separator_Line
        || QChar::category(c) == QChar::Separator_Paragraph || QChar::category(c) == QChar::Other_NotAssigned;
}

// Cuts UTF-8 text to at most max bytes at a character's boundary.
QByteArray CutUtf8(const QByteArray& text, qsizetype max)
{
    if (text.size() <= max)
        return text;
    qsizetype end = max;
    // text[end] is the first byte to go; while it is a continuation byte the cut would split a
    // character. With 61 C3 A9 and max 2, end moves from 2 to 1 and only 61 is left.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xc0) == 0x80)
        --end;
    return text.left(end);
}

// A file name's extension, with its dot: short and plain, or none.
qsizetype ExtensionAt(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // At most ten characters may follow the dot, and a leading or final dot starts no extension.
    // The position counts UTF-16 units, not bytes.
    if (dot <= 0 || name.size() - dot > 11 || dot == name.size() - 1)
        return -1;
    for (qsizetype i = dot + 1; i < name.size(); ++i)
        if (!name[i].isLetterOrNumber() || name[i].unicode() > 0x7f)
            return -1;
    return dot;
}

} // namespace

QByteArray UserFontFolder()
{
    QByteArray data = qgetenv("XDG_DATA_HOME");
    if (!data.startsWith('/'))
        data = QFile::encodeName(QDir::homePath()) + "/.local/share";
    while (data.size() > 1 && data.endsWith('/'))
        data.chop(1);
    return data + "/fonts";
}

bool InUserFontFolder(const QByteArray& path)
{
    const QByteArray folder = UserFontFolder();
    if (!Within(path, folder) || path == folder || path.contains("/../") || path.contains("/./"))
        return false;
    const QByteArray realFolder = RealPath(folder);
    // Only the parent is resolved, not the file, so a linked font file still counts as inside, and
    // so does one already deleted.
    const QByteArray parent = RealPath(path.left(path.lastIndexOf('/')));
    return !realFolder.isEmpty() && !parent.isEmpty() && Within(parent, realFolder);
}

std::optional<FontFile> ReadFontFile(const QByteArray& path, FontFileError* why)
{
    auto fail = [&](int error) -> std::optional<FontFile> {
        if (why)
            why->error = error;
        return std::nullopt;
    };
    struct stat st { };
    if (path.isEmpty() || ::stat(path.constData(), &st) != 0)
        return fail(path.isEmpty() ? ENOENT : errno);
    if (S_ISDIR(st.st_mode))
        return fail(EISDIR);
    if (!S_ISREG(st.st_mode))
        return fail(EINVAL);
    const rt::FileSystem::RegularFile file(path);
    if (!file.IsOpen())
        return fail(::access(path.constData(), R_OK) != 0 ? errno : EINVAL);
    if (file.Size() > MaxFontFileSize)
        return fail(EFBIG);
    std::optional<QByteArray> bytes = file.Read(0, file.Size());
    if (!bytes)
        return fail(EIO);
    if (bytes->isEmpty())
        return fail(0);

    FontFile font;
    font.bytes = std::move(*bytes);
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return fail(ENOMEM);
    // FreeType reads from this memory without copying it, so font.bytes must not change while a
    // face is open.
    const auto* base = reinterpret_cast<const FT_Byte*>(font.bytes.constData());
    const auto size = static_cast<FT_Long>(font.bytes.size());
    long count = 0;
    FT_Face face = nullptr;
    // Index -1 opens no particular face and just gives the number of faces in the file.
    if (FT_New_Memory_Face(library, base, size, -1, &face) == 0) {
        count = face->num_faces;
        FT_Done_Face(face);
    }
    bool whole = count > 0;
    for (long i = 0; whole && i < count; ++i) {
        if (FT_New_Memory_Face(library, base, size, i, &face) != 0) {
            whole = false;
            break;
        }
        // Every face must draw its last glyph; a truncated file fails here.
        whole = face->num_glyphs > 0 && face->family_name && *face->family_name
            && (!FT_IS_SCALABLE(face) || FT_Set_Char_Size(face, 0, 12 * 64, 96, 96) == 0)
            && FT_Load_Glyph(face, face->num_glyphs - 1, FT_LOAD_DEFAULT) == 0;
        // The query lets the family be named just as the screen's enumeration names it; a face
        // without a family fails the whole file.
        FcPattern* pattern = whole ? FcFreeTypeQueryFace(face, reinterpret_cast<const FcChar8*>(path.constData()),
                                 static_cast<unsigned>(i), nullptr)
                                   : nullptr;
        FT_Done_Face(face);
        const QString family = pattern ? detail::StyleLinkedFamily(pattern) : QString();
        if (pattern)
            FcPatternDestroy(pattern);
        if (family.isEmpty())
            whole = false;
        else if (std::find(font.families.begin(), font.families.end(), family) == font.families.end())
            font.families.push_back(family);
    }
    FT_Done_FreeType(library);
    if (!whole)
        return fail(0);
    return font;
}

QByteArray InstalledFileName(const QByteArray& sourcePath)
{
    const QByteArray last = sourcePath.mid(sourcePath.lastIndexOf('/') + 1);
    QString name;
    for (char32_t c : QString::fromUtf8(last).toUcs4())
        name += Forbidden(c) ? QStringLiteral("_") : QString::fromUcs4(&c, 1);
    // Hidden names, and names a shell or a listing would read as something else.
    qsizetype start = 0;
    while (start < name.size() && (name[start] == QLatin1Char('.') || name[start].isSpace()))
        ++start;
    name = name.mid(start);
    while (!name.isEmpty() && name.back().isSpace())
        name.chop(1);
    // Looked for after the trimming: .ttf has become ttf by now, a stem with no extension.
    const qsizetype dot = ExtensionAt(name);
    const QByteArray extension = dot < 0 ? QByteArray() : name.mid(dot).toUtf8();
    QByteArray stem = (dot < 0 ? name : name.left(dot)).toUtf8();
    // The stem alone is shortened: .ttf leaves it 196 of the 200 bytes. The cut can expose a blank
    // or dot at the end, so those are stripped after it.
    stem = CutUtf8(stem, MaxInstalledName - extension.size());
    while (stem.endsWith(' ') || stem.endsWith('.'))
        stem.chop(1);
    if (stem.isEmpty())
        stem = "font";
    return stem + extension;
}

QByteArray NumberedFileName(const QByteArray& name, int n)
{
    if (n <= 1)
        return name;
    const qsizetype dot = ExtensionAt(QString::fromUtf8(name));
    const QByteArray number = " (" + QByteArray::number(n) + ')';
    if (dot < 0)
        return name + number;
    // ExtensionAt counts UTF-16 units while name is bytes. In é.ttf the dot is at unit 1 but byte
    // 2, and number 2 gives é (2).ttf.
    const qsizetype at = QString::fromUtf8(name).left(dot).toUtf8().size();
    return name.left(at) + number + name.mid(at);
}

std::optional<QByteArray> WriteFontFile(
    const QByteArray& folder, const QByteArray& fileName, const QByteArray& bytes, bool replace, int* error)
{
    auto fail = [&](int e) -> std::optional<QByteArray> {
        if (error)
            *error = e;
        return std::nullopt;
    };
    if (fileName.isEmpty() || fileName.contains('/') || fileName == "." || fileName == "..")
        return fail(EINVAL);
    if (const int made = MakeFolders(folder))
        return fail(made);
    // Hidden, so that fontconfig passes over it while it is written.
    QByteArray temp = folder + "/.glyphary-install-XXXXXX";
    // mkostemp fills in the X's within temp itself, so temp names the real file from here on.
    // Being in the target folder, it can be renamed without crossing file systems.
    const int fd = MakeTemp(temp.data());
    if (fd < 0)
        return fail(errno);
    // mkostemp creates the file as 0600; fchmod widens that regardless of the umask.
    int failed = ::fchmod(fd, 0644) == 0 ? 0 : errno;
    if (!failed)
        failed = WriteAll(fd, bytes);
    // Flushed before the rename, so that a crash does not leave the final name on unwritten
    // contents.
    if (!failed && Sync(fd) != 0)
        failed = errno ? errno : EIO;
    if (::close(fd) != 0 && !failed)
        failed = errno;
    if (failed) {
        ::unlink(temp.constData());
        return fail(failed);
    }
    QByteArray installed;
    if (replace) {
        installed = folder + '/' + fileName;
        if (::rename(temp.constData(), installed.constData()) != 0)
            failed = errno;
    } else {
        // Starts as taken to enter the loop, which success (0) or any other error ends. RenameNew
        // claims a name in one step, with no gap between test and use; with all 9999 taken, EEXIST
        // is returned.
        failed = EEXIST;
        for (int n = 1; n <= 9999 && failed == EEXIST; ++n) {
            installed = folder + '/' + NumberedFileName(fileName, n);
            failed = RenameNew(temp, installed);
        }
    }
    if (failed) {
        ::unlink(temp.constData());
        return fail(failed);
    }
    SyncFolder(folder);
    return installed;
}

int DeleteFontFile(const QByteArray& path)
{
    struct stat st { };
    // lstat looks at the link itself, so a dangling link can be deleted and one to a folder is not
    // taken for a folder.
    if (::lstat(path.constData(), &st) != 0)
        return errno;
    if (S_ISDIR(st.st_mode))
        return EISDIR;
    return ::unlink(path.constData()) == 0 ? 0 : errno;
}

std::vector<QByteArray> FamilyFiles(const QString& family)
{
    std::vector<QByteArray> files;
    const QString folded = family.toCaseFolded();
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_FAMILY, FC_FAMILYLANG, nullptr);
    FcFontSet* set = FcFontList(nullptr, pattern, objects);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    if (!set)
        return files;
    for (int i = 0; i < set->nfont; ++i) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch || !file || file[0] != '/')
            continue;
        if (detail::StyleLinkedFamily(set->fonts[i]).toCaseFolded() != folded)
            continue;
        const QByteArray path(reinterpret_cast<const char*>(file));
        if (std::find(files.begin(), files.end(), path) == files.end())
            files.push_back(path);
    }
    FcFontSetDestroy(set);
    return files;
}

// Order matters: read-ahead work is settled first, the old patterns are referenced before
// FcConfigBuildFonts replaces the set that holds them, and the caches are dropped last so that the
// next lookup reads the new fonts.
void RescanFontFolders()
{
    detail::SettleReadAhead();
    {
        const fontlookup::AppFontsChange changing;
        FcConfig* config = FcConfigGetCurrent();
        // The old fonts stay referenced: a renderer thread may still read one it was handed.
        static FcFontSet* const kept = FcFontSetCreate();
        if (FcFontSet* system = FcConfigGetFonts(config, FcSetSystem))
            for (int i = 0; kept && i < system->nfont; ++i)
                fontlookup::AddReferenced(kept, system->fonts[i]);
        FcConfigBuildFonts(config);
        fontlookup::SystemFontsRebuilt();
    }
    ScreenFontsChanged();
}

// Only a successful add is recorded, so a failed path can be tried again and ForgetInstalledFont
// removes just what was added here.
void AddInstalledFont(const QByteArray& path)
{
    if (Installed().contains(path))
        return;
    if (AddFontResourceA(path.constData()) > 0)
        Installed().insert(path);
}

void ForgetInstalledFont(const QByteArray& path)
{
    if (Installed().remove(path))
        RemoveFontResourceA(path.constData());
}

// Keeps the bare pointer, so the seam must outlive its use, and gives back the previous one to be
// restored. Null restores the real system calls.
const WriteSeam* SetWriteSeam(const WriteSeam* seam)
{
    return std::exchange(g_writeSeam, seam);
}

} // namespace gdi
