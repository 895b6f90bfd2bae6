// Application fonts that come and go on the program's thread while other threads look fonts up,
// as the page renderer's do: every lookup, the replacements' and fontconfig's own beneath them,
// reads the set while no change pulls it away (seen under AddressSanitizer without the lock).
#include "gdi/Gdi.h"

#include <QFontDatabase>
#include <QStringList>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Looks the added family up every way the renderer does until told to stop; counts its lookups.
void LookUp(const std::atomic<bool>& stop, std::atomic<int>& lookups)
{
    FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, FC_FILE, FC_INDEX, nullptr);
    while (!stop) {
        FcPattern* p = FcNameParse(reinterpret_cast<const FcChar8*>("Glyphary Preview"));
        FcConfigSubstitute(nullptr, p, FcMatchPattern);
        FcDefaultSubstitute(p);
        FcResult r = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(nullptr, p, &r)) {
            FcChar8* file = nullptr;
            FcPatternGetString(match, FC_FILE, 0, &file);
            FcPatternDestroy(match);
        }
        FcFontSetDestroy(FcFontSort(nullptr, p, FcFalse, nullptr, &r));
        FcFontSetDestroy(FcFontSort(nullptr, p, FcTrue, nullptr, &r));
        FcPattern* all = FcPatternCreate();
        FcFontSetDestroy(FcFontList(nullptr, all, os));
        FcPatternDestroy(all);
        FcPatternDestroy(p);
        ++lookups;
    }
    FcObjectSetDestroy(os);
}

} // namespace

TEST(AppFonts, LookupsOnOtherThreadsSurviveFontsAddedAndRemoved)
{
    const QByteArray ttf = qEnvironmentVariable("GLYPHARY_TEST_FONTS").toUtf8() + "/extra/GlypharyPreview.ttf";
    const QByteArray pair = qEnvironmentVariable("GLYPHARY_TEST_FONTS").toUtf8() + "/extra/GlypharyPair.ttc";
    std::atomic<bool> stop { false };
    std::atomic<int> lookups { 0 };
    std::vector<std::thread> readers;
    for (int i = 0; i < 3; ++i)
        readers.emplace_back([&] { LookUp(stop, lookups); });
    for (int round = 0; round < 60; ++round) {
        ASSERT_EQ(gdi::AddFontResourceA(ttf.constData()), 1);
        ASSERT_EQ(gdi::AddFontResourceA(pair.constData()), 2);
        ASSERT_NE(gdi::RemoveFontResourceA(ttf.constData()), 0);
        ASSERT_NE(gdi::RemoveFontResourceA(pair.constData()), 0);
    }
    stop = true;
    for (std::thread& t : readers)
        t.join();
    EXPECT_GT(lookups.load(), 0);
    EXPECT_FALSE(QFontDatabase::families().contains(QStringLiteral("Glyphary Preview")));
}
