/*
 * Converts identifiers to braced text and back. ToString's output is accepted by ParseGuid, which
 * checks each character before it converts any, so the number conversion at its end needs no error
 * handling.
 */
#include "Guid.h"

namespace com {

QString ToString(const GUID& g)
{
    // Padded to fixed widths: a Data1 of 0x1A gives 0000001A. Without the zeros the dashes would
    // shift and ParseGuid would refuse the text.
    QString s = QStringLiteral("{%1-%2-%3-")
                    .arg(g.Data1, 8, 16, QLatin1Char('0'))
                    .arg(g.Data2, 4, 16, QLatin1Char('0'))
                    .arg(g.Data3, 4, 16, QLatin1Char('0'));
    for (int i = 0; i < 8; ++i) {
        // The first two bytes of Data4 form the fourth group, the other six the last.
        if (i == 2)
            s += QLatin1Char('-');
        s += QStringLiteral("%1").arg(g.Data4[i], 2, 16, QLatin1Char('0'));
    }
    s += QLatin1Char('}');
    return s.toUpper();
}

std::optional<GUID> ParseGuid(const QString& text)
{
    // {8-4-4-4-12}: 38 characters, dashes at fixed places, hexadecimal digits everywhere else.
    if (text.size() != 38 || text.front() != QLatin1Char('{') || text.back() != QLatin1Char('}'))
        return std::nullopt;
    QString digits;
    for (qsizetype i = 1; i < 37; ++i) {
        const QChar c = text[i];
        // The opening brace is position 0, so the first eight digits fill 1 to 8 and a dash
        // follows at 9.
        const bool dash = i == 9 || i == 14 || i == 19 || i == 24;
        if (dash) {
            if (c != QLatin1Char('-'))
                return std::nullopt;
            continue;
        }
        // ASCII digits only: QChar::isDigit() also takes other scripts' digits, which do not parse.
        if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            && !(c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f')))
            return std::nullopt;
        digits += c;
    }
    // Offsets count the 32 digits without dashes: Data4 starts at 16, and its last byte takes
    // digits 30 and 31.
    auto hex = [&](int from, int count) { return digits.mid(from, count).toULongLong(nullptr, 16); };
    GUID g;
    g.Data1 = static_cast<std::uint32_t>(hex(0, 8));
    g.Data2 = static_cast<std::uint16_t>(hex(8, 4));
    g.Data3 = static_cast<std::uint16_t>(hex(12, 4));
    for (int i = 0; i < 8; ++i)
        g.Data4[i] = static_cast<std::uint8_t>(hex(16 + 2 * i, 2));
    return g;
}

} // namespace com
