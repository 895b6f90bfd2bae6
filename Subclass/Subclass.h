#pragma once
// Subclass: attaches message filters and the MessageReceived event to one window of the process,
// in front of the window's own procedure. The window holds only the object's address; the object's
// life is its client's, and its final release puts the window's previous procedure back.
#include "com/ClassFactory.h"
#include "com/Events.h"
#include "typelib/Oskadel.h"

#include <QString>
#include <map>

class Subclass final : public com::Object<Oskadel::_Subclass, com::IConnectionPointContainer> {
public:
    explicit Subclass(com::ServerModule& module);

    // _Subclass
    com::HRESULT StartSubclass(user::HWND hWnd, com::VARIANT_BOOL* result) override;
    com::HRESULT AddFilter(Oskadel::_iFilter* objFilter, com::VARIANT* result) override;
    com::HRESULT StopSubclass() override;

    // IDispatch, for late-bound clients.
    com::HRESULT GetIDsOfNames(const QString& name, com::DISPID* dispId) override;
    com::HRESULT Invoke(
        com::DISPID dispId, std::uint16_t flags, com::DISPPARAMS* params, com::VARIANT* result) override;

    com::HRESULT FindConnectionPoint(const com::IID& events, com::IConnectionPoint** point) override;

    // The dispatch of one message of the window; never fails. Internal to the library.
    user::LRESULT HandleMessage(user::HWND hWnd, user::UINT uMsg, user::WPARAM wParam, user::LPARAM lParam) noexcept;

private:
    // The final release stops the subclassing first.
    ~Subclass() override;

    user::LRESULT CallFilter(user::HWND hWnd, std::int32_t& uMsg, user::LONG_PTR& wParam, user::LONG_PTR& lParam,
        com::VARIANT_BOOL& bCancel) noexcept;

    user::HWND m_hWnd = 0;
    std::map<QString, com::ComPtr<Oskadel::_iFilter>> m_colFilters;
    com::ConnectionPoint m_messageReceived;
    com::ModuleObject m_counted;
};

// The window properties that tie a window to its Subclass object.
inline constexpr const char* OldProcProperty = "OrvaneOldProc";
inline constexpr const char* ObjectAddressProperty = "OrvaneObjectAddress";
