// Sample lines a face draws in its own glyphs.
#include "fontfacts/SampleText.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Gives the distinct code points of the text in ascending order, so "cabc" becomes a, b, c. The
// sort has to come first, because std::unique drops only neighbouring duplicates. toUcs4 makes one
// entry of a surrogate pair.
QList<char32_t> Coverage(const QString& text)
{
    QList<char32_t> c;
    for (const uint u : text.toUcs4())
        c.append(u);
    std::sort(c.begin(), c.end());
    c.erase(std::unique(c.begin(), c.end()), c.end());
    return c;
}

// Both ends are included: 0x0391 to 0x0394 gives four characters.
QList<char32_t> Range(char32_t first, char32_t last)
{
    QList<char32_t> c;
    for (char32_t u = first; u <= last; ++u)
        c.append(u);
    return c;
}

TEST(SampleText, ATextIsCoveredWhenEveryCharacterThatDrawsIsInTheFace)
{
    const QList<char32_t> abc = Coverage(QStringLiteral("abc"));
    // The space, no-break space, zero width joiner and line feed are missing from abc and must not
    // count against it, while the d in the next check must. An empty text asks for nothing and is
    // covered.
    EXPECT_TRUE(fontfacts::CoversText(abc, QStringLiteral("a b\u00a0c\u200d\n")));
    EXPECT_FALSE(fontfacts::CoversText(abc, QStringLiteral("abcd")));
    EXPECT_TRUE(fontfacts::CoversText(abc, QString()));
    EXPECT_FALSE(fontfacts::CoversText({}, QStringLiteral("a")));
}

TEST(SampleText, AFaceGetsASentenceOfItsLanguageOrARunOfItsOwnCharacters)
{
    const QString russian = QStringLiteral("Съешь же ещё этих мягких французских булок, да выпей чаю.");
    // The extra Latin letters show that a face may hold more than the sentence needs and still get
    // the sentence.
    const QList<char32_t> cyrillic = Coverage(russian + QStringLiteral("ABC"));
    // These are 48 code points, but the expected line ends at 0xA4F7, after the first 40.
    const QList<char32_t> lisu = Range(0xA4D0, 0xA4FF);
    const QList<char32_t> marksFirst = Range(0x0300, 0x0302) + Range(0x10280, 0x10284); // marks, then Lycian
    const QList<char32_t> privateOnly = Range(0xE000, 0xE003);
    // Spacing accents and quotes first, as a symbol face has them, then Greek.
    const QList<char32_t> symbolFace = Range(0x02C6, 0x02C9) + Range(0x0391, 0x0394) + Range(0x2018, 0x201D);
    // Digits and punctuation sort ahead of the arrows here, so a line that simply took the first
    // characters of the coverage would fail this case.
    const QList<char32_t> withAscii = Coverage(QStringLiteral("0123 .,")) + Range(0x2190, 0x2193);
    // One row is a face's sorted coverage, its language tags and the exact line expected. An empty
    // language list leaves the choice to the characters alone.
    const struct {
        const char* what;
        QList<char32_t> coverage;
        QStringList languages;
        QString line;
    } cases[] = {
        { "a sentence of its language", cyrillic, { QStringLiteral("ru") }, russian },
        { "a language it does not cover whole", Coverage(QStringLiteral("Съешь")), { QStringLiteral("ru") },
            QStringLiteral("Сешъь") }, // in code point order
        { "a script without a sentence", lisu, { QStringLiteral("lis") },
            QString::fromUcs4(Range(0xA4D0, 0xA4F7).constData(), 40) },
        { "marks are left out", marksFirst, {}, QString::fromUcs4(Range(0x10280, 0x10284).constData(), 5) },
        { "private use when there is nothing else", privateOnly, {}, QString::fromUcs4(privateOnly.constData(), 4) },
        { "symbols before the ASCII it also has", withAscii, {},
            QString::fromUcs4(Range(0x2190, 0x2193).constData(), 4) },
        { "letters before punctuation and modifiers", symbolFace, {},
            QString::fromUcs4(Range(0x0391, 0x0394).constData(), 4) },
        { "punctuation when it has nothing else", Range(0x2018, 0x201D), {},
            QString::fromUcs4(Range(0x2018, 0x201D).constData(), 6) },
        { "nothing to draw", Coverage(QStringLiteral(" \u200b")), {}, QString() },
    };
    // The row's description is printed on a mismatch, since the loop runs on through the remaining
    // rows.
    for (const auto& c : cases)
        EXPECT_EQ(fontfacts::OwnSampleLine(c.coverage, c.languages), c.line) << c.what;
}

} // namespace
