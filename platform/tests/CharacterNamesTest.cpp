// Characters' names and the search over a face's characters.
#include "fontfacts/CharacterNames.h"

#include <gtest/gtest.h>

namespace {

TEST(CharacterNames, EveryCodePointHasAName)
{
    // Characters without a name of their own get a label with their hexadecimal code. 0x110000
    // lies one past the last Unicode code point, 0x10FFFF, and yields an empty name.
    const struct {
        char32_t c;
        const char* name;
    } cases[] = {
        { 0x20AC, "EURO SIGN" },
        { 0x41, "LATIN CAPITAL LETTER A" },
        { 0x1F600, "GRINNING FACE" },
        { 0x4E00, "CJK UNIFIED IDEOGRAPH-4E00" },
        { 0xAC00, "HANGUL SYLLABLE GA" },
        { 0x0007, "<control-0007>" },
        { 0xE000, "<private use area-E000>" },
        { 0x0378, "<unassigned-0378>" },
        { 0x110000, "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(fontfacts::CharacterName(c.c), QLatin1String(c.name)) << std::hex << static_cast<unsigned>(c.c);
}

TEST(CharacterNames, AQueryFindsByCodePointByTheCharacterAndByName)
{
    const fontfacts::CharacterIndex index({ 0x1F600, U'a', U'A', 0x20AC, U'B', U'A' });
    // Six characters go in unsorted with U'A' twice; five remain.
    ASSERT_EQ(index.Size(), 5) << "sorted, once each";
    // In code point order the positions are A 0, B 1, a 2, euro 3 and grin 4. Asking for them
    // keeps the table below free of bare indexes.
    const qsizetype A = index.PositionOf(U'A'), B = index.PositionOf(U'B'), a = index.PositionOf(U'a'),
                    euro = index.PositionOf(0x20AC), grin = index.PositionOf(0x1F600);
    EXPECT_EQ(index.PositionOf(U'c'), -1);
    // Each word of a query must begin a word of the name, so "eur sig" finds EURO SIGN. A query
    // may be read in several ways at once: "face" is also U+FACE, which this index lacks, so the
    // name match alone remains.
    const struct {
        QString query;
        QList<qsizetype> found;
    } cases[] = {
        { QStringLiteral("U+20AC"), { euro } },
        { QStringLiteral("u+20ac"), { euro } },
        { QStringLiteral("0x20AC"), { euro } },
        { QStringLiteral("20ac"), { euro } },
        { QStringLiteral("€"), { euro } },
        { QStringLiteral("  euro  "), { euro } },
        { QStringLiteral("eur sig"), { euro } },
        { QStringLiteral("uro"), {} }, // inside a word, not at its start
        { QStringLiteral("latin small"), { a } },
        { QStringLiteral("A"), { A, a } }, // the character itself first, then the names with the word
        { QStringLiteral("b"), { B } },
        { QStringLiteral("face"), { grin } }, // also a hex number, of a character the face lacks
        { QStringLiteral("\U0001F600"), { grin } },
        { QStringLiteral("U+110000"), {} },
        { QStringLiteral("U+"), {} },
        { QStringLiteral(""), {} },
        { QStringLiteral("   "), {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ(index.Find(c.query), c.found) << c.query.toStdString();
}

} // namespace
