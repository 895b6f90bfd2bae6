#pragma once
// Errors across an object call. A failing member returns a failed HRESULT and leaves the error's
// record (number, description, source, help file, help context) on the calling thread; the caller's
// wrapper, Check(), takes it back and raises it as our error-record exception. A C++ exception never
// crosses an interface call: servers run each member under Guarded(), which turns whatever is thrown
// into a result and the thread's error information.
//
// Numbers and results: a runtime error number n (1 to 65535) travels as the result 0x800A0000 | n and
// comes back as n; any other number travels as itself, so a failed result without a record still
// reaches the caller as its own number with the platform's standard text for it.
#include "Unknown.h"
#include "runtime/ErrObject.h"

#include <exception>
#include <optional>

namespace com {

// Replaces the thread's error information (an empty optional clears it).
void SetErrorInfo(std::optional<rt::ErrRecord> record);
// Takes the thread's error information, leaving none.
std::optional<rt::ErrRecord> TakeErrorInfo();

HRESULT HResultFromNumber(std::int32_t number);
std::int32_t NumberFromHResult(HRESULT hr);
// The standard text of a result code; empty for one it does not know.
QString StandardText(HRESULT hr);

// Leaves the record on the thread and returns its result.
HRESULT ReportError(const rt::ErrRecord& record);
// The same for a result code with an explanation of what failed ("Class not registered: {...}").
HRESULT ReportError(HRESULT hr, const QString& detail, const QString& source = {});

// Raises a failed result as a RuntimeError, with the thread's error information if a callee left
// some, else the result's number and standard text. A successful result returns it.
HRESULT Check(HRESULT hr);

// Runs a member's body; an exception it throws becomes a failed result and error information
// (DISP_E_EXCEPTION's number for exceptions that carry no record of ours).
template <class Body> HRESULT Guarded(Body body) noexcept
{
    try {
        if constexpr (std::is_same_v<decltype(body()), void>) {
            body();
            return S_OK;
        } else {
            return body();
        }
    } catch (const rt::RuntimeError& e) {
        try {
            return ReportError(e.Record());
        } catch (...) {
            return E_UNEXPECTED;
        }
    } catch (const std::exception& e) {
        try {
            return ReportError(DISP_E_EXCEPTION, QString::fromUtf8(e.what()));
        } catch (...) {
            return E_UNEXPECTED;
        }
    } catch (...) {
        try {
            return ReportError(DISP_E_EXCEPTION, {});
        } catch (...) {
            return E_UNEXPECTED;
        }
    }
}

} // namespace com
