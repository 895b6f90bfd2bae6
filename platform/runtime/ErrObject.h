#pragma once
// The error record that every failure of the programs carries, and the one exception type that
// raises it. Numbers and texts follow the classic runtime ones users know.
#include <QString>
#include <cstdint>
#include <exception>
#include <string>

namespace rt {

// Classic runtime error numbers used by the layer.
enum ErrNumber : std::int32_t {
    errInvalidProcedureCall = 5,
    errOverflow = 6,
    errSubscriptOutOfRange = 9,
    errTypeMismatch = 13,
    errInternal = 51,
    errFileNotFound = 53,
    errPermissionDenied = 70,
    errPathFileAccess = 75,
    errObjectNotSet = 91,
    errInvalidPropertyValue = 380,
    errNotSupported = 438,
    errAutomation = 440,
    errDuplicateKey = 457,
    errServerUnavailable = 462,
    errCancel = 32755,
    errElementNotFound = 35601,
    errKeyNotUnique = 35602,
};

struct ErrRecord {
    std::int32_t Number = 0;
    QString Description;
    QString Source;
    QString HelpFile;
    std::int32_t HelpContext = 0;
};

// The runtime's own text for a classic error number; empty for numbers it does not know.
QString StandardDescription(std::int32_t number);

class RuntimeError : public std::exception {
public:
    explicit RuntimeError(ErrRecord record);
    const ErrRecord& Record() const noexcept { return m_record; }
    std::int32_t Number() const noexcept { return m_record.Number; }
    const QString& Description() const noexcept { return m_record.Description; }
    const QString& Source() const noexcept { return m_record.Source; }
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    ErrRecord m_record;
    std::string m_what;
};

// Raises an error; an empty description takes the runtime's standard text for the number.
[[noreturn]] void Raise(std::int32_t number, const QString& source = {}, const QString& description = {});

// Runs one step of a routine that ignores errors step by step: whatever the step raises is dropped.
template <class Step> void IgnoringErrors(Step step) noexcept
{
    try {
        step();
    } catch (...) {
    }
}

// The record of the exception being handled: a RuntimeError as it is, anything else as an
// internal error with the exception's text. Call only inside a catch block.
ErrRecord CurrentError() noexcept;

} // namespace rt
