// The font catalogue's snapshot: read once on threads of its own, taken once, only for the fonts it
// was read from, and gone with its owner.
#include "fontlookup/Catalogue.h"
#include "fontlookup/FontLookups.h"

#include <QByteArray>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

std::atomic<int> g_reads { 0 };
std::atomic<int> g_freed { 0 };

struct Screen {
    FcConfig* from;
    explicit Screen(FcConfig* config)
        : from(config)
    {
    }
    ~Screen() { ++g_freed; }
};

std::shared_ptr<void> ReadSlowly(FcConfig* config)
{
    ++g_reads;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return std::make_shared<Screen>(config);
}

// A configuration of the tests' fonts of its own, current while it lives.
struct CurrentConfig {
    FcConfig* before = FcConfigReference(nullptr);
    FcConfig* config = FcConfigCreate();
    CurrentConfig()
    {
        FcConfigParseAndLoad(config, nullptr, FcTrue); // FONTCONFIG_FILE: the tests' fonts
        FcConfigBuildFonts(config);
        FcConfigSetCurrent(config);
    }
    ~CurrentConfig()
    {
        FcConfigSetCurrent(before);
        FcConfigDestroy(before);
        FcConfigDestroy(config);
    }
};

TEST(Catalogue, ThePartIsTakenOnceForTheFontsItWasReadFrom)
{
    if (!fontlookup::Enabled())
        GTEST_SKIP() << "the lookups are turned off: nothing is read ahead";
    CurrentConfig current;
    g_reads = 0;
    g_freed = 0;
    {
        const fontlookup::Catalogue catalogue(&ReadSlowly);
        const fontlookup::Catalogue second(&ReadSlowly); // reads nothing while the first lives
        auto taken = std::static_pointer_cast<Screen>(fontlookup::Catalogue::TakeScreen(current.config));
        ASSERT_TRUE(taken) << "waited for and read from the current fonts";
        EXPECT_EQ(taken->from, current.config);
        EXPECT_FALSE(fontlookup::Catalogue::TakeScreen(current.config)) << "taken once";
        EXPECT_EQ(g_reads.load(), 1);
    }
    EXPECT_EQ(g_freed.load(), 1);

    {
        // Fonts added since, or another configuration: read afresh by the asker.
        const fontlookup::Catalogue catalogue(&ReadSlowly);
        fontlookup::Catalogue::Settle();
        const QByteArray file = qgetenv("GLYPHARY_TEST_FONTS") + "/extra/GlypharyPreview.ttf";
        ASSERT_TRUE(FcConfigAppFontAddFile(current.config, reinterpret_cast<const FcChar8*>(file.constData())));
        EXPECT_FALSE(fontlookup::Catalogue::TakeScreen(current.config));
        FcConfigAppFontClear(current.config);
        EXPECT_FALSE(fontlookup::Catalogue::TakeScreen(current.before));
    }
    EXPECT_EQ(g_freed.load(), 2) << "what was not taken goes with the owner";
    EXPECT_FALSE(fontlookup::Catalogue::TakeScreen(current.config)) << "no owner, nothing read ahead";
}

TEST(Catalogue, ItsOwnerWaitsForItsThreads)
{
    if (!fontlookup::Enabled())
        GTEST_SKIP() << "the lookups are turned off: nothing is read ahead";
    CurrentConfig current;
    g_freed = 0;
    {
        const fontlookup::Catalogue catalogue(&ReadSlowly);
    }
    EXPECT_EQ(g_freed.load(), 1) << "read to the end and freed before the owner went";
}

} // namespace
