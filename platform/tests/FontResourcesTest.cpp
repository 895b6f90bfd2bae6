// Font files added to the process's font table and removed again, with the tests' fixture files
// that are not among their installed fonts.
#include "TestSupport.h"
#include "gdi/Gdi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QWidget>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

QString Extra(const char* name)
{
    return qEnvironmentVariable("GLYPHARY_TEST_FONTS") + QStringLiteral("/extra/") + QString::fromUtf8(name);
}

bool Enumerated(const QString& family)
{
    struct Look {
        QString family;
        bool found = false;
    } look { family };
    QWidget w;
    const user::HWND h = user::RegisterWindow(&w, {});
    const gdi::HDC dc = gdi::GetDC(h);
    gdi::EnumFontFamiliesA(
        dc, nullptr,
        [](const gdi::LOGFONTA* lf, const gdi::TEXTMETRICA*, gdi::DWORD, gdi::LPARAM l) {
            auto* look = reinterpret_cast<Look*>(l);
            look->found = look->found || QString::fromUtf8(lf->lfFaceName) == look->family;
            return 1;
        },
        reinterpret_cast<gdi::LPARAM>(&look));
    gdi::ReleaseDC(h, dc);
    user::UnregisterWindow(h);
    return look.found;
}

bool Everywhere(const QString& family)
{
    return Enumerated(family) && gdi::ScreenHasFamily(family) && QFontDatabase::families().contains(family);
}

class Resources : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = testing_support::TestRoot() + QStringLiteral("/resources-%1").arg(++n);
        QDir().mkpath(dir);
    }
    QString dir;
    static inline int n = 0;
};

TEST_F(Resources, AnAddedFileIsSeenEverywhereUntilItIsRemoved)
{
    const QByteArray ttf = Extra("GlypharyPreview.ttf").toUtf8();
    ASSERT_FALSE(Enumerated(QStringLiteral("Glyphary Preview")));
    EXPECT_EQ(gdi::AddFontResourceA(ttf.constData()), 1);
    EXPECT_TRUE(Everywhere(QStringLiteral("Glyphary Preview")));
    EXPECT_TRUE(Enumerated(QStringLiteral("Glyphary Sans"))) << "the installed fonts stay";
    EXPECT_NE(gdi::RemoveFontResourceA(ttf.constData()), 0);
    EXPECT_FALSE(Enumerated(QStringLiteral("Glyphary Preview")));
    EXPECT_FALSE(gdi::ScreenHasFamily(QStringLiteral("Glyphary Preview")));
    EXPECT_FALSE(QFontDatabase::families().contains(QStringLiteral("Glyphary Preview")));
    EXPECT_EQ(gdi::RemoveFontResourceA(ttf.constData()), 0) << "not added any more";
}

TEST_F(Resources, ACollectionCountsItsFacesAndABitmapFontIsRaster)
{
    const QByteArray ttc = Extra("GlypharyPair.ttc").toUtf8();
    const QByteArray bdf = Extra("GlypharyBitmap.bdf").toUtf8();
    EXPECT_EQ(gdi::AddFontResourceA(ttc.constData()), 2);
    EXPECT_EQ(gdi::AddFontResourceA(bdf.constData()), 1);
    EXPECT_TRUE(Enumerated(QStringLiteral("Glyphary Zeta")));
    EXPECT_TRUE(Enumerated(QStringLiteral("Glyphary Eta")));
    EXPECT_TRUE(Enumerated(QStringLiteral("Glyphary Bitmap")));
    // Removing one keeps the other.
    gdi::RemoveFontResourceA(ttc.constData());
    EXPECT_FALSE(Enumerated(QStringLiteral("Glyphary Zeta")));
    EXPECT_TRUE(Enumerated(QStringLiteral("Glyphary Bitmap")));
    gdi::RemoveFontResourceA(bdf.constData());
    EXPECT_FALSE(Enumerated(QStringLiteral("Glyphary Bitmap")));
}

TEST_F(Resources, AddingTwiceNeedsTwoRemovals)
{
    const QByteArray ttf = Extra("GlypharyPreview.ttf").toUtf8();
    EXPECT_EQ(gdi::AddFontResourceA(ttf.constData()), 1);
    EXPECT_EQ(gdi::AddFontResourceA(ttf.constData()), 1);
    gdi::RemoveFontResourceA(ttf.constData());
    EXPECT_TRUE(Enumerated(QStringLiteral("Glyphary Preview")));
    gdi::RemoveFontResourceA(ttf.constData());
    EXPECT_FALSE(Enumerated(QStringLiteral("Glyphary Preview")));
}

TEST_F(Resources, FilesThatAreNoWholeFontAddNothing)
{
    QFile pfm(dir + QStringLiteral("/metrics.pfm"));
    ASSERT_TRUE(pfm.open(QIODevice::WriteOnly));
    pfm.write(QByteArray("\x00\x01\x40\x01\x00\x00", 6) + QByteArray(300, 'x'));
    pfm.close();
    QFile unreadable(dir + QStringLiteral("/secret.ttf"));
    ASSERT_TRUE(QFile::copy(Extra("GlypharyPreview.ttf"), unreadable.fileName()));
    unreadable.setPermissions({});
    QFile badResource(dir + QStringLiteral("/relative.fot"));
    ASSERT_TRUE(badResource.open(QIODevice::WriteOnly));
    badResource.write("GLYPHARY-FONT-RESOURCE 1\nrelative/font.ttf\n");
    badResource.close();

    std::vector<QString> bad = { Extra("Truncated.ttf"), Extra("Empty.ttf"), pfm.fileName(), badResource.fileName(),
        dir + QStringLiteral("/missing.ttf"), dir, QString() };
    if (::geteuid() != 0)
        bad.push_back(unreadable.fileName()); // root reads it anyway
    for (const QString& path : bad) {
        const QByteArray p = path.toUtf8();
        EXPECT_EQ(gdi::AddFontResourceA(p.constData()), 0) << p.constData();
        EXPECT_EQ(gdi::RemoveFontResourceA(p.constData()), 0) << p.constData();
    }
    EXPECT_EQ(gdi::AddFontResourceA(nullptr), 0);
}

TEST_F(Resources, AScalableResourceNamesItsFontAndAddingItAddsThatFont)
{
    const QByteArray fot = (dir + QStringLiteral("/tmpresource.fot")).toUtf8();
    const QByteArray ttf = Extra("GlypharyPreview.ttf").toUtf8();
    ASSERT_NE(gdi::CreateScalableFontResourceA(0, fot.constData(), ttf.constData(), nullptr), 0);
    QFile made(QString::fromUtf8(fot));
    ASSERT_TRUE(made.open(QIODevice::ReadOnly));
    EXPECT_EQ(made.readAll(), "GLYPHARY-FONT-RESOURCE 1\n" + ttf + "\n");
    EXPECT_EQ(gdi::CreateScalableFontResourceA(0, fot.constData(), ttf.constData(), nullptr), 0)
        << "never over a file that is there";

    EXPECT_EQ(gdi::AddFontResourceA(fot.constData()), 1);
    EXPECT_TRUE(Everywhere(QStringLiteral("Glyphary Preview")));
    gdi::RemoveFontResourceA(fot.constData());
    EXPECT_FALSE(Enumerated(QStringLiteral("Glyphary Preview")));

    const QByteArray missing = (dir + QStringLiteral("/other.fot")).toUtf8();
    EXPECT_EQ(gdi::CreateScalableFontResourceA(0, missing.constData(), "/no/such/font.ttf", nullptr), 0);
    EXPECT_FALSE(QFile::exists(QString::fromUtf8(missing))) << "nothing was made";
    // A relative font file is taken against the current path given.
    const QByteArray folder = QFileInfo(QString::fromUtf8(ttf)).absolutePath().toUtf8();
    EXPECT_NE(gdi::CreateScalableFontResourceA(0, missing.constData(), "GlypharyPreview.ttf", folder.constData()), 0);
}

} // namespace
