/*
 * Puts message filters and an event in front of a window's own procedure. StartSubclass swaps the
 * procedure and keeps the previous one and the object's address as window properties; from then on
 * HandleMessage offers a message to the filter for its number, then to the event's sinks, then to
 * the previous procedure. The three stages work on one set of variables, so a later one sees what
 * an earlier one changed. StopSubclass undoes the swap and empties the filter table, and the
 * destructor relies on it. Late-bound calls reach the same methods through Invoke.
 */
#include "Subclass.h"

#include "modSubclass.h"
#include "runtime/ErrObject.h"

namespace {

// Not a literal: a literal's text stays in this library, and a client may keep an error's record
// after the library is unloaded.
const QString ErrorSource = QString::fromLatin1("Oskadel.Subclass");

// Message 15 gives "15Filter". AddFilter stores under this key and CallFilter looks it up, so both
// have to build it here.
QString FilterKey(std::int32_t uMsg)
{
    return QString::number(uMsg) + QStringLiteral("Filter");
}

} // namespace

Subclass::Subclass(com::ServerModule& module)
    : m_messageReceived(*static_cast<Oskadel::_Subclass*>(this), Oskadel::__Subclass::iid)
    , m_counted(module)
{
}

Subclass::~Subclass()
{
    // Zero means never started or already stopped. Any filters still in the table are then
    // released by the map itself.
    if (m_hWnd != 0)
        StopSubclass();
}

com::HRESULT Subclass::StartSubclass(user::HWND hWnd, com::VARIANT_BOOL* result)
{
    if (!result)
        return com::E_POINTER;
    *result = com::VARIANT_FALSE;
    // This refusal and the ones below return S_OK with VARIANT_FALSE in *result, so a client has
    // to read the result and not just the HRESULT.
    if (m_hWnd != 0)
        return com::S_OK; // already has a window
    if (!user::IsWindow(hWnd))
        return com::S_OK;
    if (user::GetPropA(hWnd, OldProcProperty) != 0)
        return com::S_OK; // subclassed through this library already
    const user::LONG_PTR previous = user::SetWindowLongA(
        hWnd, user::GWL_WNDPROC, reinterpret_cast<user::LONG_PTR>(&modSubclass::SubclassWndProc));
    if (previous == 0)
        return com::S_OK;
    // The previous procedure is known only once the swap is done, so the properties come after it.
    // A message in between would find no object address and be answered with 0.
    user::SetPropA(hWnd, OldProcProperty, previous);
    // Stored as a Subclass pointer because SubclassWndProc casts it back to exactly that type.
    user::SetPropA(hWnd, ObjectAddressProperty, reinterpret_cast<user::HANDLE>(this)); // not counted
    m_hWnd = hWnd;
    *result = com::VARIANT_TRUE;
    return com::S_OK;
}

com::HRESULT Subclass::AddFilter(Oskadel::_iFilter* objFilter, com::VARIANT* result)
{
    return com::Guarded([&] {
        if (!objFilter)
            rt::Raise(rt::errObjectNotSet, ErrorSource);
        std::int32_t id = 0;
        // The number is read once, when the filter is added. A filter that reports another number
        // later stays under its first key.
        com::Check(objFilter->get_MessageID(&id)); // the filter's own error goes back as it is
        const QString key = FilterKey(id);
        // One filter per message number: a second one for the same number raises an error and the
        // first stays in place.
        if (m_colFilters.count(key) != 0)
            rt::Raise(rt::errDuplicateKey, ErrorSource);
        m_colFilters.emplace(key, com::ComPtr<Oskadel::_iFilter>(objFilter));
        if (result)
            *result = com::VARIANT();
    });
}

com::HRESULT Subclass::StopSubclass()
{
    // A window that no longer exists has nothing to restore, but the filters and m_hWnd are still
    // reset below.
    if (user::IsWindow(m_hWnd)) {
        const user::HANDLE previous = user::GetPropA(m_hWnd, OldProcProperty);
        if (previous != 0)
            user::SetWindowLongA(m_hWnd, user::GWL_WNDPROC, previous);
        user::RemovePropA(m_hWnd, OldProcProperty);
        user::RemovePropA(m_hWnd, ObjectAddressProperty);
    }
    // Moved out first: a filter's release may run code that comes back here.
    std::map<QString, com::ComPtr<Oskadel::_iFilter>> released = std::move(m_colFilters);
    // A moved-from map has no guaranteed content, so it is emptied explicitly. The filters go when
    // the local map leaves scope, after m_hWnd is 0, so code run by their release finds the object
    // already stopped.
    m_colFilters.clear();
    m_hWnd = 0;
    return com::S_OK;
}

user::LRESULT Subclass::HandleMessage(
    user::HWND hWnd, user::UINT uMsg, user::WPARAM wParam, user::LPARAM lParam) noexcept
{
    // The dispatch holds a reference of its own, so a client may release its last one from a filter
    // or handler: the object then goes when the message is done, restoring the window.
    const com::ComPtr<Subclass> keepAlive(this);
    user::LRESULT lResult = 0;
    com::VARIANT_BOOL bCancel = com::VARIANT_FALSE;
    // Working copies for this message alone. Filters and sinks change them by reference, and the
    // next message starts again from what the window received.
    auto msg = static_cast<std::int32_t>(uMsg);
    auto w = static_cast<user::LONG_PTR>(wParam);
    user::LONG_PTR l = lParam;
    try {
        lResult = CallFilter(hWnd, msg, w, l, bCancel);
        if (bCancel == com::VARIANT_FALSE && m_messageReceived.HasSinks()) {
            // The arguments stand in the event's declared order. Only hWnd goes by value; the
            // other five are references, so a sink's writes land in the variables above.
            com::VARIANT args[] = { com::VARIANT::I8(hWnd), com::VARIANT::ByRef(&msg), com::VARIANT::ByRef(&w),
                com::VARIANT::ByRef(&l), com::VARIANT::ByRef(&lResult), com::VARIANT::ByRef(&bCancel) };
            com::DISPPARAMS params { args, 6 };
            // A failing sink ends the message here without the previous procedure. If the filter
            // set 5 and the sink wrote 7 before failing, 7 is returned.
            if (com::FAILED(m_messageReceived.Fire(Oskadel::__Subclass::DISPID_MessageReceived, params)))
                return lResult;
        }
        if (bCancel == com::VARIANT_FALSE) {
            // Read only now, because a filter or handler may have called StopSubclass, which
            // removes the property. The message then ends with the lResult reached so far.
            // Otherwise the previous procedure's result replaces it.
            const user::HANDLE previous = user::GetPropA(hWnd, OldProcProperty);
            if (previous != 0)
                lResult = user::CallWindowProcA(reinterpret_cast<user::WNDPROC>(previous), hWnd,
                    static_cast<user::UINT>(msg), static_cast<user::WPARAM>(w), l);
        }
    } catch (...) {
        // Nothing leaves a window procedure; the result is what the dispatch had reached.
    }
    return lResult;
}

user::LRESULT Subclass::CallFilter(user::HWND hWnd, std::int32_t& uMsg, user::LONG_PTR& wParam, user::LONG_PTR& lParam,
    com::VARIANT_BOOL& bCancel) noexcept
{
    try {
        // Looked up once, by the number that arrived. A filter that changes uMsg does not lead to
        // a second lookup under the new number.
        const auto it = m_colFilters.find(FilterKey(uMsg));
        if (it == m_colFilters.end())
            return 0;
        // Held for the call: the filter may stop the subclassing, which releases the table's reference.
        const com::ComPtr<Oskadel::_iFilter> filter = it->second;
        // Kept local so that a failing filter's result is dropped and counts as 0. What it wrote
        // to the message or to bCancel before failing stays, as those are the caller's variables.
        user::LRESULT result = 0;
        if (com::FAILED(filter->ProcessMessage(hWnd, &uMsg, &wParam, &lParam, &bCancel, &result)))
            return 0;
        return result;
    } catch (...) {
        return 0;
    }
}

com::HRESULT Subclass::FindConnectionPoint(const com::IID& events, com::IConnectionPoint** point)
{
    if (!point)
        return com::E_POINTER;
    *point = nullptr;
    if (!(events == Oskadel::__Subclass::iid))
        return com::CONNECT_E_NOCONNECTIONPOINT;
    *point = &m_messageReceived;
    // The reference belongs to the caller, who has to release it.
    m_messageReceived.AddRef();
    return com::S_OK;
}

com::HRESULT Subclass::GetIDsOfNames(const QString& name, com::DISPID* dispId)
{
    if (!dispId)
        return com::E_POINTER;
    const std::pair<const char*, com::DISPID> members[] = { { "StartSubclass", DISPID_StartSubclass },
        { "AddFilter", DISPID_AddFilter }, { "StopSubclass", DISPID_StopSubclass } };
    // Names match without regard to case, so "startsubclass" finds StartSubclass.
    for (const auto& [member, id] : members)
        if (name.compare(QLatin1String(member), Qt::CaseInsensitive) == 0) {
            *dispId = id;
            return com::S_OK;
        }
    return com::DISP_E_UNKNOWNNAME;
}

com::HRESULT Subclass::Invoke(com::DISPID dispId, std::uint16_t, com::DISPPARAMS* params, com::VARIANT* result)
{
    // Null params count as no arguments, so the count checks below also keep rgvarg from being
    // read through a null pointer.
    const std::uint32_t count = params ? params->cArgs : 0;
    com::VARIANT ignored;
    com::VARIANT& out = result ? *result : ignored;
    switch (dispId) {
    case DISPID_StartSubclass: {
        std::int64_t hWnd = 0;
        if (count != 1)
            return com::DISP_E_BADPARAMCOUNT;
        if (com::FAILED(params->rgvarg[0].GetI8(hWnd)))
            return com::DISP_E_TYPEMISMATCH;
        com::VARIANT_BOOL started = com::VARIANT_FALSE;
        const com::HRESULT hr = StartSubclass(hWnd, &started);
        out = com::VARIANT::Bool(started != com::VARIANT_FALSE);
        return hr;
    }
    case DISPID_AddFilter: {
        if (count != 1)
            return com::DISP_E_BADPARAMCOUNT;
        const std::uint16_t vt = params->rgvarg[0].vt();
        if (vt != com::VT_UNKNOWN && vt != com::VT_DISPATCH)
            return com::DISP_E_TYPEMISMATCH; // only an object, or Nothing, fits the parameter
        com::IUnknown* object = params->rgvarg[0].Object();
        // Nothing leaves this pointer empty, and AddFilter then reports errObjectNotSet as it does
        // for an early-bound caller. An object without the _iFilter interface is a type mismatch
        // instead.
        com::ComPtr<Oskadel::_iFilter> filter;
        if (object && com::FAILED(object->QueryInterface(Oskadel::_iFilter::iid, filter.PutVoid())))
            return com::DISP_E_TYPEMISMATCH;
        return AddFilter(filter.Get(), &out);
    }
    case DISPID_StopSubclass:
        if (count != 0)
            return com::DISP_E_BADPARAMCOUNT;
        return StopSubclass();
    default:
        return com::DISP_E_MEMBERNOTFOUND;
    }
}
