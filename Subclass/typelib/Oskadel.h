#pragma once
// The type library Oskadel: the identifiers and interfaces that the subclassing library and its
// clients share. Nothing here is code of the library; a client includes this header and creates
// Subclass by its class identifier through the object layer.
//
// Message values are those of a window procedure on this platform: hWnd, wParam, lParam and the
// result pointer-sized, the message number 32-bit; bCancel is an automation boolean.
#include "com/Dispatch.h"
#include "user/Messages.h"

namespace Oskadel {

inline constexpr com::GUID LIBID_Oskadel { 0x10B98FCE, 0xA9FD, 0x41A0,
    { 0xBE, 0xE7, 0x0A, 0x65, 0x48, 0x68, 0x40, 0x52 } };
inline constexpr com::CLSID CLSID_Subclass { 0x9D2CAEE8, 0x537E, 0x4788,
    { 0xBF, 0xD0, 0x48, 0x20, 0x8A, 0x78, 0xFC, 0xDC } };
// Not creatable: a client implements _iFilter in a class of its own.
inline constexpr com::CLSID CLSID_iFilter { 0x4EBE1E1C, 0xCB9D, 0x42F4,
    { 0xA4, 0xFD, 0xD8, 0x2D, 0xBE, 0x29, 0xA0, 0xFD } };

// A message filter: claims one message number and sees that message first.
class _iFilter : public com::IDispatch {
public:
    static constexpr com::IID iid { 0x8DA990B4, 0x447F, 0x4121, { 0xB7, 0x54, 0x27, 0x7B, 0xFC, 0x17, 0x32, 0xE9 } };
    using Base = com::IDispatch;
    enum : com::DISPID { DISPID_MessageID = 1, DISPID_ProcessMessage = 2 };

    virtual com::HRESULT get_MessageID(std::int32_t* result) = 0;
    virtual com::HRESULT ProcessMessage(user::HWND hWnd, std::int32_t* uMsg, user::LONG_PTR* wParam,
        user::LONG_PTR* lParam, com::VARIANT_BOOL* bCancel, user::LRESULT* result)
        = 0;

protected:
    ~_iFilter() = default;
};

// The default interface of Subclass.
class _Subclass : public com::IDispatch {
public:
    static constexpr com::IID iid { 0x0CC67273, 0xA8F7, 0x47CC, { 0xA0, 0x82, 0x76, 0x2F, 0x31, 0xC5, 0xE8, 0xA2 } };
    using Base = com::IDispatch;
    enum : com::DISPID { DISPID_StartSubclass = 1, DISPID_AddFilter = 2, DISPID_StopSubclass = 3 };

    virtual com::HRESULT StartSubclass(user::HWND hWnd, com::VARIANT_BOOL* result) = 0;
    virtual com::HRESULT AddFilter(_iFilter* objFilter, com::VARIANT* result) = 0;
    virtual com::HRESULT StopSubclass() = 0;

protected:
    ~_Subclass() = default;
};

// The event interface of Subclass, a dispatch interface with one member:
//   MessageReceived(hWnd, uMsg, wParam, lParam, lResult, bCancel), dispatch identifier 1, with the
//   arguments in that order: hWnd by value (VT_I8), uMsg by reference (VT_I4), wParam, lParam and
//   lResult by reference (VT_I8), bCancel by reference (VT_BOOL).
struct __Subclass {
    static constexpr com::IID iid { 0x60D25098, 0xBF30, 0x4D50, { 0x9B, 0x4D, 0xF3, 0xAE, 0x9E, 0xD5, 0x61, 0xDE } };
    enum : com::DISPID { DISPID_MessageReceived = 1 };
};

} // namespace Oskadel
