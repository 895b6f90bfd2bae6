/*
 * Walks from a layout table's header to its feature list and collects the tags, repeats included.
 * Each read is checked against the table's size, and a bad header gives an empty list.
 */
#include "LayoutFeatures.h"

namespace fontfacts {

namespace {

bool ReadU16(const QByteArray& b, qsizetype at, quint16& value)
{
    if (at < 0 || at + 2 > b.size())
        return false;
    value = static_cast<quint16>((static_cast<quint8>(b[at]) << 8) | static_cast<quint8>(b[at + 1]));
    return true;
}

} // namespace

QStringList FeatureTags(const QByteArray& table)
{
    // Header: major and minor version, then the offsets of the script, feature and lookup lists.
    quint16 major = 0, listOffset = 0, count = 0;
    if (!ReadU16(table, 0, major) || major != 1 || !ReadU16(table, 6, listOffset) || listOffset == 0)
        return {};
    if (!ReadU16(table, listOffset, count))
        return {};
    QStringList tags;
    for (qsizetype i = 0; i < count; ++i) {
        // A record is a four-byte tag and a two-byte offset, after the two-byte count: with the
        // list at 10, records start at 12, 18, 24. A count larger than the table ends the loop
        // early, keeping the tags already read.
        const qsizetype record = listOffset + 2 + i * 6;
        if (record + 6 > table.size())
            break;
        QString tag;
        bool printable = true;
        for (int k = 0; k < 4; ++k) {
            const auto c = static_cast<quint8>(table[record + k]);
            printable = printable && c >= 0x20 && c < 0x7F;
            tag += QLatin1Char(static_cast<char>(c));
        }
        if (printable)
            tags.append(tag);
    }
    return tags;
}

} // namespace fontfacts
