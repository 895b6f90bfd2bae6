// Fuzz target for the PPD font parser: arbitrary bytes as PPD text. Nothing may crash, and each
// name returned must be non-empty and come from its own "*Font " line, in file order.
#include "gdi/GdiInternal.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray ppd(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::vector<QString> fonts = gdi::detail::ParsePpdFonts(ppd);
    const QList<QByteArray> lines = ppd.split('\n');
    qsizetype next = 0;
    for (const QString& name : fonts) {
        if (name.isEmpty())
            __builtin_trap();
        // The parser cuts only at ASCII bytes, so the decoded line holds the decoded name.
        while (
            next < lines.size() && !(lines[next].startsWith("*Font ") && QString::fromUtf8(lines[next]).contains(name)))
            ++next;
        if (next == lines.size())
            __builtin_trap(); // a name from nowhere, or more names than lines
        ++next;
    }
    return 0;
}
