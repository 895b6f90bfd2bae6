// The quick lookups give what fontconfig's full search gives, on the machine's own fonts plus the
// tests' fixtures, or step aside.
#include "fontlookup/FontLookups.h"

#include "FontSetCount.h"

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

struct ConfigDeleter {
    void operator()(FcConfig* c) const { FcConfigDestroy(c); }
};
struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct SetDeleter {
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;
using FontSet = std::unique_ptr<FcFontSet, SetDeleter>;

// The system's fonts, the fixtures (a variable font with its instances, twice, and a colour font
// among them), and one fixture again as a font of the program's own, which ties with its installed
// copy: the installed one must win, as it does in fontconfig.
class FontLookup : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const QByteArray fixtures = qgetenv("GLYPHARY_TEST_FONTS");
        ASSERT_FALSE(fixtures.isEmpty());
        s_cache = new QTemporaryDir;
        const QByteArray xml = "<?xml version=\"1.0\"?><!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">"
                               "<fontconfig><dir>/usr/share/fonts</dir><dir>"
            + fixtures + "/installed</dir><dir>" + fixtures + "/extra</dir><dir>" + fixtures
            + "/kinds</dir><cachedir>/var/cache/fontconfig</cachedir>" + "<cachedir>" + s_cache->path().toUtf8()
            + "</cachedir>"
            + "<alias><family>Glyphary Alias</family><prefer><family>Glyphary Sans</family></prefer></alias>"
              "<alias><family>sans-serif</family><prefer><family>Glyphary Sans</family></prefer></alias>"
              "</fontconfig>";
        s_config = FcConfigCreate();
        ASSERT_TRUE(
            FcConfigParseAndLoadFromMemory(s_config, reinterpret_cast<const FcChar8*>(xml.constData()), FcTrue));
        ASSERT_TRUE(FcConfigBuildFonts(s_config));
        const QByteArray own = fixtures + "/installed/GlypharySans-Regular.ttf";
        ASSERT_TRUE(FcConfigAppFontAddFile(s_config, reinterpret_cast<const FcChar8*>(own.constData())));
    }
    void SetUp() override
    {
        if (!fontlookup::Enabled())
            GTEST_SKIP() << "the lookups are turned off (FontLookupSwitch)";
    }
    static void TearDownTestSuite()
    {
        FcConfigDestroy(s_config);
        delete s_cache;
    }

    // A request as the callers make it: the family, a style, then the configuration's edits.
    static Pattern Request(const char* family, int weight, int slant, bool asRenderer)
    {
        Pattern p(FcPatternCreate());
        if (family)
            FcPatternAddString(p.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
        FcPatternAddInteger(p.get(), FC_WEIGHT, weight);
        FcPatternAddInteger(p.get(), FC_SLANT, slant);
        if (asRenderer) {
            FcPatternAddBool(p.get(), FC_SCALABLE, FcTrue);
            FcPatternAddDouble(p.get(), FC_PIXEL_SIZE, 16.0);
        }
        FcConfigSubstitute(s_config, p.get(), FcMatchPattern);
        FcDefaultSubstitute(p.get());
        return p;
    }

    static std::vector<std::string> Families()
    {
        Pattern all(FcPatternCreate());
        std::unique_ptr<FcObjectSet, void (*)(FcObjectSet*)> os(
            FcObjectSetBuild(FC_FAMILY, nullptr), FcObjectSetDestroy);
        FontSet list(FcFontList(s_config, all.get(), os.get()));
        std::set<std::string> names;
        for (int i = 0; list && i < list->nfont; ++i) {
            FcChar8* s = nullptr;
            for (int n = 0; FcPatternGetString(list->fonts[i], FC_FAMILY, n, &s) == FcResultMatch; ++n)
                names.insert(reinterpret_cast<const char*>(s));
        }
        // At most about two hundred, spread over the whole list, and every fixture (a bitmap face
        // among them, which a request for scalable fonts passes over).
        std::vector<std::string> every(names.begin(), names.end()), some;
        const size_t step = every.size() / 200 + 1;
        for (size_t i = 0; i < every.size(); ++i)
            if (i % step == 0 || every[i].rfind("Glyphary", 0) == 0)
                some.push_back(every[i]);
        return some;
    }

    // Compares the quick match with fontconfig's; gives whether the quick one answered.
    static bool SameMatch(FcPattern* p)
    {
        FcResult quickResult = FcResultNoMatch, realResult = FcResultNoMatch;
        Pattern quick(fontlookup::QuickMatch(s_config, p, &quickResult));
        Pattern real(fontlookup::RealFontMatch(s_config, p, &realResult));
        if (!quick)
            return false;
        FcChar8* text = FcNameUnparse(p);
        EXPECT_TRUE(real && FcPatternEqual(quick.get(), real.get())) << reinterpret_cast<const char*>(text);
        EXPECT_EQ(quickResult, realResult);
        free(text);
        return true;
    }

    static std::string FirstFile(FcFontSet* set)
    {
        FcChar8* file = nullptr;
        int index = -1;
        if (!set || set->nfont == 0 || FcPatternGetString(set->fonts[0], FC_FILE, 0, &file) != FcResultMatch)
            return {};
        FcPatternGetInteger(set->fonts[0], FC_INDEX, 0, &index);
        return std::string(reinterpret_cast<const char*>(file)) + "#" + std::to_string(index);
    }

    static inline FcConfig* s_config = nullptr;
    static inline QTemporaryDir* s_cache = nullptr;
};

TEST_F(FontLookup, EveryFamilyInEveryStyleMatchesAsTheFullSearchDoes)
{
    const std::vector<std::string> families = Families();
    ASSERT_GT(families.size(), 3u);
    int quick = 0;
    for (const std::string& family : families)
        for (int weight : { FC_WEIGHT_REGULAR, FC_WEIGHT_BOLD })
            for (int slant : { FC_SLANT_ROMAN, FC_SLANT_ITALIC })
                for (bool renderer : { false, true }) {
                    Pattern p = Request(family.c_str(), weight, slant, renderer);
                    quick += SameMatch(p.get());
                    // Spelt with other case and spaces, as fontconfig compares names.
                    std::string odd;
                    for (char c : family)
                        odd += c == ' ' ? std::string("  ") : std::string(1, static_cast<char>(toupper(c)));
                    Pattern q = Request(odd.c_str(), weight, slant, renderer);
                    SameMatch(q.get());
                }
    EXPECT_GT(quick, static_cast<int>(families.size())) << "the quick way answers for installed families";
}

TEST_F(FontLookup, NamesNotInstalledAliasesAndFilesAreRightOrLeftToTheFullSearch)
{
    for (const char* family : std::initializer_list<const char*> { "Glyphary Alias", "sans-serif", "serif", "monospace",
             "No Such Family", "", nullptr, "Gl\xC5\xBFphary Sans",
             "\xE2\x84\xAA"
             "ey Sans" })
        for (bool renderer : { false, true }) {
            Pattern p = Request(family, FC_WEIGHT_REGULAR, FC_SLANT_ROMAN, renderer);
            SameMatch(p.get());
        }
    // A request for one file, as Qt makes for the font it chose.
    FcFontSet* system = FcConfigGetFonts(s_config, FcSetSystem);
    ASSERT_TRUE(system);
    int quick = 0;
    for (int i = 0; i < system->nfont; i += system->nfont / 100 + 1) {
        Pattern p(FcPatternDuplicate(system->fonts[i]));
        FcPatternDel(p.get(), FC_CHARSET);
        FcPatternDel(p.get(), FC_LANG);
        FcPatternDel(p.get(), FC_FONTFORMAT);
        FcPatternDel(p.get(), FC_FOUNDRY);
        FcConfigSubstitute(s_config, p.get(), FcMatchPattern);
        FcDefaultSubstitute(p.get());
        quick += SameMatch(p.get());
    }
    EXPECT_GT(quick, 0);
}

// The list as it is: each font's file and face, and the coverage of the whole list.
std::vector<std::string> Listed(FcFontSet* set)
{
    std::vector<std::string> files;
    for (int i = 0; set && i < set->nfont; ++i) {
        FcChar8* file = nullptr;
        int index = -1;
        FcPatternGetString(set->fonts[i], FC_FILE, 0, &file);
        FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index);
        files.push_back(std::string(file ? reinterpret_cast<const char*>(file) : "?") + "#" + std::to_string(index));
    }
    return files;
}

// An untrimmed sort is every font in fontconfig's order, for whoever asks; the quick one answers
// for a family installed or not, whether its fonts speak the language or not.
TEST_F(FontLookup, AWholeSortHoldsEveryFontAsFontconfigSortsThem)
{
    const FcFontSet* system = FcConfigGetFonts(s_config, FcSetSystem);
    const FcFontSet* own = FcConfigGetFonts(s_config, FcSetApplication);
    std::vector<std::string> families = Families();
    families.insert(families.end(), { "Glyphary Alias", "sans-serif", "No Such Family", "GLYPHARY  FLEX" });
    int quick = 0;
    for (const std::string& family : families)
        for (bool renderer : { false, true })
            for (const char* lang : { "en", "de", "ja" }) {
                Pattern p(FcPatternCreate());
                FcPatternAddString(p.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
                FcPatternAddString(p.get(), FC_LANG, reinterpret_cast<const FcChar8*>(lang));
                if (renderer)
                    FcPatternAddBool(p.get(), FC_SCALABLE, FcTrue);
                FcConfigSubstitute(s_config, p.get(), FcMatchPattern);
                FcDefaultSubstitute(p.get());
                FcResult r1 = FcResultNoMatch, r2 = FcResultNoMatch, r3 = FcResultNoMatch;
                FontSet sorted(FcFontSort(s_config, p.get(), FcFalse, nullptr, &r1));
                FontSet full(fontlookup::RealFontSort(s_config, p.get(), FcFalse, nullptr, &r2));
                ASSERT_EQ(Listed(sorted.get()), Listed(full.get())) << family << " " << lang << " " << renderer;
                EXPECT_EQ(r1, r2);
                EXPECT_EQ(sorted ? sorted->nfont : 0, system->nfont + (own ? own->nfont : 0)) << family;
                FontSet direct(fontlookup::QuickSort(s_config, p.get(), FcFalse, nullptr, &r3));
                if (direct) {
                    ++quick;
                    EXPECT_EQ(Listed(direct.get()), Listed(full.get())) << family << " " << lang;
                }
            }
    EXPECT_GT(quick, static_cast<int>(families.size())) << "the quick way answers";
    // The coverage of every font, and two languages: fontconfig's.
    Pattern p = Request("Glyphary Flex", FC_WEIGHT_REGULAR, FC_SLANT_ROMAN, true);
    FcCharSet* coverage = nullptr;
    FcResult r = FcResultNoMatch;
    EXPECT_EQ(fontlookup::QuickSort(s_config, p.get(), FcFalse, &coverage, &r), nullptr);
    FcPatternAddString(p.get(), FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    EXPECT_EQ(fontlookup::QuickSort(s_config, p.get(), FcFalse, nullptr, &r), nullptr);
}

TEST_F(FontLookup, TheTrimmedSortIsTheFullOneWhereverTheQuickWayAnswers)
{
    // Requests as Qt makes them for its fallback lists and default families: a family (or none)
    // bound strongly, the configuration's generic names bound weakly after it, a language, and
    // often variable=false; and as the page renderer makes them, scalable only.
    const std::vector<std::string> families = Families();
    struct Case {
        const char* family;
        std::vector<std::string> weak;
        std::vector<const char*> langs;
        bool variable, scalable;
        bool quick; // a font of the families speaks the language: the quick way must answer
    };
    std::vector<std::string> generic;
    for (size_t i = 0; i < families.size(); i += families.size() / 12 + 1)
        generic.push_back(families[i]);
    generic.insert(generic.begin(), { "Glyphary Sans", "Glyphary Flex" });
    const std::vector<Case> cases = {
        { "", generic, { "en" }, true, false, true },
        { "Sans Serif", generic, { "en" }, true, false, true },
        { "", generic, { "en" }, false, true, true },
        { "", generic, {}, true, false, true },
        { "Glyphary Alias", generic, { "en" }, false, false, true },
        { "Glyphary Colour", {}, { "en" }, true, true, true },
        { "", { "Glyphary Sans", "\xEF\xBC\xAD\xEF\xBC\xB3 Gothic", "Glyphary Colour" }, { "en" }, true, false, true },
        // A variable family: its variable face and its instances.
        { "Glyphary Flex", generic, { "en" }, true, false, true },
        { "Glyphary Flex", {}, { "en" }, false, true, true },
        // The language spoken by none of the families' fonts, nothing to come first, two
        // languages (a language asked for, then the user's), a name that may fold to another: the
        // full sort, or the same list.
        { "", generic, { "ja" }, true, false, false },
        { "", { "No Such Family" }, { "en" }, true, false, false },
        { "", generic, { "en", "ja" }, true, false, false },
        { "Glyphary Serif", {}, { "fr" }, true, true, false },
        { "Glyphary Sans", {}, { "en" }, true, true, false },
        { "sans-serif", {}, { "en" }, true, false, false },
        { "Gl\xC5\xBFphary Sans", generic, { "en" }, true, false, false },
    };
    int quick = 0;
    for (const Case& c : cases)
        for (int weight : { FC_WEIGHT_REGULAR, FC_WEIGHT_BOLD }) {
            Pattern p(FcPatternCreate());
            FcPatternAddString(p.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(c.family));
            for (const std::string& w : c.weak)
                FcPatternAddWeak(p.get(), FC_FAMILY,
                    FcValue { FcTypeString, { .s = reinterpret_cast<const FcChar8*>(w.c_str()) } }, FcTrue);
            for (const char* lang : c.langs)
                FcPatternAddString(p.get(), FC_LANG, reinterpret_cast<const FcChar8*>(lang));
            if (c.variable)
                FcPatternAddBool(p.get(), FC_VARIABLE, FcFalse);
            if (c.scalable)
                FcPatternAddBool(p.get(), FC_SCALABLE, FcTrue);
            FcPatternAddInteger(p.get(), FC_WEIGHT, weight);
            FcConfigSubstitute(s_config, p.get(), FcMatchPattern);
            FcDefaultSubstitute(p.get());

            FcCharSet *quickCover = nullptr, *realCover = nullptr;
            FcResult r1 = FcResultNoMatch, r2 = FcResultNoMatch;
            FontSet sorted(fontlookup::QuickSort(s_config, p.get(), FcTrue, &quickCover, &r1));
            FontSet full(fontlookup::RealFontSort(s_config, p.get(), FcTrue, &realCover, &r2));
            EXPECT_TRUE(sorted || !c.quick) << "the quick way answers for " << c.family << " " << c.langs.size();
            if (sorted) {
                ++quick;
                EXPECT_EQ(Listed(sorted.get()), Listed(full.get())) << c.family << " " << c.langs.size();
                EXPECT_EQ(r1, r2);
                EXPECT_TRUE(quickCover && realCover && FcCharSetEqual(quickCover, realCover));
                EXPECT_LT(sorted->nfont, FcConfigGetFonts(s_config, FcSetSystem)->nfont);
            }
            FcCharSetDestroy(quickCover);
            FcCharSetDestroy(realCover);
        }
    EXPECT_GE(quick, 12);
}

// What the lookups make for themselves they free: after a first round (which indexes the fonts and
// keeps a whole sort), more rounds leave no more font sets alive than before.
TEST_F(FontLookup, TheLookupsFreeEveryFontSetTheyMake)
{
    auto round = [] {
        for (const char* family : { "Glyphary Sans", "Glyphary Flex", "No Such Family", "sans-serif" }) {
            Pattern p = Request(family, FC_WEIGHT_REGULAR, FC_SLANT_ROMAN, true);
            FcResult r = FcResultNoMatch;
            Pattern match(FcFontMatch(s_config, p.get(), &r));
            FcCharSet* cover = nullptr;
            FontSet trimmed(FcFontSort(s_config, p.get(), FcTrue, &cover, &r));
            FcCharSetDestroy(cover);
            FontSet whole(FcFontSort(s_config, p.get(), FcFalse, nullptr, &r));
        }
        Pattern all(FcPatternCreate());
        std::unique_ptr<FcObjectSet, void (*)(FcObjectSet*)> os(
            FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_WEIGHT, FC_SLANT, FC_SPACING, FC_FILE, FC_INDEX, FC_LANG,
                FC_CHARSET, FC_FOUNDRY, FC_SCALABLE, FC_PIXEL_SIZE, FC_WIDTH, FC_FAMILYLANG, FC_CAPABILITY, nullptr),
            FcObjectSetDestroy);
        FontSet listed(FcFontList(s_config, all.get(), os.get()));
    };
    round();
    const std::size_t live = LiveFontSets();
    for (int i = 0; i < 3; ++i)
        round();
    EXPECT_EQ(LiveFontSets(), live);
}

// Through the dynamic linker, as every library in the process finds them: the replacements.
TEST(FontLookupSwitch, TheLinkerFindsTheReplacements)
{
    const std::pair<const char*, void*> replaced[] = {
        { "FcFontMatch", reinterpret_cast<void*>(&FcFontMatch) },
        { "FcFontSort", reinterpret_cast<void*>(&FcFontSort) },
        { "FcFontList", reinterpret_cast<void*>(&FcFontList) },
        { "FcConfigAppFontClear", reinterpret_cast<void*>(&FcConfigAppFontClear) },
    };
    for (const auto& [name, ours] : replaced) {
        void* found = dlsym(RTLD_DEFAULT, name);
        EXPECT_EQ(found, ours) << name;
        Dl_info info {};
        ASSERT_TRUE(dladdr(found, &info)) << name;
        EXPECT_EQ(std::string(info.dli_fname).find("libfontconfig"), std::string::npos)
            << name << ": " << info.dli_fname;
        EXPECT_NE(dlsym(RTLD_NEXT, name), ours) << name << ": fontconfig's own is found past ours";
    }
}

// Only the fontconfig they are tested against; anything else, and GLYPHARY_FONT_LOOKUPS=fontconfig,
// leaves every lookup to fontconfig.
TEST(FontLookupSwitch, TheLookupsAnswerOnlyUnderTheTestedFontconfigAndWhenNotTurnedOff)
{
    for (const auto& [version, tested] : { std::pair { 21300, false }, { 21399, false }, { 21400, true },
             { 21401, true }, { 21499, true }, { 21500, false }, { 21591, false }, { 21600, false } })
        EXPECT_EQ(fontlookup::TestedVersion(version), tested) << version;

    const QByteArray lookups = qgetenv("GLYPHARY_FONT_LOOKUPS");
    EXPECT_EQ(fontlookup::Enabled(), lookups != "fontconfig" && fontlookup::TestedVersion(FcGetVersion()));
    const std::unique_ptr<FcConfig, ConfigDeleter> config(FcConfigCreate());
    ASSERT_TRUE(FcConfigParseAndLoad(config.get(), nullptr, FcTrue) && FcConfigBuildFonts(config.get()));
    Pattern p(FcPatternCreate());
    FcPatternAddString(p.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>("Glyphary Sans"));
    FcConfigSubstitute(config.get(), p.get(), FcMatchPattern);
    FcDefaultSubstitute(p.get());
    FcResult r = FcResultNoMatch;
    Pattern quick(fontlookup::QuickMatch(config.get(), p.get(), &r));
    EXPECT_EQ(quick != nullptr, fontlookup::Enabled());
    std::unique_ptr<FcObjectSet, void (*)(FcObjectSet*)> os(FcObjectSetBuild(FC_FAMILY, nullptr), FcObjectSetDestroy);
    Pattern all(FcPatternCreate());
    FontSet list(fontlookup::QuickList(config.get(), all.get(), os.get()));
    EXPECT_EQ(list, nullptr);
    FcCharSet* cover = nullptr;
    FontSet sorted(fontlookup::QuickSort(config.get(), p.get(), FcTrue, &cover, &r));
    FcCharSetDestroy(cover);
    if (!fontlookup::Enabled()) {
        EXPECT_EQ(sorted, nullptr);
    }
}

// As the page renderer's lookup on a thread of its own holds a font it found, lets go of it, then
// reads its file name, while the font's application set is cleared on another.
TEST(ApplicationFonts, AFontHeldElsewhereOutlivesTheClearingOfItsSet)
{
    const std::unique_ptr<FcConfig, ConfigDeleter> config(FcConfigCreate());
    const QByteArray file = qgetenv("GLYPHARY_TEST_FONTS") + "/extra/GlypharyPreview.ttf";
    ASSERT_TRUE(FcConfigAppFontAddFile(config.get(), reinterpret_cast<const FcChar8*>(file.constData())));
    FcFontSet* own = FcConfigGetFonts(config.get(), FcSetApplication);
    ASSERT_TRUE(own && own->nfont == 1);
    FcPattern* held = own->fonts[0];
    FcPatternReference(held);
    FcChar8* name = nullptr;
    ASSERT_EQ(FcPatternGetString(held, FC_FILE, 0, &name), FcResultMatch);
    FcConfigAppFontClear(config.get());
    const FcFontSet* after = FcConfigGetFonts(config.get(), FcSetApplication);
    EXPECT_TRUE(!after || after->nfont == 0) << "the set is cleared";
    FcPatternDestroy(held);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(name)), file) << "the name is still there to read";
}

} // namespace
