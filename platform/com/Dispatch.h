#pragma once
// Late-bound calls and events: IDispatch, its dispatch identifiers, and the automation value
// (VARIANT) that carries arguments and results. A dual interface derives from IDispatch, so that
// a client can call its members directly or by dispatch identifier; an event interface is called
// through Invoke alone.
//
// The values: empty, 32-bit integer, 64-bit integer (for handles, message parameters and results,
// which are pointer-sized on this platform), automation boolean (-1 true, 0 false), string, object,
// and a by-reference form of each, which points at the caller's variable: a callee that writes
// through it changes what the caller sees.
#include "Unknown.h"

#include <QString>
#include <cstdint>

namespace com {

using DISPID = std::int32_t;
using VARIANT_BOOL = std::int16_t;
inline constexpr VARIANT_BOOL VARIANT_TRUE = -1;
inline constexpr VARIANT_BOOL VARIANT_FALSE = 0;
constexpr VARIANT_BOOL ToVariantBool(bool b)
{
    return b ? VARIANT_TRUE : VARIANT_FALSE;
}

enum VARTYPE : std::uint16_t {
    VT_EMPTY = 0,
    VT_I4 = 3,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_BOOL = 11,
    VT_UNKNOWN = 13,
    VT_I8 = 20,
    VT_BYREF = 0x4000,
};

class IDispatch;

class VARIANT {
public:
    VARIANT() = default;
    VARIANT(const VARIANT& o);
    VARIANT(VARIANT&& o) noexcept;
    VARIANT& operator=(VARIANT o) noexcept;
    ~VARIANT();

    static VARIANT I4(std::int32_t v);
    static VARIANT I8(std::int64_t v);
    static VARIANT Bool(bool v);
    static VARIANT String(const QString& v);
    // Holds a counted reference to the object (nullptr is an empty object reference).
    static VARIANT Object(IUnknown* v);
    static VARIANT Dispatch(IDispatch* v);

    static VARIANT ByRef(std::int32_t* p);
    static VARIANT ByRef(std::int64_t* p);
    static VARIANT ByRef(VARIANT_BOOL* p);
    static VARIANT ByRef(QString* p);

    std::uint16_t vt() const { return m_vt; }
    bool IsEmpty() const { return m_vt == VT_EMPTY; }

    // The value as the type asks, reading through a by-reference form; nullopt-like results are
    // signalled by the HRESULT: DISP_E_TYPEMISMATCH when the value is of another type.
    HRESULT GetI4(std::int32_t& out) const;
    HRESULT GetI8(std::int64_t& out) const;
    HRESULT GetBool(bool& out) const;
    HRESULT GetString(QString& out) const;
    IUnknown* Object() const { return (m_vt == VT_UNKNOWN || m_vt == VT_DISPATCH) ? m_obj : nullptr; }

    // The caller's variable behind a by-reference form of that type; nullptr for any other value.
    std::int32_t* RefI4() const { return m_vt == (VT_I4 | VT_BYREF) ? static_cast<std::int32_t*>(m_ref) : nullptr; }
    std::int64_t* RefI8() const { return m_vt == (VT_I8 | VT_BYREF) ? static_cast<std::int64_t*>(m_ref) : nullptr; }
    VARIANT_BOOL* RefBool() const { return m_vt == (VT_BOOL | VT_BYREF) ? static_cast<VARIANT_BOOL*>(m_ref) : nullptr; }
    QString* RefString() const { return m_vt == (VT_BSTR | VT_BYREF) ? static_cast<QString*>(m_ref) : nullptr; }

private:
    std::uint16_t m_vt = VT_EMPTY;
    std::int64_t m_int = 0; // VT_I4, VT_I8 and VT_BOOL
    QString m_str;
    IUnknown* m_obj = nullptr;
    void* m_ref = nullptr;
};

// The arguments of one call, in the order of the member's parameter list.
struct DISPPARAMS {
    VARIANT* rgvarg = nullptr;
    std::uint32_t cArgs = 0;
};

enum DispatchFlags : std::uint16_t {
    DISPATCH_METHOD = 1,
    DISPATCH_PROPERTYGET = 2,
};

class IDispatch : public IUnknown {
public:
    static constexpr IID iid { 0x00020400, 0x0000, 0x0000, { 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46 } };
    using Base = IUnknown;

    // The dispatch identifier of a member, found by name ignoring case; DISP_E_UNKNOWNNAME if none.
    virtual HRESULT GetIDsOfNames(const QString& name, DISPID* dispId) = 0;
    // Calls a member. DISP_E_MEMBERNOTFOUND for an unknown identifier, DISP_E_BADPARAMCOUNT and
    // DISP_E_TYPEMISMATCH for arguments that do not fit; a failure of the member itself leaves its
    // error information on the thread. result may be nullptr when the caller wants none.
    virtual HRESULT Invoke(DISPID dispId, std::uint16_t flags, DISPPARAMS* params, VARIANT* result) = 0;

protected:
    ~IDispatch() = default;
};

} // namespace com
