/*
 * Reports the version numbers fixed at build time and locates the executable's folder, which is
 * compared with this library's folder to tell whether the program owns it.
 */
#include "App.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <dlfcn.h>

namespace rt::App {

std::int32_t Major()
{
    return GLYPHARY_VERSION_MAJOR;
}
std::int32_t Minor()
{
    return GLYPHARY_VERSION_MINOR;
}
std::int32_t Revision()
{
    return GLYPHARY_VERSION_PATCH;
}

QString Path()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Works before any application object exists; dropping the last section turns /a/bin/prog into
    // /a/bin.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2);
}

bool OwnsFolder()
{
    // The library this function lives in, wherever the loader found it.
    Dl_info info {};
    if (::dladdr(reinterpret_cast<const void*>(&OwnsFolder), &info) == 0 || !info.dli_fname)
        return false;
    const QString library = QFileInfo(QFile::decodeName(info.dli_fname)).canonicalPath();
    // An unresolved library path is empty and must not match an equally empty program path.
    return !library.isEmpty() && library == QDir(Path()).canonicalPath();
}

} // namespace rt::App
