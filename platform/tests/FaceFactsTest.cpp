// A face's facts read from fixture files, hostile names and malformed tables among them.
#include "fontfacts/FaceFacts.h"
#include "fontfacts/FaceFiles.h"
#include "fontfacts/LayoutFeatures.h"
#include "fontfacts/ShownText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using fontfacts::FaceFacts;

// Without GLYPHARY_TEST_FONTS the path starts at the root, and reading the fixture fails.
QString Fixture(const QString& name)
{
    return qEnvironmentVariable("GLYPHARY_TEST_FONTS") + QLatin1Char('/') + name;
}

// read is asserted first, as the other fields mean little without it, and why tells what went
// wrong. Of the 64 glyphs, .notdef stands for no character, which leaves 63 characters.
TEST(FaceFacts, EveryNameOfTheTableAndTheFaceItselfAreRead)
{
    const FaceFacts f = fontfacts::ReadFaceFacts(Fixture(QStringLiteral("facts/GlypharyFacts.ttf")));
    ASSERT_TRUE(f.read) << f.why.toStdString();
    EXPECT_EQ(f.family, QStringLiteral("Glyphary Facts"));
    EXPECT_EQ(f.style, QStringLiteral("Book"));
    EXPECT_EQ(f.fullName, QStringLiteral("Glyphary Facts Book"));
    EXPECT_EQ(f.postScriptName, QStringLiteral("GlypharyFacts-Book"));
    EXPECT_EQ(f.version, QStringLiteral("Version 2.017"));
    EXPECT_EQ(f.designer, QStringLiteral("Ada Designer"));
    EXPECT_EQ(f.designerUrl, QStringLiteral("https://type.example/ada"));
    EXPECT_EQ(f.vendor, QStringLiteral("Orvane Type Works"));
    EXPECT_EQ(f.vendorUrl, QStringLiteral("https://type.example/orvane"));
    EXPECT_EQ(f.vendorId, QStringLiteral("ORVN"));
    EXPECT_EQ(f.copyright, QStringLiteral("Copyright 2026 The Glyphary Tests"));
    EXPECT_EQ(f.trademark, QStringLiteral("Glyphary is not a trademark"));
    EXPECT_TRUE(f.licence.startsWith(QStringLiteral("This Font Software is licensed under the SIL")));
    EXPECT_EQ(f.licenceUrl, QStringLiteral("https://openfontlicense.example/OFL"));
    EXPECT_EQ(f.description, QStringLiteral("A face made for reading its facts."));
    EXPECT_EQ(f.format, QStringLiteral("TrueType"));
    EXPECT_EQ(f.faces, 1);
    EXPECT_TRUE(f.bitmapSizes.isEmpty());
    EXPECT_TRUE(f.axes.isEmpty());
    EXPECT_TRUE(f.colourFormats.isEmpty());
    EXPECT_EQ(f.glyphs, 64) << ".notdef, space and 62 letters and digits";
    EXPECT_EQ(f.characters, 63);
    EXPECT_EQ(f.features, (QStringList { QStringLiteral("kern"), QStringLiteral("liga"), QStringLiteral("smcp") }));
    EXPECT_FALSE(f.languages.isEmpty()) << "fontconfig's languages of a Latin face";
}

// The lists tell the kinds apart: the variable face has axes and instances, the colour face has
// colourFormats and the bitmap face has bitmapSizes, while the plain face in the test above has no
// axes, colour formats or sizes.
TEST(FaceFacts, EachKindOfFaceSaysWhatItIs)
{
    const FaceFacts flex = fontfacts::ReadFaceFacts(Fixture(QStringLiteral("kinds/GlypharyFlex[wght].ttf")));
    ASSERT_TRUE(flex.read);
    ASSERT_EQ(flex.axes.size(), 1);
    EXPECT_EQ(flex.axes[0].tag, QStringLiteral("wght"));
    EXPECT_EQ(flex.axes[0].name, QStringLiteral("Weight"));
    EXPECT_EQ(flex.axes[0].minimum, 300);
    EXPECT_EQ(flex.axes[0].standard, 400);
    EXPECT_EQ(flex.axes[0].maximum, 700);
    EXPECT_EQ(
        flex.instances, (QStringList { QStringLiteral("Light"), QStringLiteral("Regular"), QStringLiteral("Bold") }));

    const FaceFacts colour = fontfacts::ReadFaceFacts(Fixture(QStringLiteral("kinds/GlypharyColour.ttf")));
    EXPECT_EQ(colour.colourFormats, QStringList { QStringLiteral("COLR") });

    // Faces in a collection count from 0, so index 1 is the second of two and index 2 is refused.
    const FaceFacts second = fontfacts::ReadFaceFacts(Fixture(QStringLiteral("kinds/GlypharyPairs.ttc")), 1);
    ASSERT_TRUE(second.read);
    EXPECT_EQ(second.faces, 2);
    EXPECT_EQ(second.family, QStringLiteral("Glyphary Pair Two"));
    EXPECT_EQ(second.style, QStringLiteral("Bold"));
    EXPECT_FALSE(fontfacts::ReadFaceFacts(Fixture(QStringLiteral("kinds/GlypharyPairs.ttc")), 2).read);

    const FaceFacts bitmap = fontfacts::ReadFaceFacts(Fixture(QStringLiteral("installed/GlypharyFixed.bdf")));
    ASSERT_TRUE(bitmap.read);
    EXPECT_EQ(bitmap.format, QStringLiteral("Bitmap (BDF)"));
    EXPECT_EQ(bitmap.bitmapSizes, QList<int> { 8 });
    EXPECT_EQ(bitmap.family, QStringLiteral("Glyphary Fixed"));
}

// Visible spells direction controls out as <U+202E>, gives ESC and NUL their control pictures and
// marks a line break with U+23CE. Markup characters pass unchanged, so its result is plain text
// and not HTML.
TEST(FaceFacts, HostileNamesAreCappedAndShowNothingThatActsOnThePage)
{
    const FaceFacts f = fontfacts::ReadFaceFacts(Fixture(QStringLiteral("facts/GlypharyHostile.ttf")));
    ASSERT_TRUE(f.read);
    EXPECT_EQ(f.description.size(), fontfacts::MaxFieldLength) << "a 32,763-character description";
    const QString designer = fontfacts::Visible(f.designer);
    EXPECT_EQ(designer, QStringLiteral("Evil<U+202E>efac<U+202C>\u241b[31m<script>alert(1)</script>\u23ceNext"));
    EXPECT_EQ(fontfacts::Visible(f.vendor), QStringLiteral("\u2400Null<U+0085>Next\u23ceLine"));
}

// Opening a pipe for reading normally waits until someone opens it for writing, so the reader must
// settle the file's type without such a wait; otherwise the pipe.ttf case would hang. Each refusal
// gives its reason in why.
TEST(FaceFacts, WhatIsNotAFontFileIsRefusedWithoutWaiting)
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    // The file is flushed and closed when the QFile goes out of scope, so it is complete before
    // the cases are read. EXPECT is used because ASSERT cannot stand in a lambda that returns a
    // value.
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(folder + QLatin1Char('/') + name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    QFile whole(Fixture(QStringLiteral("facts/GlypharyFacts.ttf")));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray font = whole.readAll();
    const QString fifo = folder + QStringLiteral("/pipe.ttf");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The truncated case keeps 40 bytes: 12 of header, one 16-byte table record and 12 bytes of
    // the second.
    const struct {
        QString path;
        const char* why;
    } cases[] = {
        { folder + QStringLiteral("/missing.ttf"), "No such file or directory" },
        { write(QStringLiteral("empty.ttf"), {}), "the file is empty" }, { folder, "not a regular file" },
        { fifo, "not a regular file" },
        { write(QStringLiteral("text.ttf"), "This is not a font.\n"), "not a font file this program reads" },
        { write(QStringLiteral("truncated.ttf"), font.left(40)),
            "not a font file this program reads" }, // its table list cut
    };
    for (const auto& c : cases) {
        const FaceFacts f = fontfacts::ReadFaceFacts(c.path);
        EXPECT_FALSE(f.read) << c.path.toStdString();
        EXPECT_EQ(f.why, QLatin1String(c.why)) << c.path.toStdString();
        // Coverage has no error of its own: a file that cannot be read gives an empty list.
        EXPECT_TRUE(fontfacts::ReadCoverage(c.path).isEmpty());
    }
}

// ASCII puts the space before digits, digits before capitals and capitals before small letters, so
// the expected list is already in code point order; 1 + 62 gives the 63 characters counted in the
// first test.
TEST(FaceFacts, TheCoverageListsEveryCharacterInOrder)
{
    const QList<char32_t> coverage = fontfacts::ReadCoverage(Fixture(QStringLiteral("facts/GlypharyFacts.ttf")));
    QList<char32_t> expected { U' ' };
    for (const char c : QByteArray("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"))
        if (c)
            expected.append(static_cast<char32_t>(c));
    EXPECT_EQ(coverage, expected);
}

// Builds the start of an OpenType layout table: the version, then the offsets of the script,
// feature and lookup lists. These five 16-bit numbers fill 10 bytes, so a listOffset of 10 puts
// the feature list directly behind them. count is written as given, whatever records holds, which
// lets a case claim more than there is.
QByteArray Layout(quint16 major, quint16 listOffset, quint16 count, const QByteArray& records)
{
    QByteArray table;
    // Font files store numbers with the high byte first.
    auto u16 = [&table](quint16 v) {
        table.append(static_cast<char>(v >> 8));
        table.append(static_cast<char>(v & 0xFF));
    };
    u16(major);
    u16(0);
    u16(10);
    u16(listOffset);
    u16(0);
    if (listOffset == 10) {
        u16(count);
        table += records;
    }
    return table;
}

// A count or record that runs past the end costs only the tags that are not wholly there: 65535
// records would need 393210 bytes, but the 12 present still give two tags, and 9 bytes give only
// liga.
TEST(LayoutFeatures, OnlyTagsInsideTheTableAreRead)
{
    // The length is passed because QByteArray would otherwise stop at the first zero byte. A
    // record is a 4-byte tag and a 2-byte offset.
    const QByteArray two = QByteArray("liga\0\0", 6) + QByteArray("kern\0\0", 6);
    const struct {
        QByteArray table;
        QStringList tags;
    } cases[] = {
        { Layout(1, 10, 2, two), { QStringLiteral("liga"), QStringLiteral("kern") } },
        { Layout(1, 10, 65535, two), { QStringLiteral("liga"), QStringLiteral("kern") } }, // a count past the end
        { Layout(1, 10, 2, two.left(9)), { QStringLiteral("liga") } }, // a record cut short
        { Layout(1, 10, 1, QByteArray("\x01\x02\x03\x04\0\0", 6)), {} }, // an unprintable tag
        { Layout(2, 10, 2, two), {} }, // a version this reader does not know
        { Layout(1, 60000, 2, two), {} }, // the list outside the table
        { QByteArray("\0\x01\0", 3), {} },
        { QByteArray(), {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ(fontfacts::FeatureTags(c.table), c.tags) << c.table.toHex().toStdString();
}

// Control characters become their pictures, a carriage return with its line feed counts as one
// line break, invisible and direction characters are spelled out, and a lone surrogate or a
// noncharacter becomes U+FFFD. Ordinary text and emoji pass unchanged.
TEST(ShownText, EveryCharacterThatCouldActIsShownAsItself)
{
    const struct {
        QString in, out;
    } cases[] = {
        { QStringLiteral("Plain Café"), QStringLiteral("Plain Café") },
        { QStringLiteral("a\tb\x1b"), QStringLiteral("a\u2409b\u241b") },
        { QStringLiteral("one\r\ntwo\nthree"), QStringLiteral("one\u23cetwo\u23cethree") },
        { QStringLiteral("\u202eabc\u2066\u200b\ufeff"), QStringLiteral("<U+202E>abc<U+2066><U+200B><U+FEFF>") },
        { QString(QChar(0xD800)) + QStringLiteral("x"), QStringLiteral("\ufffdx") },
        { QStringLiteral("\U0001F600\ufffe\U000E0041"), QStringLiteral("\U0001F600\ufffd<U+E0041>") },
        { QStringLiteral("\x7f"), QStringLiteral("\u2421") },
    };
    for (const auto& c : cases)
        EXPECT_EQ(fontfacts::Visible(c.in), c.out) << c.in.toStdString();

    EXPECT_EQ(fontfacts::Split(QStringLiteral("abcdef"), 4).head, QStringLiteral("abcd"));
    EXPECT_EQ(fontfacts::Split(QStringLiteral("abcdef"), 4).rest, QStringLiteral("ef"));
    EXPECT_EQ(fontfacts::Split(QStringLiteral("abc"), 4).rest, QString());
    // The emoji takes two UTF-16 units, so the text has 4. A cut at 3 would fall between them and
    // moves back to 2.
    const fontfacts::Shown pair = fontfacts::Split(QStringLiteral("ab\U0001F600"), 3);
    EXPECT_EQ(pair.head, QStringLiteral("ab")) << "never half a pair";
    EXPECT_EQ(pair.rest, QStringLiteral("\U0001F600"));
}

// A tag without a known name is shown as it is, but still with its control characters replaced, as
// the last case shows.
TEST(ShownText, LanguagesAreShownByName)
{
    const struct {
        const char *tag, *name;
    } cases[] = {
        { "en", "English" },
        { "de", "German" },
        { "zh-tw", "Chinese (Taiwan)" },
        { "pt-br", "Portuguese (Brazil)" },
        { "av", "Avaric" },
        { "ku-am", "Kurdish (Armenia)" },
        { "und-zmth", "Mathematical notation" },
        { "und-zsye", "Emoji" },
        { "xx", "xx" },
        { "\x1b[2J", "\u241b[2J" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(fontfacts::LanguageName(QString::fromUtf8(c.tag)), QString::fromUtf8(c.name)) << c.tag;
}

// Needs the Glyphary Sans faces installed where fontconfig finds them. Only file names are
// compared, since the folder differs between machines.
TEST(FaceFiles, AFamilysFilesComeRegularFirst)
{
    const QList<fontfacts::FaceFile> files = fontfacts::FilesOfFamily(QStringLiteral("Glyphary Sans"));
    QStringList names;
    for (const fontfacts::FaceFile& f : files)
        names.append(QFileInfo(f.path).fileName());
    // The light face's typographic family is Glyphary Sans too; lighter before heavier, upright first.
    EXPECT_EQ(names,
        (QStringList { QStringLiteral("GlypharySans-Regular.ttf"), QStringLiteral("GlypharySans-Light.ttf"),
            QStringLiteral("GlypharySans-Italic.ttf"), QStringLiteral("GlypharySans-Bold.ttf") }));
    EXPECT_TRUE(fontfacts::FilesOfFamily(QStringLiteral("No Such Family")).isEmpty());
    // An empty name must give nothing, although an empty fontconfig pattern matches every font.
    EXPECT_TRUE(fontfacts::FilesOfFamily(QString()).isEmpty());
}

} // namespace
