#pragma once
// The type library Varelon: what the update-check server and its clients share besides the
// interface definition (org.orvane.Varelon.xml): the bus names and paths, the error numbers, and how
// an error record travels in a D-Bus error.
#include <QString>
#include <cstdint>

namespace Varelon {

inline const QString ServiceName = QStringLiteral("org.orvane.Varelon");
inline const QString FactoryPath = QStringLiteral("/org/orvane/Varelon");
inline const QString FactoryInterface = QStringLiteral("org.orvane.Varelon.Factory");
inline const QString ObjectInterface = QStringLiteral("org.orvane.Varelon.UpdateCheck");
inline const QString ObjectPathPrefix = QStringLiteral("/org/orvane/Varelon/UpdateCheck/");

// The object-defined error base 0x80040000 plus 2501 onwards.
enum UpdateCheckErrors : std::int32_t {
    uceBusy = static_cast<std::int32_t>(0x800409C5),
    uceAsync = static_cast<std::int32_t>(0x800409C6),
    uceNotFound = static_cast<std::int32_t>(0x800409C7),
    uceInvalidFile = static_cast<std::int32_t>(0x800409C8),
};

inline const QString ErrorSource = QStringLiteral("Varelon:UpdateCheck:");

// An error record crosses as a D-Bus error named ErrorNamePrefix + the number as eight hexadecimal
// digits, whose message is the source, a line feed, and the description.
inline const QString ErrorNamePrefix = QStringLiteral("org.orvane.Varelon.Error.E");

} // namespace Varelon
