// Fuzz target for the version file: arbitrary bytes as UTF-8, the first line the address asked
// for and the rest the file. Nothing may crash, and what an accepted file leaves must hold
// together; the number rule must ignore blanks and what follows the number.
#include "clsVersionTest.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace {

// Blanks anywhere and text after the number must not change it; a number read reads back.
void CheckNumber(const QString& value)
{
    const std::optional<std::int32_t> n = clsVersionTest::NumberOf(value);
    if (clsVersionTest::NumberOf(value + QLatin1Char('x')) != n)
        __builtin_trap();
    if (clsVersionTest::NumberOf(QLatin1Char(' ') + value) != n)
        __builtin_trap();
    QString blanked = value;
    blanked.insert(value.size() / 2, QLatin1Char('\t'));
    if (clsVersionTest::NumberOf(blanked) != n)
        __builtin_trap();
    if (n && clsVersionTest::NumberOf(QString::number(*n)) != n)
        __builtin_trap();
}

bool SameFields(const clsVersionTest& a, const clsVersionTest& b)
{
    return a.Major() == b.Major() && a.Minor() == b.Minor() && a.Build() == b.Build() && a.UpdateURL() == b.UpdateURL()
        && a.VersionHistory() == b.VersionHistory();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The first byte picks how: bit 0, over an earlier read; bit 1, the address taken from the
    // file's own first line, so that mutated files get past it.
    const int how = size > 0 ? data[0] : 0;
    const QByteArray body = size > 0
        ? QByteArray(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1))
        : QByteArray();
    const qsizetype split = body.indexOf('\n');
    QString filename = QString::fromUtf8(split < 0 ? body : body.left(split));
    const QString file = split < 0 ? QString() : QString::fromUtf8(body.mid(split + 1));
    if (how & 2) {
        const qsizetype end = file.indexOf(QLatin1String("\r\n"));
        filename = (end < 0 ? file : file.left(end)).mid(5);
    }

    clsVersionTest v;
    if (how & 1) {
        if (!v.ExtractData(
                QStringLiteral("u"), QStringLiteral("file=u\r\nmajor=7\r\nminor=8\r\nbuild=9\r\nupdate=old\r\nold")))
            __builtin_trap();
    }
    const bool accepted = v.ExtractData(filename, file);
    if (accepted) {
        if (v.Major() == 0 || v.UpdateURL().isEmpty() || v.VersionHistory().isEmpty()
            || !file.endsWith(v.VersionHistory()) || v.IsUpgradeAvailable(v.Major(), v.Minor(), v.Build()))
            __builtin_trap();
        // A file asked for under another address stores nothing.
        clsVersionTest w = v;
        if (w.ExtractData(filename + QLatin1Char('x'), file) || !SameFields(v, w))
            __builtin_trap();
    }

    CheckNumber(filename);
    qsizetype from = 0;
    for (int line = 0; line < 8 && from <= file.size(); ++line) {
        const qsizetype end = file.indexOf(QLatin1String("\r\n"), from);
        const QString text = file.mid(from, end < 0 ? -1 : end - from);
        CheckNumber(text.mid(text.indexOf(QLatin1Char('=')) + 1));
        if (end < 0)
            break;
        from = end + 2;
    }
    return 0;
}
