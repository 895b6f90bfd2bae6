/*
 * Carries an error across an object call in two parts: a failed result as the return value, and a
 * record kept per thread. ReportError stores the record and gives back the result; Check, on the
 * same thread, takes the record and throws it. The two number conversions have to agree, because
 * Check accepts a record only if its number converts to the very result it was handed.
 */
#include "ErrorInfo.h"

namespace com {

namespace {
constexpr std::uint32_t FacilityControl = 0x800A0000;

// Function-local, so each thread's slot is built, empty, on that thread's first use.
std::optional<rt::ErrRecord>& ThreadRecord()
{
    thread_local std::optional<rt::ErrRecord> record;
    return record;
}
} // namespace

void SetErrorInfo(std::optional<rt::ErrRecord> record)
{
    ThreadRecord() = std::move(record);
}

std::optional<rt::ErrRecord> TakeErrorInfo()
{
    // Only moving from the optional would leave it engaged with a moved-from record; the exchange
    // leaves it empty, so a record is taken once.
    return std::exchange(ThreadRecord(), std::nullopt);
}

HRESULT HResultFromNumber(std::int32_t number)
{
    // Number 13 becomes 0x800A000D. 0 and 65536 are neither in this range nor negative and become
    // E_FAIL.
    if (number > 0 && number <= 0xFFFF)
        return MakeHResult(FacilityControl | static_cast<std::uint32_t>(number));
    // A number that is not a failure would read as success on the far side.
    return number < 0 ? number : E_FAIL;
}

std::int32_t NumberFromHResult(HRESULT hr)
{
    const auto u = static_cast<std::uint32_t>(hr);
    // Compares the upper half only: 0x800A000D gives 13, and a result with another upper half
    // comes back unchanged.
    if ((u & 0xFFFF0000u) == FacilityControl)
        return static_cast<std::int32_t>(u & 0xFFFFu);
    return hr;
}

QString StandardText(HRESULT hr)
{
    switch (hr) {
    case E_NOTIMPL:
        return QStringLiteral("Not implemented");
    case E_NOINTERFACE:
        return QStringLiteral("No such interface supported");
    case E_POINTER:
        return QStringLiteral("Invalid pointer");
    case E_FAIL:
        return QStringLiteral("Unspecified error");
    case E_UNEXPECTED:
        return QStringLiteral("Catastrophic failure");
    case E_OUTOFMEMORY:
        return QStringLiteral("Not enough storage is available to complete this operation");
    case E_INVALIDARG:
        return QStringLiteral("The parameter is incorrect");
    case E_ACCESSDENIED:
        return QStringLiteral("Access is denied");
    case ERROR_MOD_NOT_FOUND_HR:
        return QStringLiteral("The specified module could not be found");
    case DISP_E_UNKNOWNNAME:
        return QStringLiteral("Unknown name");
    case DISP_E_MEMBERNOTFOUND:
        return QStringLiteral("Member not found");
    case DISP_E_TYPEMISMATCH:
        return QStringLiteral("Type mismatch");
    case DISP_E_EXCEPTION:
        return QStringLiteral("Exception occurred");
    case DISP_E_BADPARAMCOUNT:
        return QStringLiteral("Invalid number of parameters");
    case CLASS_E_NOAGGREGATION:
        return QStringLiteral("Class does not support aggregation (or class object is remote)");
    case CLASS_E_CLASSNOTAVAILABLE:
        return QStringLiteral("ClassFactory cannot supply requested class");
    case REGDB_E_CLASSNOTREG:
        return QStringLiteral("Class not registered");
    case CO_E_ERRORINDLL:
        return QStringLiteral("Error in the DLL");
    case CONNECT_E_NOCONNECTION:
        return QStringLiteral("No connection for this cookie");
    case CONNECT_E_CANNOTCONNECT:
        return QStringLiteral("Cannot connect to this sink");
    case SELFREG_E_CLASS:
        return QStringLiteral("The class could not be registered");
    // Looked up by runtime number, so 0x800A000D asks for the text of 13.
    default:
        return rt::StandardDescription(NumberFromHResult(hr));
    }
}

HRESULT ReportError(const rt::ErrRecord& record)
{
    SetErrorInfo(record);
    return HResultFromNumber(record.Number);
}

// SELFREG_E_CLASS with the detail "cannot remove x" reads "The class could not be registered:
// cannot remove x". Without a standard text the detail stands alone, with no leading colon.
HRESULT ReportError(HRESULT hr, const QString& detail, const QString& source)
{
    rt::ErrRecord r;
    r.Number = NumberFromHResult(hr);
    r.Description = StandardText(hr);
    if (!detail.isEmpty())
        r.Description += (r.Description.isEmpty() ? QString() : QStringLiteral(": ")) + detail;
    r.Source = source;
    SetErrorInfo(r);
    return hr;
}

HRESULT Check(HRESULT hr)
{
    if (SUCCEEDED(hr))
        return hr;
    // Taken even if it turns out not to match, so a stale record does not outlive this failure. A
    // success returns above and leaves the slot as it is.
    std::optional<rt::ErrRecord> record = TakeErrorInfo();
    // A record left by an earlier failure does not explain this one.
    if (record && HResultFromNumber(record->Number) != hr)
        record.reset();
    if (!record) {
        record.emplace();
        record->Number = NumberFromHResult(hr);
        record->Description = StandardText(hr);
        // A code without a text of its own borrows the one for E_FAIL but keeps its number.
        if (record->Description.isEmpty())
            record->Description = StandardText(E_FAIL);
    }
    throw rt::RuntimeError(std::move(*record));
}

} // namespace com
