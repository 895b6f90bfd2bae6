// regsvr: registers an in-process server library in the user's class registry, removes its
// registration, or prints its version metadata.
//   regsvr LIBRARY        calls the library's DllRegisterServer
//   regsvr -u LIBRARY     calls its DllUnregisterServer
//   regsvr --info LIBRARY prints its version entries, without loading it
#include "ClassFactory.h"
#include "VersionNote.h"

#include <QFileInfo>

#include <cstdio>
#include <cstring>
#include <dlfcn.h>

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: regsvr [-u | --info] LIBRARY\n");
    return 2;
}

int Fail(const QString& library, const QString& what)
{
    std::fprintf(stderr, "regsvr: %s: %s\n", library.toLocal8Bit().constData(), what.toLocal8Bit().constData());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3)
        return Usage();
    const bool unregister = argc == 3 && std::strcmp(argv[1], "-u") == 0;
    const bool info = argc == 3 && std::strcmp(argv[1], "--info") == 0;
    if (argc == 3 && !unregister && !info)
        return Usage();
    const QFileInfo file(QString::fromLocal8Bit(argv[argc - 1]));
    const QString library = file.absoluteFilePath();
    if (!file.isFile())
        return Fail(library, QStringLiteral("no such file"));

    if (info) {
        const auto entries = com::ReadVersionNote(library);
        if (entries.empty())
            return Fail(library, QStringLiteral("no version information"));
        for (const auto& [key, value] : entries)
            std::printf("%s: %s\n", key.toUtf8().constData(), value.toUtf8().constData());
        return 0;
    }

    void* handle = dlopen(library.toUtf8().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return Fail(library, QString::fromUtf8(dlerror()));
    const char* entry = unregister ? "DllUnregisterServer" : "DllRegisterServer";
    auto call = reinterpret_cast<com::DllRegisterServerFn>(dlsym(handle, entry));
    if (!call)
        return Fail(library, QStringLiteral("has no %1").arg(QString::fromLatin1(entry)));
    com::SetErrorInfo(std::nullopt);
    const com::HRESULT hr = call();
    if (com::FAILED(hr)) {
        const std::optional<rt::ErrRecord> record = com::TakeErrorInfo();
        const QString why = record ? record->Description : com::StandardText(hr);
        return Fail(library,
            QStringLiteral("%1 failed (0x%2): %3")
                .arg(QString::fromLatin1(entry))
                .arg(static_cast<quint32>(hr), 8, 16, QLatin1Char('0'))
                .arg(why));
    }
    std::printf("%s succeeded for %s\n", entry, library.toUtf8().constData());
    return 0;
}
