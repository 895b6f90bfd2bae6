// The list Qt makes its font database from holds, for every font, what fontconfig's own list
// holds of each element Qt reads, on the machine's fonts and the fixtures; or it steps aside.
// Run on an English desktop and on a German one, where fontconfig reorders localized names.
#include "fontlookup/Catalogue.h"
#include "fontlookup/FontLookups.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace {

struct SetDeleter {
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
using FontSet = std::unique_ptr<FcFontSet, SetDeleter>;

// Qt's request: every font, fifteen elements.
constexpr const char* QtElements[] = { FC_FAMILY, FC_STYLE, FC_WEIGHT, FC_SLANT, FC_SPACING, FC_FILE, FC_INDEX, FC_LANG,
    FC_CHARSET, FC_FOUNDRY, FC_SCALABLE, FC_PIXEL_SIZE, FC_WIDTH, FC_FAMILYLANG, FC_CAPABILITY };

struct Request {
    FcPattern* all = FcPatternCreate();
    FcObjectSet* os = FcObjectSetCreate();
    explicit Request(std::initializer_list<const char*> extra = {})
    {
        for (const char* e : QtElements)
            FcObjectSetAdd(os, e);
        for (const char* e : extra)
            FcObjectSetAdd(os, e);
    }
    ~Request()
    {
        FcPatternDestroy(all);
        FcObjectSetDestroy(os);
    }
};

// The fixtures' installed fonts and the faces listed in more than one way (a variable font and its
// instances, a colour font, a collection, one face in two files), and the localized one and the
// machine's fonts if asked for.
// A rule of the configuration sets one face's antialiasing as it is scanned (into a cache of
// the tests' own).
FcConfig* Config(bool named, bool system)
{
    static QTemporaryDir cache;
    const QByteArray fixtures = qgetenv("GLYPHARY_TEST_FONTS");
    const QByteArray xml
        = "<?xml version=\"1.0\"?><!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\"><fontconfig>"
        + QByteArray(system ? "<dir>/usr/share/fonts</dir><cachedir>/var/cache/fontconfig</cachedir>" : "")
        + (named ? "<dir>" + fixtures + "/named</dir>" : QByteArray()) + "<dir>" + fixtures + "/installed</dir><dir>"
        + fixtures + "/kinds</dir><cachedir>" + cache.path().toUtf8() + "</cachedir>"
        + "<match target=\"scan\"><test name=\"family\"><string>Glyphary Serif</string></test>"
          "<edit name=\"antialias\" mode=\"assign\"><bool>false</bool></edit></match></fontconfig>";
    FcConfig* config = FcConfigCreate();
    if (!FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(xml.constData()), FcTrue)
        || !FcConfigBuildFonts(config)) {
        FcConfigDestroy(config);
        return nullptr;
    }
    return config;
}

std::string FaceOf(FcPattern* font)
{
    FcChar8* file = nullptr;
    int index = 0;
    FcPatternGetString(font, FC_FILE, 0, &file);
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    return (file ? reinterpret_cast<const char*>(file) : "") + std::string("#") + std::to_string(index);
}

// Where the two fonts differ in what Qt reads: the element and value, or empty when nowhere.
std::string Difference(FcPattern* a, FcPattern* b)
{
    std::vector<const char*> read(std::begin(QtElements), std::end(QtElements));
    read.push_back(FC_ANTIALIAS);
    for (const char* element : read) {
        FcValue x, y;
        for (int n = 0;; ++n) {
            const bool inA = FcPatternGet(a, element, n, &x) == FcResultMatch;
            const bool inB = FcPatternGet(b, element, n, &y) == FcResultMatch;
            if (inA != inB || (inA && !FcValueEqual(x, y)))
                return element + std::string(" value ") + std::to_string(n);
            if (!inA)
                break;
        }
    }
    return {};
}

// Every value of every element Qt reads, in order, is the same in both lists, and no font is
// in one list only; a file's face may be listed more than once (a variable face and its default
// instance). Qt also reads antialias, which fontconfig's list never holds.
void ExpectSameForQt(FcFontSet* quick, FcFontSet* real)
{
    ASSERT_TRUE(quick);
    ASSERT_TRUE(real);
    EXPECT_EQ(quick->nfont, real->nfont);
    std::multimap<std::string, FcPattern*> quickFaces;
    for (int i = 0; i < quick->nfont; ++i)
        quickFaces.emplace(FaceOf(quick->fonts[i]), quick->fonts[i]);
    for (int i = 0; i < real->nfont; ++i) {
        const std::string face = FaceOf(real->fonts[i]);
        auto [from, to] = quickFaces.equal_range(face);
        ASSERT_NE(from, to) << face << " is not in the quick list";
        std::string difference = Difference(from->second, real->fonts[i]);
        auto found = from;
        for (auto it = from; it != to && !difference.empty(); ++it)
            if (Difference(it->second, real->fonts[i]).empty()) {
                difference.clear();
                found = it;
            }
        EXPECT_EQ(difference, "") << face;
        quickFaces.erase(found);
    }
}

bool GermanDesktop()
{
    return qgetenv("FC_LANG") == "de";
}

// The machine's fonts are whatever the machine has: the quick list is fontconfig's, or it steps
// aside. The fixtures hold nothing it cannot know.
TEST(FontList, OnTheMachinesFontsIsFontconfigsListOrStepsAside)
{
    FcConfig* config = Config(true, true);
    ASSERT_TRUE(config);
    Request qt;
    FontSet quick(fontlookup::QuickList(config, qt.all, qt.os));
    FontSet real(fontlookup::RealFontList(config, qt.all, qt.os));
    if (quick)
        ExpectSameForQt(quick.get(), real.get());
    else
        std::cout << "The quick list stepped aside for this machine's " << (real ? real->nfont : 0) << " fonts\n";
    FcConfigDestroy(config);
}

TEST(FontList, HoldsWhatFontconfigsListHoldsOfEveryElementQtReads)
{
    FcConfig* config = Config(true, false);
    ASSERT_TRUE(config);
    Request qt;
    FontSet quick(fontlookup::QuickList(config, qt.all, qt.os));
    FontSet real(fontlookup::RealFontList(config, qt.all, qt.os));
    ExpectSameForQt(quick.get(), real.get());

    // The localized face: fontconfig lists the desktop's language first, the font's own order
    // (English first) otherwise.
    FcPattern* world = nullptr;
    for (int i = 0; real && i < real->nfont; ++i)
        if (FaceOf(real->fonts[i]).find("GlypharyWorld.ttf") != std::string::npos)
            world = real->fonts[i];
    ASSERT_TRUE(world);
    FcChar8* family = nullptr;
    FcChar8* style = nullptr;
    FcPatternGetString(world, FC_FAMILY, 0, &family);
    FcPatternGetString(world, FC_STYLE, 0, &style);
    EXPECT_STREQ(reinterpret_cast<const char*>(family), GermanDesktop() ? "Glyphary Welt" : "Glyphary World");
    EXPECT_STREQ(reinterpret_cast<const char*>(style), GermanDesktop() ? "Standard" : "Regular");

    // With a font of the program's own, from a file no folder of the configuration holds.
    QTemporaryDir own;
    const QString copy = own.filePath(QStringLiteral("Preview.ttf"));
    ASSERT_TRUE(
        QFile::copy(QString::fromLocal8Bit(qgetenv("GLYPHARY_TEST_FONTS")) + "/extra/GlypharyPreview.ttf", copy));
    ASSERT_TRUE(FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(QFile::encodeName(copy).constData())));
    quick.reset(fontlookup::QuickList(config, qt.all, qt.os));
    real.reset(fontlookup::RealFontList(config, qt.all, qt.os));
    ExpectSameForQt(quick.get(), real.get());
    ASSERT_TRUE(quick);
    EXPECT_EQ(FaceOf(quick->fonts[quick->nfont - 1]), QFile::encodeName(copy).toStdString() + "#0")
        << "the program's own fonts come after the system's, as in fontconfig's sets";
    FcConfigDestroy(config);
}

// What fontconfig lists twice, once or not at all of one file and face, listed alike.
TEST(FontList, ListsEveryFaceOfVariableColourAndCollectionFilesAsFontconfigDoes)
{
    FcConfig* config = Config(false, false);
    ASSERT_TRUE(config);
    Request qt;
    FontSet quick(fontlookup::QuickList(config, qt.all, qt.os));
    FontSet real(fontlookup::RealFontList(config, qt.all, qt.os));
    ASSERT_TRUE(quick) << "the quick list answers";
    ExpectSameForQt(quick.get(), real.get());
    std::multiset<std::string> faces;
    for (int i = 0; i < quick->nfont; ++i)
        faces.insert(FaceOf(quick->fonts[i]).substr(FaceOf(quick->fonts[i]).rfind('/') + 1));
    for (const char* file : { "GlypharyFlex[wght].ttf", "GlypharyFlexCopy[wght].ttf" }) {
        EXPECT_EQ(faces.count(file + std::string("#0")), 2u) << file << ": the variable face and its default";
        EXPECT_EQ(faces.count(file + std::string("#65536")), 1u) << file << ": a named instance";
    }
    EXPECT_EQ(faces.count("GlypharyPairs.ttc#1"), 1u);

    // An installed face added again as the program's own: fontconfig lists the two as one.
    const QByteArray installed = qgetenv("GLYPHARY_TEST_FONTS") + "/installed/GlypharySans-Bold.ttf";
    ASSERT_TRUE(FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(installed.constData())));
    quick.reset(fontlookup::QuickList(config, qt.all, qt.os));
    real.reset(fontlookup::RealFontList(config, qt.all, qt.os));
    ExpectSameForQt(quick.get(), real.get());
    FcConfigDestroy(config);
}

TEST(FontList, StepsAsideForAnyOtherList)
{
    FcConfig* config = Config(true, false);
    ASSERT_TRUE(config);
    Request qt;
    Request more({ FC_FULLNAME });
    FcPattern* some = FcPatternCreate();
    FcPatternAddString(some, FC_FAMILY, reinterpret_cast<const FcChar8*>("Glyphary Sans"));
    std::unique_ptr<FcObjectSet, void (*)(FcObjectSet*)> fewer(
        FcObjectSetBuild(FC_FAMILY, nullptr), FcObjectSetDestroy);
    EXPECT_FALSE(fontlookup::QuickList(config, some, qt.os)) << "a pattern to match";
    EXPECT_FALSE(fontlookup::QuickList(config, qt.all, more.os)) << "an element Qt does not ask for";
    EXPECT_FALSE(fontlookup::QuickList(config, qt.all, fewer.get())) << "fewer elements";
    EXPECT_FALSE(fontlookup::QuickList(config, nullptr, qt.os));
    FcPatternDestroy(some);
    FcConfigDestroy(config);
}

TEST(FontList, AListMadeAheadIsTakenOnlyForTheFontsItWasMadeFrom)
{
    FcConfig* before = FcConfigReference(nullptr);
    Request qt;
    {
        // Made from the current fonts; with a font of the program's own added meanwhile, Qt's
        // list is made afresh and holds it.
        FcConfig* config = Config(true, false);
        ASSERT_TRUE(config && FcConfigSetCurrent(config));
        const fontlookup::Catalogue catalogue(nullptr);
        QTemporaryDir own;
        const QString copy = own.filePath(QStringLiteral("Preview.ttf"));
        ASSERT_TRUE(
            QFile::copy(QString::fromLocal8Bit(qgetenv("GLYPHARY_TEST_FONTS")) + "/extra/GlypharyPreview.ttf", copy));
        ASSERT_TRUE(
            FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(QFile::encodeName(copy).constData())));
        FontSet quick(fontlookup::QuickList(nullptr, qt.all, qt.os));
        FontSet real(fontlookup::RealFontList(nullptr, qt.all, qt.os));
        ExpectSameForQt(quick.get(), real.get());
        FcConfigDestroy(config); // the current one holds it still
    }
    {
        // Made from fonts that are no longer the current ones: made afresh.
        FcConfig* first = Config(false, false);
        ASSERT_TRUE(first && FcConfigSetCurrent(first));
        const fontlookup::Catalogue catalogue(nullptr);
        FcConfig* second = Config(true, false);
        ASSERT_TRUE(second && FcConfigSetCurrent(second));
        FontSet quick(fontlookup::QuickList(nullptr, qt.all, qt.os));
        FontSet real(fontlookup::RealFontList(nullptr, qt.all, qt.os));
        ExpectSameForQt(quick.get(), real.get());
        EXPECT_GT(quick ? quick->nfont : 0, FcConfigGetFonts(first, FcSetSystem)->nfont);
        FcConfigDestroy(first);
        FcConfigDestroy(second);
    }
    FcConfigSetCurrent(before);
    FcConfigDestroy(before);
}

} // namespace
