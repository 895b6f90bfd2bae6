// A small in-process server for the object layer's tests: one creatable class, Counter, with a dual
// interface, an event and members that fail in each way a member can.
#include "CounterLib.h"

#include "com/ClassFactory.h"
#include "com/Events.h"
#include "com/Registry.h"
#include "com/VersionNote.h"

#include <dlfcn.h>
#include <stdexcept>

// "=orphan" and "NoEquals" are no entries: reading must skip them.
GLYPHARY_VERSION_NOTE("FileDescription=Counter Test Server", "FileVersion=2.03.0004", "Comments=a=b", "=orphan",
    "NoEquals", "ProductName=ComTest");

namespace {

using namespace com;
using ComTest::ICounter;
using ComTest::ICounterEvents;

// The one module object of this library: the class factory is made with it, and DllCanUnloadNow
// answers from it.
ServerModule g_module;

// Callers reach the value directly through ICounter or by identifier through Invoke, which passes
// on to the same methods. Sinks attach to the point that FindConnectionPoint hands out, and
// Increment fires it.
class Counter final : public Object<ICounter, IConnectionPointContainer> {
public:
    // The cast picks one of the two interface bases as the object the connection point belongs to.
    explicit Counter(ServerModule& module)
        : m_changed(*static_cast<ICounter*>(this), ICounterEvents::iid)
        , m_counted(module)
    {
    }

    HRESULT Increment(std::int32_t by, std::int32_t* result) override
    {
        return Guarded([&] {
            // A sink may release the client's last reference while it is called.
            const ComPtr<ICounter> keepAlive(this);
            // The sum is checked before any sink is called: 2147483647 plus 1 raises an overflow,
            // with the value unchanged and no event fired.
            std::int32_t next = 0;
            if (__builtin_add_overflow(m_value, by, &next))
                rt::Raise(rt::errOverflow, QString::fromLatin1(ComTest::FailSource));
            VARIANT_BOOL cancel = VARIANT_FALSE;
            // The last two arguments point at the locals next and cancel, so sinks change them in
            // place. With a value of 5 and by 3 the sinks see 5 and 8; if one leaves 10, the value
            // becomes 10, and if one sets cancel, it stays 5.
            VARIANT args[] = { VARIANT::I4(m_value), VARIANT::ByRef(&next), VARIANT::ByRef(&cancel) };
            DISPPARAMS params { args, 3 };
            Check(m_changed.Fire(ICounterEvents::DISPID_Changed, params));
            if (cancel == VARIANT_FALSE)
                m_value = next;
            // The result is optional here, unlike in get_Value, and after a cancelled change it is
            // the old value.
            if (result)
                *result = m_value;
        });
    }

    HRESULT get_Value(std::int32_t* result) override
    {
        if (!result)
            return E_POINTER;
        *result = m_value;
        return S_OK;
    }

    HRESULT Fail() override
    {
        // The record is filled by hand because rt::Raise, as used below, is given only a number
        // and a source.
        return Guarded([] {
            rt::ErrRecord r;
            r.Number = ComTest::FailNumber;
            r.Description = QString::fromLatin1(ComTest::FailDescription);
            r.Source = QString::fromLatin1(ComTest::FailSource);
            r.HelpFile = QString::fromLatin1(ComTest::FailHelpFile);
            r.HelpContext = ComTest::FailHelpContext;
            throw rt::RuntimeError(r);
        });
    }

    HRESULT Raise(std::int32_t number) override
    {
        return Guarded([&] { rt::Raise(number, QString::fromLatin1(ComTest::FailSource)); });
    }

    HRESULT Throw(std::int32_t kind) override
    {
        // Any kind but ThrowStdException throws a plain int, which a handler for std::exception
        // does not catch.
        return Guarded([&] {
            if (kind == ComTest::ThrowStdException)
                throw std::runtime_error(ComTest::ThrowText);
            throw 42;
        });
    }

    HRESULT GetIDsOfNames(const QString& name, DISPID* dispId) override
    {
        if (!dispId)
            return E_POINTER;
        // Names match in any case. Fail, Raise and Throw have no identifier, so they can be called
        // only through the interface.
        if (name.compare(QLatin1String("Increment"), Qt::CaseInsensitive) == 0)
            *dispId = ICounter::DISPID_Increment;
        else if (name.compare(QLatin1String("Value"), Qt::CaseInsensitive) == 0)
            *dispId = ICounter::DISPID_Value;
        else
            return DISP_E_UNKNOWNNAME;
        return S_OK;
    }

    // The unnamed flags argument is ignored: the identifier alone decides what runs.
    HRESULT Invoke(DISPID dispId, std::uint16_t, DISPPARAMS* params, VARIANT* result) override
    {
        // Missing parameters count as none, which suits Value and makes Increment report a wrong
        // count before rgvarg is touched.
        const std::uint32_t count = params ? params->cArgs : 0;
        std::int32_t value = 0;
        HRESULT hr = S_OK;
        switch (dispId) {
        case ICounter::DISPID_Increment: {
            std::int32_t by = 0;
            if (count != 1)
                return DISP_E_BADPARAMCOUNT;
            if (FAILED(params->rgvarg[0].GetI4(by)))
                return DISP_E_TYPEMISMATCH;
            hr = Increment(by, &value);
            break;
        }
        case ICounter::DISPID_Value:
            if (count != 0)
                return DISP_E_BADPARAMCOUNT;
            hr = get_Value(&value);
            break;
        default:
            return DISP_E_MEMBERNOTFOUND;
        }
        // The caller's result is written only on success and only if one was asked for.
        if (SUCCEEDED(hr) && result)
            *result = VARIANT::I4(value);
        return hr;
    }

    HRESULT FindConnectionPoint(const IID& events, IConnectionPoint** point) override
    {
        if (!point)
            return E_POINTER;
        *point = nullptr;
        if (!(events == ICounterEvents::iid))
            return CONNECT_E_NOCONNECTIONPOINT;
        *point = &m_changed;
        // The caller receives a reference of its own and must release it.
        m_changed.AddRef();
        return S_OK;
    }

private:
    // Private, so code outside cannot delete a counter or put one on the stack; its life ends
    // through its reference count.
    ~Counter() override = default;

    std::int32_t m_value = 0;
    ConnectionPoint m_changed;
    ModuleObject m_counted;
};

QString LibraryPath()
{
    Dl_info info {};
    // dladdr finds the library that contains this very function, and returns 0 if it finds none;
    // the path is then empty.
    if (dladdr(reinterpret_cast<void*>(&LibraryPath), &info) == 0 || !info.dli_fname)
        return {};
    return QString::fromUtf8(info.dli_fname);
}

} // namespace

// C linkage keeps the names unmangled for lookup by name, and default visibility exports them even
// if the build hides symbols.
#define COMTEST_EXPORT extern "C" __attribute__((visibility("default")))

COMTEST_EXPORT HRESULT DllGetClassObject(const CLSID* rclsid, const IID* riid, void** ppv) noexcept
{
    return Guarded([&] {
        if (!rclsid || !riid || !ppv)
            return E_POINTER;
        *ppv = nullptr;
        if (!(*rclsid == ComTest::CLSID_Counter))
            return CLASS_E_CLASSNOTAVAILABLE;
        // The factory's first reference is dropped when this statement ends, so it lives on only
        // if QueryInterface gave the caller one.
        return Make<ClassFactory<Counter>>(g_module)->QueryInterface(*riid, ppv);
    });
}

COMTEST_EXPORT HRESULT DllCanUnloadNow() noexcept
{
    return g_module.CanUnloadNow();
}

COMTEST_EXPORT HRESULT DllRegisterServer() noexcept
{
    return Guarded([] {
        ServerRegistration r;
        // DllUnregisterServer passes the result of the same function, so both calls must see the
        // library under the same path.
        r.library = LibraryPath();
        r.classes.push_back(
            { ComTest::CLSID_Counter, QStringLiteral("ComTest.Counter"), r.library, QStringLiteral("Apartment"), {} });
        r.interfaces.push_back({ ICounter::iid, QStringLiteral("ICounter"), {} });
        return RegisterServer(r);
    });
}

COMTEST_EXPORT HRESULT DllUnregisterServer() noexcept
{
    return Guarded([] { return UnregisterServer(LibraryPath()); });
}
