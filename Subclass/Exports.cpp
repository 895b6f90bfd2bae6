// What makes the library an in-process object server: its four exports and its version metadata.
// Nothing of the library's own runs when it is loaded.
#include "Subclass.h"
#include "com/Registry.h"
#include "com/VersionNote.h"

#include <dlfcn.h>

GLYPHARY_VERSION_NOTE("FileDescription=Support Library", "FileVersion=1.00.0011", "ProductVersion=1.00.0011",
    "ProductName=Oskadel", "OLESelfRegister=");

namespace {

com::ServerModule g_module;

QString LibraryPath()
{
    // The loader is asked which file contains this function's own address, so the answer is this
    // library and not the program that loaded it. A failed lookup gives an empty string.
    Dl_info info {};
    if (dladdr(reinterpret_cast<void*>(&LibraryPath), &info) == 0 || !info.dli_fname)
        return {};
    return QString::fromUtf8(info.dli_fname);
}

com::ServerRegistration Registration()
{
    com::ServerRegistration r;
    // Set before the class entry below, which copies r.library as the file that serves the class.
    r.library = LibraryPath();
    r.typeLibs.push_back({ Oskadel::LIBID_Oskadel, QStringLiteral("Oskadel"), QStringLiteral("1.0") });
    r.classes.push_back({ Oskadel::CLSID_Subclass, QStringLiteral("Oskadel.Subclass"), r.library,
        QStringLiteral("Apartment"), Oskadel::LIBID_Oskadel });
    r.interfaces.push_back({ Oskadel::_Subclass::iid, QStringLiteral("_Subclass"), Oskadel::LIBID_Oskadel });
    r.interfaces.push_back({ Oskadel::__Subclass::iid, QStringLiteral("__Subclass"), Oskadel::LIBID_Oskadel });
    r.interfaces.push_back({ Oskadel::_iFilter::iid, QStringLiteral("_iFilter"), Oskadel::LIBID_Oskadel });
    return r;
}

} // namespace

#define OSKADEL_EXPORT extern "C" __attribute__((visibility("default")))

OSKADEL_EXPORT com::HRESULT DllGetClassObject(const com::CLSID* rclsid, const com::IID* riid, void** ppv) noexcept
{
    return com::Guarded([&] {
        // All three pointers are checked before *ppv is cleared, and it is cleared before the
        // class is compared, so a caller refused for its class finds null there.
        if (!rclsid || !riid || !ppv)
            return com::E_POINTER;
        *ppv = nullptr;
        // iFilter is an interface for clients to implement: it has no factory.
        if (!(*rclsid == Oskadel::CLSID_Subclass))
            return com::CLASS_E_CLASSNOTAVAILABLE;
        // The local pointer gives up its reference on return. What keeps the factory alive for the
        // caller is the reference that QueryInterface hands out through ppv.
        const auto factory = com::Make<com::ClassFactory<Subclass>>(g_module);
        return factory->QueryInterface(*riid, ppv);
    });
}

OSKADEL_EXPORT com::HRESULT DllCanUnloadNow() noexcept
{
    return g_module.CanUnloadNow();
}

OSKADEL_EXPORT com::HRESULT DllRegisterServer() noexcept
{
    return com::Guarded([] { return com::RegisterServer(Registration()); });
}

OSKADEL_EXPORT com::HRESULT DllUnregisterServer() noexcept
{
    // The path alone is passed here, so it has to be the same one that Registration() stored when
    // the library was registered.
    return com::Guarded([] { return com::UnregisterServer(LibraryPath()); });
}
