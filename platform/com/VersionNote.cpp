/*
 * Finds version entries by walking the raw bytes of an ELF file: header, section table, then the
 * records inside each note section. ReadVersionNote goes through the sections until ReadNotes
 * reports a match, and At does the bounds-checked copying of headers. Offsets and sizes come from
 * the file, so they are compared with the data's size before use.
 */
#include "VersionNote.h"

#include "RegularFile.h"

#include <QList>
#include <cstring>
#include <elf.h>

namespace com {

namespace {

template <class T> bool At(const QByteArray& data, quint64 offset, T& out)
{
    // The offset is tested first so that the subtraction cannot wrap; adding offset and size
    // instead could overflow for a huge offset.
    if (offset > static_cast<quint64>(data.size()) || sizeof(T) > static_cast<quint64>(data.size()) - offset)
        return false;
    // Copied rather than cast, since the offset need not suit T's alignment.
    std::memcpy(&out, data.constData() + offset, sizeof(T));
    return true;
}

constexpr quint64 Align4(quint64 n)
{
    // Rounds up to a multiple of 4: 9 becomes 12, and 12 stays 12.
    return (n + 3) & ~quint64 { 3 };
}

// The entries of the first "Glyphary" note of type 1 in [begin, begin + size).
bool ReadNotes(const QByteArray& data, quint64 begin, quint64 size, std::vector<std::pair<QString, QString>>& out)
{
    const quint64 end = begin + size;
    // A sum that wrapped around comes out below begin.
    if (end < begin || end > static_cast<quint64>(data.size()))
        return false;
    for (quint64 at = begin; at + sizeof(Elf64_Nhdr) <= end;) {
        Elf64_Nhdr note;
        At(data, at, note);
        const quint64 name = at + sizeof(note);
        const quint64 desc = name + Align4(note.n_namesz);
        const quint64 next = desc + Align4(note.n_descsz);
        // A record must end inside the section and move forward, or the loop could read past the
        // data or never finish.
        if (next > end || next <= at)
            return false;
        // The 9 counts the eight letters and their NUL.
        if (note.n_type == 1 && note.n_namesz == 9 && std::memcmp(data.constData() + name, "Glyphary", 9) == 0) {
            for (const QByteArray& entry : data.mid(static_cast<qsizetype>(desc), note.n_descsz).split('\0')) {
                // Splitting at NUL leaves an empty piece after the last entry; it goes here with
                // pieces that have no "=" or no key.
                const qsizetype eq = entry.indexOf('=');
                if (eq > 0)
                    out.emplace_back(QString::fromUtf8(entry.left(eq)), QString::fromUtf8(entry.mid(eq + 1)));
            }
            // A matching note ends the search even when it yields no entries.
            return true;
        }
        at = next;
    }
    return false;
}

} // namespace

std::vector<std::pair<QString, QString>> ReadVersionNote(const QString& path)
{
    std::vector<std::pair<QString, QString>> entries;
    constexpr qint64 Limit = 512 * 1024 * 1024;
    const std::optional<QByteArray> read = ReadRegularFile(path, Limit);
    if (!read)
        return entries;
    const QByteArray& data = *read;
    Elf64_Ehdr header;
    // The table is stepped through by sizeof(Elf64_Shdr), so a file with another entry size is
    // refused.
    if (!At(data, 0, header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0
        || header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_shentsize != sizeof(Elf64_Shdr))
        return entries;
    if (header.e_shoff > static_cast<quint64>(data.size()))
        return entries;
    for (quint64 i = 0; i < header.e_shnum; ++i) {
        Elf64_Shdr section;
        if (!At(data, header.e_shoff + i * sizeof(Elf64_Shdr), section))
            return entries;
        if (section.sh_type == SHT_NOTE && ReadNotes(data, section.sh_offset, section.sh_size, entries))
            return entries;
    }
    return entries;
}

} // namespace com
