#pragma once
// The base of every interface of the object layer: reference counting and interface queries, with
// HRESULT-style 32-bit result codes. Interfaces are C++ classes of pure virtual functions; an object
// goes when its last reference is released, never through delete by a client.
//
// An interface declares its identifier as `static constexpr IID iid` and its base as `using Base`,
// which is what Object<> needs to answer QueryInterface for it and for every interface it derives from.
#include "Guid.h"

#include <atomic>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace com {

using HRESULT = std::int32_t;
using ULONG = std::uint32_t;

constexpr HRESULT MakeHResult(std::uint32_t value)
{
    return static_cast<HRESULT>(value);
}

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOTIMPL = MakeHResult(0x80004001);
inline constexpr HRESULT E_NOINTERFACE = MakeHResult(0x80004002);
inline constexpr HRESULT E_POINTER = MakeHResult(0x80004003);
inline constexpr HRESULT E_FAIL = MakeHResult(0x80004005);
inline constexpr HRESULT E_UNEXPECTED = MakeHResult(0x8000FFFF);
inline constexpr HRESULT E_OUTOFMEMORY = MakeHResult(0x8007000E);
inline constexpr HRESULT E_INVALIDARG = MakeHResult(0x80070057);
inline constexpr HRESULT E_ACCESSDENIED = MakeHResult(0x80070005);
inline constexpr HRESULT ERROR_MOD_NOT_FOUND_HR = MakeHResult(0x8007007E);
inline constexpr HRESULT DISP_E_UNKNOWNNAME = MakeHResult(0x80020006);
inline constexpr HRESULT DISP_E_MEMBERNOTFOUND = MakeHResult(0x80020003);
inline constexpr HRESULT DISP_E_TYPEMISMATCH = MakeHResult(0x80020005);
inline constexpr HRESULT DISP_E_EXCEPTION = MakeHResult(0x80020009);
inline constexpr HRESULT DISP_E_BADPARAMCOUNT = MakeHResult(0x8002000E);
inline constexpr HRESULT CLASS_E_NOAGGREGATION = MakeHResult(0x80040110);
inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = MakeHResult(0x80040111);
inline constexpr HRESULT REGDB_E_CLASSNOTREG = MakeHResult(0x80040154);
inline constexpr HRESULT CO_E_ERRORINDLL = MakeHResult(0x800401F9);
inline constexpr HRESULT CONNECT_E_NOCONNECTION = MakeHResult(0x80040200);
inline constexpr HRESULT CONNECT_E_CANNOTCONNECT = MakeHResult(0x80040202);
inline constexpr HRESULT CONNECT_E_NOCONNECTIONPOINT = MakeHResult(0x80040200 + 0x3);
inline constexpr HRESULT SELFREG_E_CLASS = MakeHResult(0x80040201);

constexpr bool SUCCEEDED(HRESULT hr)
{
    return hr >= 0;
}
constexpr bool FAILED(HRESULT hr)
{
    return hr < 0;
}

class IUnknown {
public:
    static constexpr IID iid { 0x00000000, 0x0000, 0x0000, { 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46 } };

    // On success *ppv holds a counted reference; on failure it is nullptr.
    virtual HRESULT QueryInterface(const IID& riid, void** ppv) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    ~IUnknown() = default;
};

// Owns one reference to an interface.
template <class T> class ComPtr {
public:
    ComPtr() = default;
    ComPtr(std::nullptr_t) { }
    // Takes a reference of its own to p.
    explicit ComPtr(T* p)
        : m_p(p)
    {
        if (m_p)
            m_p->AddRef();
    }
    ComPtr(const ComPtr& o)
        : ComPtr(o.m_p)
    {
    }
    ComPtr(ComPtr&& o) noexcept
        : m_p(std::exchange(o.m_p, nullptr))
    {
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    ComPtr(const ComPtr<U>& o)
        : ComPtr(static_cast<T*>(o.Get()))
    {
    }
    ~ComPtr() { Reset(); }
    ComPtr& operator=(ComPtr o) noexcept
    {
        std::swap(m_p, o.m_p);
        return *this;
    }

    // Adopts a reference that the caller already owns (a new object, an out-parameter).
    static ComPtr Attach(T* p)
    {
        ComPtr c;
        c.m_p = p;
        return c;
    }
    T* Detach() { return std::exchange(m_p, nullptr); }
    void Reset()
    {
        if (T* p = std::exchange(m_p, nullptr))
            p->Release();
    }
    T* Get() const { return m_p; }
    T* operator->() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    // For an out-parameter: drops what it held.
    T** Put()
    {
        Reset();
        return &m_p;
    }
    void** PutVoid() { return reinterpret_cast<void**>(Put()); }

    // Asks the object for another of its interfaces; empty when it has none.
    template <class U> ComPtr<U> As() const
    {
        ComPtr<U> u;
        if (m_p)
            m_p->QueryInterface(U::iid, u.PutVoid());
        return u;
    }

    friend bool operator==(const ComPtr& a, const ComPtr& b) { return a.m_p == b.m_p; }

private:
    T* m_p = nullptr;
};

namespace detail {
template <class I> bool Implements(const IID& riid)
{
    if (riid == I::iid)
        return true;
    if constexpr (std::is_same_v<I, IUnknown>)
        return false;
    else
        return Implements<typename I::Base>(riid);
}
template <class First, class... Rest> struct FirstOf {
    using type = First;
};
} // namespace detail

// The reference counting and interface queries of an object that implements the given interfaces.
// The object is deleted by its last Release.
template <class... Interfaces> class Object : public Interfaces... {
public:
    HRESULT QueryInterface(const IID& riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        *ppv = nullptr;
        if (riid == IUnknown::iid) {
            *ppv = static_cast<IUnknown*>(static_cast<typename detail::FirstOf<Interfaces...>::type*>(this));
        } else {
            const auto offer = [&](auto* iface) {
                using I = std::remove_pointer_t<decltype(iface)>;
                if (!*ppv && detail::Implements<I>(riid))
                    *ppv = iface;
            };
            (offer(static_cast<Interfaces*>(this)), ...);
        }
        if (!*ppv)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override
    {
        const ULONG left = --m_refs;
        if (left == 0)
            delete this;
        return left;
    }

protected:
    Object() = default;
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

private:
    std::atomic<ULONG> m_refs { 0 };
};

// A new object of T as its first counted reference.
template <class T, class... Args> ComPtr<T> Make(Args&&... args)
{
    return ComPtr<T>(new T(std::forward<Args>(args)...));
}

} // namespace com
