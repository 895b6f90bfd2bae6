/*
 * Turns error numbers into exceptions and exceptions back into records. Raise fills an ErrRecord,
 * taking the text from StandardDescription when the caller gives none, and throws it inside a
 * RuntimeError. In a catch block, CurrentError recovers that record, or builds an errInternal one
 * for a foreign exception.
 */
#include "ErrObject.h"

namespace rt {

QString StandardDescription(std::int32_t number)
{
    switch (number) {
    case errInvalidProcedureCall:
        return QStringLiteral("Invalid procedure call or argument");
    case errOverflow:
        return QStringLiteral("Overflow");
    case errSubscriptOutOfRange:
        return QStringLiteral("Subscript out of range");
    case errTypeMismatch:
        return QStringLiteral("Type mismatch");
    case errInternal:
        return QStringLiteral("Internal error");
    case errFileNotFound:
        return QStringLiteral("File not found");
    case errPermissionDenied:
        return QStringLiteral("Permission denied");
    case errPathFileAccess:
        return QStringLiteral("Path/File access error");
    case errObjectNotSet:
        return QStringLiteral("Object variable or With block variable not set");
    case errInvalidPropertyValue:
        return QStringLiteral("Invalid property value");
    case errNotSupported:
        return QStringLiteral("Object doesn't support this property or method");
    case errAutomation:
        return QStringLiteral("Automation error");
    case errDuplicateKey:
        return QStringLiteral("This key is already associated with an element of this collection");
    case errServerUnavailable:
        return QStringLiteral("The remote server machine does not exist or is unavailable");
    case errCancel:
        return QStringLiteral("Cancel was selected.");
    case errElementNotFound:
        return QStringLiteral("Element not found");
    case errKeyNotUnique:
        return QStringLiteral("Key is not unique in collection");
    default:
        return {};
    }
}

// The text for what() is taken from m_record, since record has already been moved from; this
// relies on m_record being declared before m_what.
RuntimeError::RuntimeError(ErrRecord record)
    : m_record(std::move(record))
    , m_what(m_record.Description.toStdString())
{
}

void Raise(std::int32_t number, const QString& source, const QString& description)
{
    ErrRecord r;
    r.Number = number;
    r.Source = source;
    // Raise(13) carries "Type mismatch"; a number without a standard text, such as 7, keeps an
    // empty description.
    r.Description = description.isEmpty() ? StandardDescription(number) : description;
    throw RuntimeError(std::move(r));
}

ErrRecord CurrentError() noexcept
{
    try {
        // Rethrows the exception being handled so that the clauses below can sort it by type; with
        // none being handled, this ends the program through std::terminate. RuntimeError has to be
        // caught before its base std::exception, or its number and source would be lost.
        throw;
    } catch (const RuntimeError& e) {
        return e.Record();
    } catch (const std::exception& e) {
        ErrRecord r;
        r.Number = errInternal;
        r.Description = QString::fromUtf8(e.what());
        return r;
    } catch (...) {
        ErrRecord r;
        r.Number = errInternal;
        r.Description = StandardDescription(errInternal);
        return r;
    }
}

} // namespace rt
