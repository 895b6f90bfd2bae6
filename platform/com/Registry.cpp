/*
 * Keeps class registrations in small text files and finds them again. RegisterServer writes a
 * library's file into the user's data folder, UnregisterServer removes it, and FindClasses reads
 * the files of the search folders afresh on each call, so there is no cache to keep in step. The
 * writer and Read must agree on section headers and key names. The format has no escaping, so
 * values with line breaks are refused before anything is written.
 */
#include "Registry.h"

#include "RegularFile.h"
#include "runtime/App.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

namespace com {

namespace {

const QString Subfolder = QStringLiteral("/glyphary/classes");
const QString Suffix = QStringLiteral(".classes");

// The XDG base folders; relative paths in those variables are ignored, as the XDG rules say.
QString DataHome()
{
    const QString home = qEnvironmentVariable("XDG_DATA_HOME");
    if (!home.isEmpty() && QDir::isAbsolutePath(home))
        return home;
    return QDir::homePath() + QStringLiteral("/.local/share");
}

// The defaults apply only when no absolute path is left: "share:data" counts as unset, while
// "share:/opt/share" gives just /opt/share.
QStringList DataDirs()
{
    QStringList dirs;
    for (const QString& d : qEnvironmentVariable("XDG_DATA_DIRS").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(d))
            dirs << d;
    if (dirs.isEmpty())
        dirs << QStringLiteral("/usr/local/share") << QStringLiteral("/usr/share");
    return dirs;
}

QString FileOf(const QString& library)
{
    // baseName() cuts at the first dot, so libshapes.so and libshapes.so.2 both map to
    // libshapes.classes, as do libraries of that name in different folders. UnregisterServer
    // therefore compares paths before it deletes.
    return DataHome() + Subfolder + QLatin1Char('/') + QFileInfo(library).baseName() + Suffix;
}

// A line break would end the value early, and the rest would be read as a key or a section of its
// own.
bool Writable(const QString& value)
{
    return !value.contains(QLatin1Char('\n')) && !value.contains(QLatin1Char('\r'));
}

// The kind is the header's first word, not checked against the known ones. A key given twice keeps
// its last value.
struct Section {
    QString kind;
    GUID id;
    std::map<QString, QString> values;
};

// The sections of one file; lines that are not "[Kind {GUID}]" or "Key=Value" are skipped.
std::vector<Section> Read(const QString& path)
{
    std::vector<Section> sections;
    // Anyone's registration may be a FIFO, a device or a link to one: only a regular file is read.
    constexpr qint64 Limit = 1024 * 1024;
    // A file that cannot be read or exceeds 1 MiB counts as one without sections, so a single bad
    // file does not stop a lookup.
    const std::optional<QByteArray> text = ReadRegularFile(path, Limit);
    if (!text)
        return sections;
    QTextStream in(*text);
    // Points into the vector, whose elements may move on push_back, so it is set anew after each
    // one. Null means no valid section is open.
    Section* current = nullptr;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            const QStringList parts = line.mid(1, line.size() - 2).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            const std::optional<GUID> id = parts.size() == 2 ? ParseGuid(parts[1]) : std::nullopt;
            // Cleared before the id is tested, so keys under a malformed header are dropped
            // instead of landing in the section before it.
            current = nullptr;
            if (id) {
                sections.push_back({ parts[0], *id, {} });
                current = &sections.back();
            }
            continue;
        }
        // Splits at the first equals sign, so a value may contain more of them; a line such as
        // "=x" has no key and is skipped.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (current && eq > 0)
            current->values[line.left(eq).trimmed()] = line.mid(eq + 1).trimmed();
    }
    return sections;
}

// A missing key reads as empty text; for TypeLib, ParseGuid then turns that into no type library.
QString Value(const Section& s, const char* key)
{
    const auto it = s.values.find(QString::fromLatin1(key));
    return it == s.values.end() ? QString() : it->second;
}

} // namespace

QStringList RegistryFolders()
{
    QStringList folders { DataHome() + Subfolder };
    for (const QString& d : DataDirs())
        folders << d + Subfolder;
    // A program in /opt/app/bin adds /opt/app/share/glyphary/classes.
    folders << QDir::cleanPath(rt::App::Path() + QStringLiteral("/../share")) + Subfolder;
    // Keeps the first of equal entries, so the search order holds; a program in /usr/bin does not
    // get /usr/share searched twice under the default folders.
    folders.removeDuplicates();
    return folders;
}

HRESULT RegisterServer(const ServerRegistration& server)
{
    if (!QDir::isAbsolutePath(server.library) || !Writable(server.library))
        return ReportError(SELFREG_E_CLASS, QStringLiteral("the library path cannot be registered: ") + server.library);
    QString text;
    QTextStream out(&text);
    out << "# Object classes served by " << server.library << ", written by its registration.\n";
    for (const TypeLibRegistration& t : server.typeLibs)
        out << "\n[TypeLib " << ToString(t.libid) << "]\nName=" << t.name << "\nVersion=" << t.version
            << "\nLibrary=" << server.library << '\n';
    for (const ClassRegistration& c : server.classes) {
        out << "\n[Class " << ToString(c.clsid) << "]\nName=" << c.name << "\nLibrary=" << server.library
            << "\nThreadingModel=" << c.threadingModel << '\n';
        if (c.typeLib)
            out << "TypeLib=" << ToString(*c.typeLib) << '\n';
    }
    for (const InterfaceRegistration& i : server.interfaces)
        out << "\n[Interface " << ToString(i.iid) << "]\nName=" << i.name << "\nTypeLib=" << ToString(i.typeLib)
            << '\n';
    out.flush();
    // These checks come before the file is touched, so a refused name leaves an earlier
    // registration as it was.
    for (const auto& c : server.classes)
        if (!Writable(c.name) || !Writable(c.threadingModel))
            return ReportError(SELFREG_E_CLASS, QStringLiteral("a class name cannot be registered"));
    for (const auto& t : server.typeLibs)
        if (!Writable(t.name) || !Writable(t.version))
            return ReportError(SELFREG_E_CLASS, QStringLiteral("a type library name cannot be registered"));
    for (const auto& i : server.interfaces)
        if (!Writable(i.name))
            return ReportError(SELFREG_E_CLASS, QStringLiteral("an interface name cannot be registered"));

    const QString path = FileOf(server.library);
    // QSaveFile writes to a temporary file and puts it in place at commit(), so a reader sees the
    // old text or the new one, not a part. The folder must exist before open(), hence mkpath
    // first.
    QSaveFile file(path);
    if (!QDir().mkpath(QFileInfo(path).path()) || !file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0
        || !file.commit())
        return ReportError(
            SELFREG_E_CLASS, QStringLiteral("cannot write ") + path + QStringLiteral(": ") + file.errorString());
    return S_OK;
}

HRESULT UnregisterServer(const QString& library)
{
    const QString path = FileOf(library);
    if (!QFileInfo::exists(path))
        return S_OK;
    bool ours = false;
    // One section that names this library is enough. Sections without a Library key give an empty
    // value.
    for (const Section& s : Read(path))
        ours = ours || QFileInfo(Value(s, "Library")).absoluteFilePath() == QFileInfo(library).absoluteFilePath();
    if (ours && !QFile::remove(path))
        return ReportError(SELFREG_E_CLASS, QStringLiteral("cannot remove ") + path);
    return S_OK;
}

std::vector<FoundClass> FindClasses(const CLSID& clsid)
{
    std::vector<FoundClass> found;
    for (const QString& folder : RegistryFolders()) {
        const QDir dir(folder);
        // Sorted by name, so which of two files in a folder comes first does not depend on the
        // order the file system lists them.
        for (const QString& name : dir.entryList({ QStringLiteral("*") + Suffix }, QDir::Files, QDir::Name)) {
            for (const Section& s : Read(dir.filePath(name))) {
                if (s.kind != QLatin1String("Class") || !(s.id == clsid))
                    continue;
                ClassRegistration c;
                c.clsid = clsid;
                c.name = Value(s, "Name");
                c.threadingModel = Value(s, "ThreadingModel");
                c.typeLib = ParseGuid(Value(s, "TypeLib"));
                const QString library = Value(s, "Library");
                // An empty value stays empty, since resolving it would give the folder itself. In
                // /opt/app/share/glyphary/classes, "../../../lib/libshapes.so" becomes
                // /opt/app/lib/libshapes.so.
                c.library = library.isEmpty() ? QString() : QDir::cleanPath(dir.absoluteFilePath(library));
                found.push_back({ std::move(c), dir.filePath(name) });
                break; // a file names a class once
            }
        }
    }
    return found;
}

std::optional<ClassRegistration> FindClass(const CLSID& clsid)
{
    // Takes the first registration without looking whether its library exists; a caller that wants
    // to try the next ones needs FindClasses.
    std::vector<FoundClass> found = FindClasses(clsid);
    if (found.empty())
        return std::nullopt;
    return std::move(found.front().registration);
}

} // namespace com
