#include "Creation.h"

#include "Registry.h"
#include "RegularFile.h"

#include <dlfcn.h>

#include <map>
#include <mutex>

namespace com {

namespace {

struct LoadedLibrary {
    void* handle = nullptr;
    DllGetClassObjectFn getClassObject = nullptr;
    DllCanUnloadNowFn canUnloadNow = nullptr;
};

// Process-wide: a library is loaded once, whichever thread asks first. Recursive, because a
// server's exports may create objects of other servers.
std::recursive_mutex& Lock()
{
    static std::recursive_mutex lock;
    return lock;
}

std::map<QString, LoadedLibrary>& Libraries()
{
    static std::map<QString, LoadedLibrary> libraries;
    return libraries;
}

HRESULT Load(const QString& path, LoadedLibrary& out)
{
    auto& libraries = Libraries();
    if (const auto it = libraries.find(path); it != libraries.end()) {
        out = it->second;
        return S_OK;
    }
    // dlopen would wait for ever on a FIFO, or read a terminal or /dev/zero without end. The name
    // could still be swapped between this look and dlopen's own open, but only by someone who may
    // write there and so could as well put a library of their own, which dlopen would run.
    if (const QString why = WhyNotARegularFile(path); !why.isEmpty())
        return ReportError(ERROR_MOD_NOT_FOUND_HR, path + QStringLiteral(": ") + why);
    dlerror();
    void* handle = dlopen(path.toUtf8().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        return ReportError(ERROR_MOD_NOT_FOUND_HR, why ? QString::fromUtf8(why) : path);
    }
    LoadedLibrary lib;
    lib.handle = handle;
    lib.getClassObject = reinterpret_cast<DllGetClassObjectFn>(dlsym(handle, "DllGetClassObject"));
    lib.canUnloadNow = reinterpret_cast<DllCanUnloadNowFn>(dlsym(handle, "DllCanUnloadNow"));
    if (!lib.getClassObject) {
        dlclose(handle);
        return ReportError(CO_E_ERRORINDLL, path + QStringLiteral(" has no DllGetClassObject"));
    }
    libraries[path] = lib;
    out = lib;
    return S_OK;
}

} // namespace

HRESULT CoGetClassObject(const CLSID& clsid, const IID& riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    SetErrorInfo(std::nullopt);
    const std::vector<FoundClass> registrations = FindClasses(clsid);
    // Held through the export's call, so that no other thread unloads the library in between; the
    // factory it gives keeps the library loaded from then on.
    const std::lock_guard<std::recursive_mutex> guard(Lock());
    LoadedLibrary lib;
    // A registration whose library has gone (a deleted build, an old install) gives way to the next.
    HRESULT first = REGDB_E_CLASSNOTREG;
    QStringList tried;
    bool loaded = false;
    for (const auto& [reg, file] : registrations) {
        if (reg.library.isEmpty())
            continue;
        const HRESULT hr = Load(reg.library, lib);
        if (SUCCEEDED(hr)) {
            loaded = true;
            break;
        }
        const std::optional<rt::ErrRecord> why = TakeErrorInfo();
        if (tried.isEmpty())
            first = hr;
        tried << file + QStringLiteral(" names ") + reg.library + QStringLiteral(" (")
                + (why ? why->Description : StandardText(hr)) + QStringLiteral(")");
    }
    if (!loaded) {
        if (tried.isEmpty())
            return ReportError(REGDB_E_CLASSNOTREG, ToString(clsid));
        return ReportError(first,
            QStringLiteral("no registration of ") + ToString(clsid) + QStringLiteral(" loads: ")
                + tried.join(QStringLiteral("; ")));
    }
    // The export catches everything itself; this guards against one that does not.
    return Guarded([&] { return lib.getClassObject(&clsid, &riid, ppv); });
}

HRESULT CoCreateInstance(const CLSID& clsid, const IID& riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    ComPtr<IClassFactory> factory;
    if (const HRESULT hr = CoGetClassObject(clsid, IClassFactory::iid, factory.PutVoid()); FAILED(hr))
        return hr;
    return Guarded([&] { return factory->CreateInstance(nullptr, riid, ppv); });
}

void CoFreeUnusedLibraries()
{
    const std::lock_guard<std::recursive_mutex> guard(Lock());
    auto& libraries = Libraries();
    for (auto it = libraries.begin(); it != libraries.end();) {
        const LoadedLibrary& lib = it->second;
        const HRESULT answer = lib.canUnloadNow ? Guarded([&] { return lib.canUnloadNow(); }) : S_FALSE;
        if (answer == S_OK) {
            dlclose(lib.handle);
            it = libraries.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace com
