#pragma once
// Class factories and what an in-process server exports. A server library exports, as extern "C"
// functions that never throw, DllGetClassObject, DllCanUnloadNow, DllRegisterServer and
// DllUnregisterServer; ServerModule counts its live objects and factory locks for DllCanUnloadNow.
#include "ErrorInfo.h"

#include <atomic>

namespace com {

class IClassFactory : public IUnknown {
public:
    static constexpr IID iid { 0x00000001, 0x0000, 0x0000, { 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46 } };
    using Base = IUnknown;

    // A new object, asked for by one of its interfaces. Aggregation is not supported: outer must be
    // nullptr (CLASS_E_NOAGGREGATION otherwise).
    virtual HRESULT CreateInstance(IUnknown* outer, const IID& riid, void** ppv) = 0;
    // While locked, the server stays loaded even with no object alive.
    virtual HRESULT LockServer(bool lock) = 0;

protected:
    ~IClassFactory() = default;
};

using DllGetClassObjectFn = HRESULT (*)(const CLSID* rclsid, const IID* riid, void** ppv);
using DllCanUnloadNowFn = HRESULT (*)();
using DllRegisterServerFn = HRESULT (*)();

// The live objects and locks of one server library.
class ServerModule {
public:
    void ObjectCreated() { ++m_objects; }
    void ObjectDestroyed() { --m_objects; }
    void Lock(bool lock) { lock ? ++m_locks : --m_locks; }
    // S_OK when nothing of the library is in use, else S_FALSE: DllCanUnloadNow's answer.
    HRESULT CanUnloadNow() const { return m_objects == 0 && m_locks == 0 ? S_OK : S_FALSE; }

private:
    std::atomic<long> m_objects { 0 };
    std::atomic<long> m_locks { 0 };
};

// Counts one object of a server for as long as it lives; a member of each server class.
class ModuleObject {
public:
    explicit ModuleObject(ServerModule& module)
        : m_module(module)
    {
        m_module.ObjectCreated();
    }
    ~ModuleObject() { m_module.ObjectDestroyed(); }
    ModuleObject(const ModuleObject&) = delete;
    ModuleObject& operator=(const ModuleObject&) = delete;

private:
    ServerModule& m_module;
};

// The factory of a creatable class T (constructible from its ServerModule&). The factory counts as an
// object of the module while it lives.
template <class T> class ClassFactory final : public Object<IClassFactory> {
public:
    explicit ClassFactory(ServerModule& module)
        : m_module(module)
        , m_counted(module)
    {
    }
    HRESULT CreateInstance(IUnknown* outer, const IID& riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        *ppv = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        return Guarded([&] {
            ComPtr<T> object = Make<T>(m_module);
            return object->QueryInterface(riid, ppv);
        });
    }
    HRESULT LockServer(bool lock) override
    {
        m_module.Lock(lock);
        return S_OK;
    }

private:
    ServerModule& m_module;
    ModuleObject m_counted;
};

} // namespace com
