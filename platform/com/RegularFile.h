#pragma once
// Paths that come from a registration or a command line may name anything: a FIFO, whose open()
// waits for a writer for ever, a terminal or /dev/zero, whose reads never end, a folder, a socket or
// a symlink loop. These helpers look before they read, and never block on what they find.
#include <QByteArray>
#include <QString>

#include <optional>

namespace com {

// Why the path cannot be read as a regular file, in a few words for a message ("no such file",
// "is a FIFO, not a regular file", "too many levels of symbolic links", "permission denied"...);
// empty when it is a regular file that this process may open for reading. Symbolic links are
// followed, as dlopen follows them. Opens nothing but a regular file, and that without blocking.
QString WhyNotARegularFile(const QString& path);

// The file's bytes; nothing when WhyNotARegularFile has a reason, the file cannot be read, or it
// holds more than maxBytes.
std::optional<QByteArray> ReadRegularFile(const QString& path, qint64 maxBytes);

} // namespace com
