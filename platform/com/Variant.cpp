/*
 * Keeps a tagged value together with the reference or address it may hold. The tag m_vt decides
 * which other field counts: m_int for numbers and booleans, m_str for text, m_obj for an object,
 * m_ref for a value marked VT_BYREF. The factories set tag and field as a pair, and the getters
 * check the tag before they read, answering DISP_E_TYPEMISMATCH with the output untouched when it
 * does not fit.
 */
#include "Dispatch.h"

namespace com {

VARIANT::VARIANT(const VARIANT& o)
    : m_vt(o.m_vt)
    , m_int(o.m_int)
    , m_str(o.m_str)
    , m_obj(o.m_obj)
    , m_ref(o.m_ref)
{
    // Each copy releases m_obj in its destructor, so it needs a reference of its own. m_ref is
    // merely an address: the copy points at the same variable.
    if (m_obj)
        m_obj->AddRef();
}

// Takes over the object reference without touching its count. The source must end with a null
// m_obj, or both destructors would release the same reference.
VARIANT::VARIANT(VARIANT&& o) noexcept
    : m_vt(std::exchange(o.m_vt, VT_EMPTY))
    , m_int(o.m_int)
    , m_str(std::move(o.m_str))
    , m_obj(std::exchange(o.m_obj, nullptr))
    , m_ref(std::exchange(o.m_ref, nullptr))
{
}

// The parameter is already a copy or a moved value, so the swap cannot fail, assigning a variant
// to itself works, and the old content goes with o.
VARIANT& VARIANT::operator=(VARIANT o) noexcept
{
    std::swap(m_vt, o.m_vt);
    std::swap(m_int, o.m_int);
    std::swap(m_str, o.m_str);
    std::swap(m_obj, o.m_obj);
    std::swap(m_ref, o.m_ref);
    return *this;
}

VARIANT::~VARIANT()
{
    if (m_obj)
        m_obj->Release();
}

VARIANT VARIANT::I4(std::int32_t v)
{
    VARIANT r;
    r.m_vt = VT_I4;
    r.m_int = v;
    return r;
}
VARIANT VARIANT::I8(std::int64_t v)
{
    VARIANT r;
    r.m_vt = VT_I8;
    r.m_int = v;
    return r;
}
VARIANT VARIANT::Bool(bool v)
{
    VARIANT r;
    r.m_vt = VT_BOOL;
    r.m_int = ToVariantBool(v);
    return r;
}
VARIANT VARIANT::String(const QString& v)
{
    VARIANT r;
    r.m_vt = VT_BSTR;
    r.m_str = v;
    return r;
}
VARIANT VARIANT::Object(IUnknown* v)
{
    VARIANT r;
    r.m_vt = VT_UNKNOWN;
    // A null object is allowed and keeps the VT_UNKNOWN tag; the destructor then has nothing to
    // release.
    r.m_obj = v;
    if (v)
        v->AddRef();
    return r;
}
VARIANT VARIANT::Dispatch(IDispatch* v)
{
    // Object() has already taken the one reference needed, so only the tag changes.
    VARIANT r = Object(v);
    r.m_vt = VT_DISPATCH;
    return r;
}

// Stores the address alone, so the variable must outlive this variant and its copies.
VARIANT VARIANT::ByRef(std::int32_t* p)
{
    VARIANT r;
    r.m_vt = VT_I4 | VT_BYREF;
    r.m_ref = p;
    return r;
}
VARIANT VARIANT::ByRef(std::int64_t* p)
{
    VARIANT r;
    r.m_vt = VT_I8 | VT_BYREF;
    r.m_ref = p;
    return r;
}
VARIANT VARIANT::ByRef(VARIANT_BOOL* p)
{
    VARIANT r;
    r.m_vt = VT_BOOL | VT_BYREF;
    r.m_ref = p;
    return r;
}
VARIANT VARIANT::ByRef(QString* p)
{
    VARIANT r;
    r.m_vt = VT_BSTR | VT_BYREF;
    r.m_ref = p;
    return r;
}

HRESULT VARIANT::GetI4(std::int32_t& out) const
{
    if (m_vt == VT_I4)
        out = static_cast<std::int32_t>(m_int);
    else if (const std::int32_t* p = RefI4())
        out = *p;
    else
        return DISP_E_TYPEMISMATCH;
    return S_OK;
}

HRESULT VARIANT::GetI8(std::int64_t& out) const
{
    std::int32_t narrow = 0;
    if (m_vt == VT_I8)
        out = m_int;
    else if (const std::int64_t* p = RefI8())
        out = *p;
    else if (SUCCEEDED(GetI4(narrow)))
        out = narrow; // a 32-bit value widens without loss
    else
        return DISP_E_TYPEMISMATCH;
    return S_OK;
}

HRESULT VARIANT::GetBool(bool& out) const
{
    if (m_vt == VT_BOOL)
        out = m_int != 0;
    else if (const VARIANT_BOOL* p = RefBool())
        out = *p != 0;
    else
        return DISP_E_TYPEMISMATCH;
    return S_OK;
}

HRESULT VARIANT::GetString(QString& out) const
{
    if (m_vt == VT_BSTR)
        out = m_str;
    else if (const QString* p = RefString())
        out = *p;
    else
        return DISP_E_TYPEMISMATCH;
    return S_OK;
}

} // namespace com
