#include "App.h"

#include <QCoreApplication>
#include <QFileInfo>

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
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2);
}

} // namespace rt::App
