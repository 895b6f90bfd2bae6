/*
 * Turns D-Bus failures into error records. An error name that carries a hexadecimal number is
 * unpacked as the server's own error; other names are mapped by type to a standard number.
 */
#include "BusErrors.h"

#include "Varelon.h"

namespace Varelon {

rt::ErrRecord ErrorRecordOf(const QDBusError& error)
{
    rt::ErrRecord r;
    const QString name = error.name();
    bool isNumber = false;
    const quint32 number
        = name.startsWith(ErrorNamePrefix) ? name.mid(ErrorNamePrefix.size()).toUInt(&isNumber, 16) : 0;
    // Exactly eight digits are required: 800A01CE is taken and becomes negative in the cast, while
    // 1CE falls through to the mapping by type.
    if (isNumber && name.size() == ErrorNamePrefix.size() + 8) {
        r.Number = static_cast<std::int32_t>(number);
        // The first line of the message is the source and the rest the description, which is empty
        // for a one-line message.
        r.Source = error.message().section(QLatin1Char('\n'), 0, 0);
        r.Description = error.message().section(QLatin1Char('\n'), 1);
        return r;
    }
    switch (error.type()) {
    case QDBusError::AccessDenied:
        r.Number = rt::errPermissionDenied;
        break;
    case QDBusError::ServiceUnknown:
    case QDBusError::NoReply:
    case QDBusError::Disconnected:
    case QDBusError::NoServer:
    case QDBusError::UnknownObject:
    case QDBusError::Timeout:
    case QDBusError::TimedOut:
        r.Number = rt::errServerUnavailable;
        break;
    default:
        r.Number = rt::errAutomation;
        break;
    }
    r.Source = ServiceName;
    r.Description = rt::StandardDescription(r.Number);
    if (!error.message().isEmpty())
        r.Description += (r.Description.isEmpty() ? QString() : QStringLiteral(": ")) + error.message();
    return r;
}

rt::ErrRecord NoBusRecord()
{
    return ErrorRecordOf(QDBusError(QDBusError::Disconnected, QStringLiteral("No session bus")));
}

} // namespace Varelon
