#pragma once
// The test server's identifiers and interfaces, shared by the server and its tests the way a type
// library is: no code of the server is here.
#include "com/Dispatch.h"

namespace ComTest {

inline constexpr com::CLSID CLSID_Counter { 0x5E0C7A31, 0x2B4D, 0x4F8E,
    { 0x9A, 0x61, 0x3C, 0x0D, 0x7E, 0x52, 0xB1, 0x94 } };

// The failure that Fail() reports, every field set so that a lost one shows.
inline constexpr std::int32_t FailNumber = 31001;
inline constexpr const char* FailDescription = "The counter is jammed";
inline constexpr const char* FailSource = "ComTest.Counter";
inline constexpr const char* FailHelpFile = "/usr/share/help/comtest/counter.hlp";
inline constexpr std::int32_t FailHelpContext = 4711;

// Which C++ exception Throw() lets escape its body.
enum ThrowKind : std::int32_t { ThrowStdException = 0, ThrowInt = 1 };
inline constexpr const char* ThrowText = "counter broke";

class ICounter : public com::IDispatch {
public:
    static constexpr com::IID iid { 0x5E0C7A32, 0x2B4D, 0x4F8E, { 0x9A, 0x61, 0x3C, 0x0D, 0x7E, 0x52, 0xB1, 0x94 } };
    using Base = com::IDispatch;
    enum : com::DISPID { DISPID_Increment = 1, DISPID_Value = 2 };

    // Adds by to the value, raising Changed first; result is the value afterwards.
    virtual com::HRESULT Increment(std::int32_t by, std::int32_t* result) = 0;
    virtual com::HRESULT get_Value(std::int32_t* result) = 0;
    // Fails with the record above.
    virtual com::HRESULT Fail() = 0;
    // Fails with a runtime error of that number and the runtime's text for it.
    virtual com::HRESULT Raise(std::int32_t number) = 0;
    virtual com::HRESULT Throw(std::int32_t kind) = 0;

protected:
    ~ICounter() = default;
};

// The event interface, called through Invoke alone:
//   Changed(oldValue, newValue, cancel), dispatch identifier 1: oldValue by value (VT_I4), newValue by
//   reference (VT_I4; what the sinks leave there becomes the value), cancel by reference (VT_BOOL).
struct ICounterEvents {
    static constexpr com::IID iid { 0x5E0C7A33, 0x2B4D, 0x4F8E, { 0x9A, 0x61, 0x3C, 0x0D, 0x7E, 0x52, 0xB1, 0x94 } };
    enum : com::DISPID { DISPID_Changed = 1 };
};

} // namespace ComTest
