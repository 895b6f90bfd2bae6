// regsvr: registers an in-process server library in the user's class registry, removes its
// registration, or prints its version metadata.
//   regsvr LIBRARY        calls the library's DllRegisterServer
//   regsvr -u LIBRARY     calls its DllUnregisterServer
//   regsvr --info LIBRARY prints its version entries, without loading it
#include "ClassFactory.h"
#include "RegularFile.h"
#include "VersionNote.h"

#include <QFileInfo>

#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <string>

namespace {

const char* const UsageText = "usage: regsvr [-u | --info] LIBRARY\n"
                              "  regsvr LIBRARY         registers the library for this user\n"
                              "  regsvr -u LIBRARY      removes its registration\n"
                              "  regsvr --info LIBRARY  prints its version entries\n";

int Usage(const char* problem = nullptr)
{
    if (problem)
        std::fprintf(stderr, "regsvr: %s\n", problem);
    std::fputs(UsageText, stderr);
    return 2;
}

int Fail(const QString& library, const QString& what)
{
    std::fprintf(stderr, "regsvr: %s: %s\n", library.toLocal8Bit().constData(), what.toLocal8Bit().constData());
    return 1;
}

bool IsOption(const char* arg)
{
    return arg[0] == '-' && arg[1] != '\0';
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(UsageText, stdout);
        return 0;
    }
    if (argc < 2)
        return Usage("no LIBRARY given");
    if (argc > 3)
        return Usage("too many arguments");
    const bool unregister = std::strcmp(argv[1], "-u") == 0;
    const bool info = std::strcmp(argv[1], "--info") == 0;
    // A library whose name begins with "-" is given as ./-name.
    if (argc == 2 && (unregister || info))
        return Usage((std::string(argv[1]) + " needs a LIBRARY").c_str());
    if (argc == 2 && IsOption(argv[1]))
        return Usage((std::string("unknown option ") + argv[1]).c_str());
    if (argc == 3 && !unregister && !info)
        return Usage(IsOption(argv[1]) ? (std::string("unknown option ") + argv[1]).c_str() : "too many arguments");
    const QFileInfo file(QString::fromLocal8Bit(argv[argc - 1]));
    const QString library = file.absoluteFilePath();
    // A FIFO would hang dlopen, a device feed it without end: only a regular file is looked into.
    if (const QString why = com::WhyNotARegularFile(library); !why.isEmpty())
        return Fail(library, why);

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
