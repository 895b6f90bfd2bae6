/*
 * Overwrites the size limits in the structure that a window message points to, using the limits
 * stored by the two setters. The typed ProcessMessage does the work. The pointer form checks its
 * arguments and forwards to it, and Invoke unpacks variants and calls the pointer form, so a call
 * by name or number ends in the same code.
 */
#include "clsMinMax.h"

#include <cstring>

void clsMinMax::SetMinTrackSize(std::int32_t lWidth, std::int32_t lHeight)
{
    m_ptMinTrackSize = { lWidth, lHeight };
}

void clsMinMax::SetMaxTrackSize(std::int32_t lWidth, std::int32_t lHeight)
{
    m_ptMaxTrackSize = { lWidth, lHeight };
}

user::LRESULT clsMinMax::ProcessMessage(
    user::HWND, std::int32_t& uMsg, user::LONG_PTR&, user::LONG_PTR& lParam, com::VARIANT_BOOL& bCancel)
{
    // Other messages leave bCancel and the structure untouched.
    if (uMsg != static_cast<std::int32_t>(user::WM_GETMINMAXINFO))
        return 0;
    // The platform always sends this message with the structure's address in lParam.
    user::MINMAXINFO info;
    // The structure is copied out, changed and copied back, so fields without a limit of ours keep
    // the platform's values.
    std::memcpy(&info, reinterpret_cast<const void*>(lParam), sizeof info);
    // Each axis stands alone: a minimum of 400 by 0 limits the width and leaves the height as it
    // came.
    if (m_ptMinTrackSize.x > 0)
        info.ptMinTrackSize.x = m_ptMinTrackSize.x;
    if (m_ptMinTrackSize.y > 0)
        info.ptMinTrackSize.y = m_ptMinTrackSize.y;
    if (m_ptMaxTrackSize.x > 0)
        info.ptMaxTrackSize.x = m_ptMaxTrackSize.x;
    if (m_ptMaxTrackSize.y > 0)
        info.ptMaxTrackSize.y = m_ptMaxTrackSize.y;
    std::memcpy(reinterpret_cast<void*>(lParam), &info, sizeof info);
    bCancel = com::VARIANT_TRUE;
    return 1;
}

com::HRESULT clsMinMax::get_MessageID(std::int32_t* result)
{
    if (!result)
        return com::E_POINTER;
    *result = MessageID();
    return com::S_OK;
}

com::HRESULT clsMinMax::ProcessMessage(user::HWND hWnd, std::int32_t* uMsg, user::LONG_PTR* wParam,
    user::LONG_PTR* lParam, com::VARIANT_BOOL* bCancel, user::LRESULT* result)
{
    // The pointers are turned into references below, so a null must be refused here.
    if (!uMsg || !wParam || !lParam || !bCancel || !result)
        return com::E_POINTER;
    return com::Guarded([&] { *result = ProcessMessage(hWnd, *uMsg, *wParam, *lParam, *bCancel); });
}

com::HRESULT clsMinMax::GetIDsOfNames(const QString& name, com::DISPID* dispId)
{
    if (!dispId)
        return com::E_POINTER;
    if (name.compare(QLatin1String("MessageID"), Qt::CaseInsensitive) == 0)
        *dispId = DISPID_MessageID;
    else if (name.compare(QLatin1String("ProcessMessage"), Qt::CaseInsensitive) == 0)
        *dispId = DISPID_ProcessMessage;
    else
        return com::DISP_E_UNKNOWNNAME;
    return com::S_OK;
}

com::HRESULT clsMinMax::Invoke(com::DISPID dispId, std::uint16_t, com::DISPPARAMS* params, com::VARIANT* result)
{
    const std::uint32_t count = params ? params->cArgs : 0;
    if (dispId == DISPID_MessageID) {
        if (count != 0)
            return com::DISP_E_BADPARAMCOUNT;
        // The caller may pass no result when it does not want the value.
        if (result)
            *result = com::VARIANT::I4(MessageID());
        return com::S_OK;
    }
    if (dispId != DISPID_ProcessMessage)
        return com::DISP_E_MEMBERNOTFOUND;
    // A null params counts as no arguments and is turned away here, before rgvarg is read.
    if (count != 5)
        return com::DISP_E_BADPARAMCOUNT;
    // The window handle is taken by value; the other four must be references of the exact type, as
    // the filter may write through them.
    std::int64_t hWnd = 0;
    std::int32_t* uMsg = params->rgvarg[1].RefI4();
    std::int64_t* wParam = params->rgvarg[2].RefI8();
    std::int64_t* lParam = params->rgvarg[3].RefI8();
    com::VARIANT_BOOL* bCancel = params->rgvarg[4].RefBool();
    if (com::FAILED(params->rgvarg[0].GetI8(hWnd)) || !uMsg || !wParam || !lParam || !bCancel)
        return com::DISP_E_TYPEMISMATCH;
    user::LRESULT answer = 0;
    const com::HRESULT hr = ProcessMessage(hWnd, uMsg, wParam, lParam, bCancel, &answer);
    // On failure the caller's result is left as it was.
    if (result && com::SUCCEEDED(hr))
        *result = com::VARIANT::I8(answer);
    return hr;
}
