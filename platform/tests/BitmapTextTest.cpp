// Text drawn from a bitmap face's own strikes, on the tests' 8-pixel BDF face of hollow boxes.
#include "fontfacts/BitmapText.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {

QString Fixture(const QString& name)
{
    // An unset variable gives a path that starts at the root, such as
    // "/installed/GlypharyFixed.bdf", so the tests then fail for want of the font.
    return qEnvironmentVariable("GLYPHARY_TEST_FONTS") + QLatin1Char('/') + name;
}

// Pixels of the image with ink, row by row as '#' and '.'.
QStringList Rows(const QImage& image)
{
    QStringList rows;
    for (int y = 0; y < image.height(); ++y) {
        QString row;
        // Alpha alone decides, so a row reads the same whatever the ink colour; 128 and above
        // counts as ink.
        for (int x = 0; x < image.width(); ++x)
            row += qAlpha(image.pixel(x, y)) > 127 ? u'#' : u'.';
        rows.append(row);
    }
    return rows;
}

// Built before main runs, so GLYPHARY_TEST_FONTS must already be in the environment when the test
// program starts.
const QString Fixed = Fixture(QStringLiteral("installed/GlypharyFixed.bdf"));

TEST(BitmapText, EachSizeTakesTheFacesStrikeAndLargerOnesAreWholePixelsBigger)
{
    EXPECT_EQ(fontfacts::BitmapStrikes(Fixed, 0), QList<int> { 8 });
    const QImage one = fontfacts::DrawBitmapText(Fixed, 0, 8, QStringLiteral("A"));
    ASSERT_FALSE(one.isNull());
    EXPECT_EQ(Rows(one),
        (QStringList {
            "########", "#......#", "#......#", "#......#", "#......#", "#......#", "#......#", "########" }));
    EXPECT_EQ(fontfacts::DrawBitmapText(Fixed, 0, 4, QStringLiteral("A")).size(), QSize(8, 8)) << "the smallest strike";
    // The strike is scaled by whole factors only: 17 / 8 gives 2, so two 8-pixel characters become
    // 2 × 16 = 32 wide and 16 high, not 17.
    EXPECT_EQ(fontfacts::DrawBitmapText(Fixed, 0, 17, QStringLiteral("AB")).size(), QSize(32, 16)) << "twice as big";
    EXPECT_EQ(fontfacts::DrawBitmapText(Fixed, 0, 8, QStringLiteral("A\u0416B")).width(), 16)
        << "a character the face lacks is left out";
}

TEST(BitmapText, StylesAreDrawnAsBitmapFacesAreMadeBoldItalicAndLined)
{
    fontfacts::BitmapTextStyle bold;
    bold.bold = true;
    // Bold is the glyph drawn again one pixel to the right: "#......#" over its shifted copy gives
    // "##.....##", nine pixels wide.
    EXPECT_EQ(Rows(fontfacts::DrawBitmapText(Fixed, 0, 8, QStringLiteral("A"), bold))[1], QStringLiteral("##.....##"));
    fontfacts::BitmapTextStyle italic;
    italic.italic = true;
    const QStringList slanted = Rows(fontfacts::DrawBitmapText(Fixed, 0, 8, QStringLiteral("A"), italic));
    // The slant adds two columns to the 8-pixel box. The first row sits two pixels right and the
    // last stays at the left edge, so the image is 10 wide.
    EXPECT_EQ(slanted.first(), QStringLiteral("..########"));
    EXPECT_EQ(slanted.last(), QStringLiteral("########..")) << "the top leans right";
    fontfacts::BitmapTextStyle lined;
    lined.strikeout = true;
    const QStringList struck = Rows(fontfacts::DrawBitmapText(Fixed, 0, 8, QStringLiteral("A"), lined));
    // The plain box has two full rows, top and bottom; a line through the middle makes the third.
    EXPECT_EQ(struck.count(QStringLiteral("########")), 3) << "top, bottom and the line through";
    fontfacts::BitmapTextStyle ink;
    ink.ink = QColor(200, 10, 20);
    const QImage red = fontfacts::DrawBitmapText(Fixed, 0, 8, QStringLiteral("A"), ink);
    EXPECT_EQ(QColor(red.pixel(0, 0)).rgb(), QColor(200, 10, 20).rgb());
}

TEST(BitmapText, WhatCannotBeDrawnIsANullImage)
{
    const struct {
        QString path;
        int size;
        QString text;
    } cases[] = {
        { Fixture(QStringLiteral("installed/GlypharySans-Regular.ttf")), 12, QStringLiteral("A") }, // scalable
        { Fixed, 8, QStringLiteral("\u0416\u0417") }, // nothing the face has
        { Fixed, 8, QString() },
        { Fixed, 0, QStringLiteral("A") },
        { Fixture(QStringLiteral("extra/Empty.ttf")), 8, QStringLiteral("A") },
        { QStringLiteral("/nonexistent.pcf"), 8, QStringLiteral("A") },
    };
    for (const auto& c : cases)
        EXPECT_TRUE(fontfacts::DrawBitmapText(c.path, 0, c.size, c.text).isNull()) << c.path.toStdString();
    EXPECT_TRUE(fontfacts::BitmapStrikes(Fixture(QStringLiteral("installed/GlypharySans-Regular.ttf")), 0).isEmpty());
    // A hostile sample is cut, not drawn a mile wide.
    EXPECT_LE(fontfacts::DrawBitmapText(Fixed, 0, 8, QString(100000, u'A')).width(), 16384 + 256 + 8);
}

} // namespace
