#pragma once
// The session bus's activation file for Varelon's name, which lets the bus start the server when a
// client asks for it.
#include <QString>

namespace Registration {

// The user's service folder: $XDG_DATA_HOME/dbus-1/services (~/.local/share/dbus-1/services).
QString DefaultServiceFolder();
// Writes the file naming this program into the folder; false with the reason.
bool RegisterServer(const QString& folder, const QString& program, QString& why);
// Removes it; true when there is none.
bool UnregisterServer(const QString& folder, QString& why);

} // namespace Registration
