// Text drawn from a scalable face's own outlines, on the tests' face of boxes 0.6 em wide.
#include "fontfacts/OutlineText.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

#include <limits>

namespace {

// The folder comes from the environment, and Sans below calls this while the program's static
// objects are built, so GLYPHARY_TEST_FONTS must be set before the process starts; setting it in
// main would be too late.
QString Fixture(const QString& name)
{
    return qEnvironmentVariable("GLYPHARY_TEST_FONTS") + QLatin1Char('/') + name;
}

// Adds up the alpha of every pixel and counts it in fully opaque pixels: two pixels of alpha 128
// make 256 / 255 = 1. The sum is 64 bits wide, so it does not overflow before the division. A null
// image has no rows and gives 0.
int Ink(const QImage& image)
{
    long long ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += qAlpha(image.pixel(x, y));
    return static_cast<int>(ink / 255);
}

const QString Sans = Fixture(QStringLiteral("installed/GlypharySans-Regular.ttf"));

TEST(OutlineText, TheFacesOwnGlyphsAtTheSizeAndNoOthers)
{
    EXPECT_TRUE(fontfacts::IsScalableFace(Sans, 0));
    EXPECT_FALSE(fontfacts::IsScalableFace(Fixture(QStringLiteral("installed/GlypharyFixed.bdf")), 0));
    const QImage two = fontfacts::DrawOutlineText(Sans, 0, 20, QStringLiteral("AB"));
    ASSERT_FALSE(two.isNull());
    // Two advances of 0.6 em at 20 pixels are 24, so 22 to 26 passes, which leaves room for
    // rounding at the edges.
    EXPECT_NEAR(two.width(), 2 * 0.6 * 20, 2);
    EXPECT_EQ(two.height(), 20) << "ascent and descent: 0.8 and 0.2 em";
    EXPECT_GT(Ink(two), 0);
    EXPECT_EQ(fontfacts::DrawOutlineText(Sans, 0, 20, QStringLiteral("A\u0416B")).width(), two.width())
        << "a character the face lacks is left out, not drawn in another face";
    EXPECT_GT(fontfacts::DrawOutlineText(Sans, 0, 40, QStringLiteral("AB")).height(), two.height());
}

TEST(OutlineText, StylesAreMadeFromTheOutlines)
{
    const QImage plain = fontfacts::DrawOutlineText(Sans, 0, 24, QStringLiteral("ABC"));
    fontfacts::BitmapTextStyle bold, italic, lined;
    bold.bold = true;
    italic.italic = true;
    lined.underline = lined.strikeout = true;
    // The factor keeps a slight change of antialiasing from passing as bold: with 100 of plain
    // ink, bold needs at least 126.
    EXPECT_GT(Ink(fontfacts::DrawOutlineText(Sans, 0, 24, QStringLiteral("ABC"), bold)), Ink(plain) * 5 / 4);
    EXPECT_GT(fontfacts::DrawOutlineText(Sans, 0, 24, QStringLiteral("ABC"), italic).width(), plain.width());
    EXPECT_GT(Ink(fontfacts::DrawOutlineText(Sans, 0, 24, QStringLiteral("ABC"), lined)), Ink(plain));
}

TEST(OutlineText, WhatCannotBeDrawnIsANullImageAndAHostileTextIsCut)
{
    // Each row has one reason to give nothing. NaN has its own because it compares false with
    // every bound, so a check such as size <= 0 does not catch it.
    const struct {
        QString path;
        double size;
        QString text;
    } cases[] = {
        { Fixture(QStringLiteral("installed/GlypharyFixed.bdf")), 8, QStringLiteral("A") }, // bitmap only
        { Sans, 12, QStringLiteral("\u0416\u0417") }, // nothing the face has
        { Sans, 12, QString() },
        { Sans, 0, QStringLiteral("A") },
        { Sans, 1e9, QStringLiteral("A") },
        { Sans, std::numeric_limits<double>::quiet_NaN(), QStringLiteral("A") },
        { Fixture(QStringLiteral("extra/Truncated.ttf")), 12, QStringLiteral("A") },
        { Fixture(QStringLiteral("extra/Empty.ttf")), 12, QStringLiteral("A") },
        { QStringLiteral("/nonexistent.pfb"), 12, QStringLiteral("A") },
    };
    for (const auto& c : cases)
        EXPECT_TRUE(fontfacts::DrawOutlineText(c.path, 0, c.size, c.text).isNull()) << c.path.toStdString();
    EXPECT_TRUE(fontfacts::DrawOutlineText(Sans, -1, 12, QStringLiteral("A")).isNull());
    // Uncut, the text would be about 100000 * 0.6 * 12 = 720000 pixels wide; the bound is 16656.
    EXPECT_LE(fontfacts::DrawOutlineText(Sans, 0, 12, QString(100000, u'A')).width(), 16384 + 256 + 16);
}

} // namespace
