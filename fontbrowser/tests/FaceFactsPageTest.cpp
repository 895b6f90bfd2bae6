// The facts page of the tests' own faces, hostile names among them.
#include "FaceFactsPage.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

// Builds pages as plain HTML strings and searches them for exact fragments, so no window or web
// view takes part. The facts tests go from a path made by Fixture through ReadFaceFacts into
// FactsHTML, which takes a list of faces and here gets one at a time. The styles test looks its
// family up by name instead of by path, and the printer test hands over its facts ready made. The
// tests share no state of their own, so their order does not matter.
QString Fixture(const QString& name)
{
    // With the variable unset its value is empty and the path starts at the root, as in
    // /facts/GlypharyFacts.ttf.
    return qEnvironmentVariable("GLYPHARY_TEST_FONTS") + QLatin1Char('/') + name;
}

TEST(FaceFactsPage, EveryFactOfTheFileIsOnThePage)
{
    const QString page = FaceFactsPage::FactsHTML(QStringLiteral("Glyphary Facts"),
        { fontfacts::ReadFaceFacts(Fixture(QStringLiteral("facts/GlypharyFacts.ttf"))) });
    // Label and value are matched as one piece, so a right value under the wrong label fails too.
    for (const char* row : { "<th scope=\"row\">Full name</th><td>Glyphary Facts Book</td>",
             "<th scope=\"row\">PostScript name</th><td>GlypharyFacts-Book</td>",
             "<th scope=\"row\">Version</th><td>Version 2.017</td>",
             "<th scope=\"row\">Designer</th><td>Ada Designer</td>",
             "<th scope=\"row\">Vendor</th><td>Orvane Type Works</td>",
             "<th scope=\"row\">Licence address</th><td>https://openfontlicense.example/OFL</td>",
             "<th scope=\"row\">Format</th><td>TrueType</td>", "<th scope=\"row\">Colour glyphs</th><td>None</td>",
             "<th scope=\"row\">Glyphs</th><td>64</td>",
             "<th scope=\"row\">OpenType features</th><td>kern, liga, smcp</td>" })
        EXPECT_TRUE(page.contains(QLatin1String(row))) << row;
    EXPECT_TRUE(page.contains(QStringLiteral("Fijian"))) << "languages by name, of a face of bare A to Z";
    // The closing tag is left out: the cell has to begin with the path but may go on after it.
    EXPECT_TRUE(page.contains(QStringLiteral("<td>") + Fixture(QStringLiteral("facts/GlypharyFacts.ttf"))));
}

TEST(FaceFactsPage, HostileTextsAddNoMarkupAndALongOneIsFolded)
{
    // Markup comes in two ways: in the family name given by the caller and in the texts inside the
    // file.
    const QString page = FaceFactsPage::FactsHTML(QStringLiteral("<b>Hostile</b>"),
        { fontfacts::ReadFaceFacts(Fixture(QStringLiteral("facts/GlypharyHostile.ttf"))) });
    EXPECT_FALSE(page.contains(QStringLiteral("<script>")));
    EXPECT_FALSE(page.contains(QStringLiteral("<b>")));
    EXPECT_TRUE(page.contains(QStringLiteral("&lt;script&gt;alert(1)&lt;/script&gt;")));
    // The right-to-left override has to become visible text, and the brackets around its code are
    // escaped like any others, so the code must be spelt out before the escaping.
    EXPECT_TRUE(page.contains(QStringLiteral("Evil&lt;U+202E&gt;efac")));
    EXPECT_FALSE(page.contains(QChar(0x202E)));
    EXPECT_FALSE(page.contains(QChar(0x1B)));
    // The number is written by the default locale, grouping included, so the check holds under
    // other language settings. The count expected is MaxFieldLength itself, the length of the
    // folded text.
    EXPECT_TRUE(page.contains(QStringLiteral("<details><summary>Show all (%1 characters)</summary>")
                                  .arg(QLocale().toString(fontfacts::MaxFieldLength))));
}

TEST(FaceFactsPage, KindsAndFailuresAreSaid)
{
    const QString flex = FaceFactsPage::FactsHTML(QStringLiteral("Glyphary Flex"),
        { fontfacts::ReadFaceFacts(Fixture(QStringLiteral("kinds/GlypharyFlex[wght].ttf"))) });
    EXPECT_TRUE(flex.contains(QStringLiteral("<td>Weight (wght): 300 to 700, default 400</td>")));
    EXPECT_TRUE(flex.contains(QStringLiteral("<td>Light, Regular, Bold</td>")));
    // The face index counts from 0 and the page from 1, so index 1 reads as face 2 of 2.
    const QString pair = FaceFactsPage::FactsHTML(QStringLiteral("Glyphary Pair Two"),
        { fontfacts::ReadFaceFacts(Fixture(QStringLiteral("kinds/GlypharyPairs.ttc")), 1) });
    EXPECT_TRUE(pair.contains(QStringLiteral("<td>TrueType, face 2 of 2 in a collection</td>")));
    const QString bitmap = FaceFactsPage::FactsHTML(QStringLiteral("Glyphary Fixed"),
        { fontfacts::ReadFaceFacts(Fixture(QStringLiteral("installed/GlypharyFixed.bdf"))) });
    EXPECT_TRUE(bitmap.contains(QStringLiteral("<td>Bitmap (BDF), 8 pixels</td>")));
    // The list still holds one entry for the unreadable path, so the page must tell the failure
    // from the entry, not from an empty list.
    EXPECT_TRUE(
        FaceFactsPage::FactsHTML(QStringLiteral("Gone"), { fontfacts::ReadFaceFacts(QStringLiteral("/nonexistent")) })
            .contains(QStringLiteral("<p>No file of this face can be read.</p>")));
}

TEST(FaceFactsPage, EachStyleIsDrawnInItself)
{
    const QString page = FaceFactsPage::StylesHTML(QStringLiteral("Glyphary Sans"),
        fontfacts::FilesOfFamily(QStringLiteral("Glyphary Sans")), QStringLiteral("<i>Sample</i>"));
    EXPECT_TRUE(page.startsWith(QStringLiteral("<h2>Styles (4)</h2>")));
    // Three of the four styles are looked for, by weight 700, weight 300 and italic at 400; the
    // fourth is covered by the count in the heading alone.
    EXPECT_TRUE(page.contains(QStringLiteral("font-family: Glyphary Sans; font-weight: 700; font-style: normal;")));
    EXPECT_TRUE(page.contains(QStringLiteral("font-family: Glyphary Sans; font-weight: 300; font-style: normal;")));
    EXPECT_TRUE(page.contains(QStringLiteral("font-family: Glyphary Sans; font-weight: 400; font-style: italic;")));
    EXPECT_TRUE(page.contains(QStringLiteral("&lt;i&gt;Sample&lt;/i&gt;"))) << "the sample as text";
}

TEST(FaceFactsPage, AResidentFontShowsWhatThePrinterSaysOfIt)
{
    // "Standard" fills two of the fields, so the checks rest on values that occur once, such as
    // 002.004S and ROM.
    const QString page = FaceFactsPage::ResidentFontHTML(QStringLiteral("Laser <1>"), QStringLiteral("Courier"),
        gdi::ResidentFontFacts { QStringLiteral("Courier"), QStringLiteral("Standard"), QStringLiteral("002.004S"),
            QStringLiteral("Standard"), QStringLiteral("ROM") });
    EXPECT_TRUE(page.contains(QStringLiteral("<th scope=\"row\">Printer</th><td>Laser &lt;1&gt;</td>")));
    EXPECT_TRUE(page.contains(QStringLiteral("<th scope=\"row\">Version</th><td>002.004S</td>")));
    EXPECT_TRUE(page.contains(QStringLiteral("<td>Built into the printer (ROM)</td>")));
    // Without facts from the printer the page is still built, with a sentence in their place.
    EXPECT_TRUE(FaceFactsPage::ResidentFontHTML(QStringLiteral("Raw"), QStringLiteral("X"), std::nullopt)
                    .contains(QStringLiteral("says nothing more of this font")));
}

} // namespace
