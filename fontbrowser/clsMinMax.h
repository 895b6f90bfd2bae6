#pragma once
// The window-size filter: answers the platform's size query (WM_GETMINMAXINFO) of the window it is
// registered on with the smallest and largest size that the user may drag the window to.
#include "Oskadel.h"

class clsMinMax final : public com::Object<Oskadel::_iFilter> {
public:
    clsMinMax() = default;

    std::int32_t MessageID() const { return user::WM_GETMINMAXINFO; }
    // Pixels of the outer size; 0 or less leaves the platform's value.
    void SetMinTrackSize(std::int32_t lWidth, std::int32_t lHeight);
    void SetMaxTrackSize(std::int32_t lWidth, std::int32_t lHeight);
    user::LRESULT ProcessMessage(user::HWND hWnd, std::int32_t& uMsg, user::LONG_PTR& wParam, user::LONG_PTR& lParam,
        com::VARIANT_BOOL& bCancel);

    // _iFilter, forwarding to the members above.
    com::HRESULT get_MessageID(std::int32_t* result) override;
    com::HRESULT ProcessMessage(user::HWND hWnd, std::int32_t* uMsg, user::LONG_PTR* wParam, user::LONG_PTR* lParam,
        com::VARIANT_BOOL* bCancel, user::LRESULT* result) override;
    com::HRESULT GetIDsOfNames(const QString& name, com::DISPID* dispId) override;
    com::HRESULT Invoke(
        com::DISPID dispId, std::uint16_t flags, com::DISPPARAMS* params, com::VARIANT* result) override;

private:
    user::POINT m_ptMinTrackSize { 0, 0 };
    user::POINT m_ptMaxTrackSize { 0, 0 };
};
