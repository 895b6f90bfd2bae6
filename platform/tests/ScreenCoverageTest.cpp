// The characters of the screen's faces, from fontconfig, as a page asks for them by family.
#include "gdi/ScreenCoverage.h"
#include "TestSupport.h"
#include "gdi/Gdi.h"

#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Sorts by code point but keeps duplicates, so a text compared with a face's characters must name
// each of them once.
QList<char32_t> Sorted(const QString& text)
{
    QList<char32_t> out;
    for (const uint c : text.toUcs4())
        out.push_back(c);
    std::sort(out.begin(), out.end());
    return out;
}

TEST(ScreenCoverage, AFamilyGivesItsFacesCharactersWhateverTheLetterCase)
{
    // The complete set expected of the face: the space, 52 letters and 10 digits, 63 characters in
    // all. One more or one fewer in the face fails the comparison below.
    const QString chars = QStringLiteral(" ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
    for (const bool bold : { false, true }) {
        for (const char* name : { "Glyphary Sans", "glyphary SANS" }) {
            SCOPED_TRACE(name);
            const gdi::FaceCoverage* face = gdi::ScreenFaceCoverage(QString::fromUtf8(name), bold, false);
            ASSERT_NE(face, nullptr);
            EXPECT_EQ(face->Characters(), Sorted(chars));
            EXPECT_TRUE(face->Has(U'A'));
            EXPECT_FALSE(face->Has(U'\u03a9'));
        }
    }
    EXPECT_EQ(gdi::ScreenFaceCoverage(QStringLiteral("No Such Family"), false, false), nullptr);
    EXPECT_EQ(gdi::ScreenFaceCoverage(QString(), false, false), nullptr);
}

// Fonts added and removed change what is known, under the family and the resource's own name.
TEST(ScreenCoverage, FollowsTheFontsAsTheyChange)
{
    const QString family = QStringLiteral("Glyphary Preview");
    // GLYPHARY_TEST_FONTS must name the folder that holds extra/GlypharyPreview.ttf, otherwise
    // adding the font fails below.
    const QByteArray file
        = QFile::encodeName(qEnvironmentVariable("GLYPHARY_TEST_FONTS") + QStringLiteral("/extra/GlypharyPreview.ttf"));
    // The family has to be unknown at the start, or finding it later would not show that adding
    // the file brought it in.
    ASSERT_EQ(gdi::ScreenFaceCoverage(family, false, false), nullptr);
    const std::uint64_t before = gdi::ScreenCoverageGeneration();
    ASSERT_EQ(gdi::AddFontResourceA(file.constData()), 1);
    // Only a difference is asked for, not a particular step or direction.
    EXPECT_NE(gdi::ScreenCoverageGeneration(), before);
    const std::vector<gdi::ResourceFace> faces = gdi::ResourceFaces(file.constData());
    ASSERT_EQ(faces.size(), 1u);
    // Both names must lead to a face with the same character in it. The pointer is looked up
    // afresh for each name and not kept past the removal.
    for (const QString& name : { family, faces[0].drawnAs }) {
        const gdi::FaceCoverage* face = gdi::ScreenFaceCoverage(name, false, false);
        ASSERT_NE(face, nullptr) << name.toStdString();
        EXPECT_TRUE(face->Has(U'Z'));
    }
    // The faces list was taken before the removal, so its drawnAs name can still be used to check
    // that this name is gone too.
    ASSERT_NE(gdi::RemoveFontResourceA(file.constData()), 0);
    EXPECT_EQ(gdi::ScreenFaceCoverage(family, false, false), nullptr);
    EXPECT_EQ(gdi::ScreenFaceCoverage(faces[0].drawnAs, false, false), nullptr);
}

} // namespace
