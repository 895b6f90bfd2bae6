#pragma once
// The type library Oskadel: the identifiers and interfaces that the subclassing library and its
// clients share, and the client's binding of the event. None of the library's code is here: a
// client includes this header and creates Subclass by its class identifier through the object layer.
//
// Message values are those of a window procedure on this platform: hWnd, wParam, lParam and the
// result pointer-sized, the message number 32-bit; bCancel is an automation boolean.
#include "com/Dispatch.h"
#include "com/Events.h"
#include "user/Messages.h"

#include <functional>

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

// A client's handler of MessageReceived, with the by-reference arguments as references.
using MessageReceivedHandler = std::function<void(user::HWND hWnd, std::int32_t& uMsg, user::LONG_PTR& wParam,
    user::LONG_PTR& lParam, user::LRESULT& lResult, com::VARIANT_BOOL& bCancel)>;

// Connects a handler to a Subclass object's event for as long as the connection lives; raises a
// failure to connect. Arguments of other types than the event's fail the event with a type mismatch.
inline com::EventConnection AdviseMessageReceived(com::IUnknown* source, MessageReceivedHandler handler)
{
    auto sink = com::Make<com::EventSink>(__Subclass::iid);
    sink->On(__Subclass::DISPID_MessageReceived, [handler = std::move(handler)](com::DISPPARAMS& p) {
        std::int64_t hWnd = 0;
        std::int32_t* uMsg = p.cArgs == 6 ? p.rgvarg[1].RefI4() : nullptr;
        std::int64_t* wParam = p.cArgs == 6 ? p.rgvarg[2].RefI8() : nullptr;
        std::int64_t* lParam = p.cArgs == 6 ? p.rgvarg[3].RefI8() : nullptr;
        std::int64_t* lResult = p.cArgs == 6 ? p.rgvarg[4].RefI8() : nullptr;
        com::VARIANT_BOOL* bCancel = p.cArgs == 6 ? p.rgvarg[5].RefBool() : nullptr;
        if (!uMsg || !wParam || !lParam || !lResult || !bCancel || com::FAILED(p.rgvarg[0].GetI8(hWnd)))
            com::Check(com::DISP_E_TYPEMISMATCH);
        handler(hWnd, *uMsg, *wParam, *lParam, *lResult, *bCancel);
    });
    return com::EventConnection(source, __Subclass::iid, sink.Get());
}

} // namespace Oskadel
