// The screen's families, from fontconfig.
#include "GdiInternal.h"

#include "fontlookup/Catalogue.h"

#include <fontconfig/fontconfig.h>

#include <QHash>
#include <QSet>

#include <cstdint>
#include <memory>
#include <utility>

namespace gdi {

namespace {

struct ScreenCache {
    bool valid = false;
    std::vector<FamilyReport> families;
    QSet<QString> folded; // case-folded names, for lookups
    QSet<QString> drawn; // case-folded names of the families with a TrueType or CFF outline face
    QSet<QString> drawnAsNamed; // the same as enumerated, found without folding the name asked for
    void MarkDrawn(const QString& family)
    {
        drawn.insert(family.toCaseFolded());
        drawnAsNamed.insert(family);
    }
};

ScreenCache& Cache()
{
    static ScreenCache cache;
    return cache;
}

std::uint64_t g_changes = 0; // fonts added or removed, and seams set

QString FcString(FcPattern* p, const char* object, int n)
{
    FcChar8* s = nullptr;
    if (FcPatternGetString(p, object, n, &s) != FcResultMatch || !s)
        return {};
    return QString::fromUtf8(reinterpret_cast<const char*>(s));
}

// fontconfig alone: safe on any thread.
ScreenCache FromFontconfig(FcConfig* config)
{
    ScreenCache cache;
    cache.valid = true;
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_SCALABLE, FC_FONTFORMAT, nullptr);
    FcFontSet* set = FcFontList(config, pattern, objects);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    if (!set)
        return cache;

    QHash<QString, std::size_t> index;
    for (int i = 0; i < set->nfont; ++i) {
        FcPattern* face = set->fonts[i];
        const QString family = detail::StyleLinkedFamily(face);
        if (family.isEmpty())
            continue;
        FcBool scalable = FcFalse;
        FcPatternGetBool(face, FC_SCALABLE, 0, &scalable);
        const QString format = FcString(face, FC_FONTFORMAT, 0);
        DWORD type = 0;
        if (!scalable)
            type = RASTER_FONTTYPE;
        else if (format == QLatin1String("TrueType") || format == QLatin1String("CFF"))
            type = TRUETYPE_FONTTYPE;
        if (type & TRUETYPE_FONTTYPE)
            cache.MarkDrawn(family);

        const auto it = index.constFind(family);
        if (it == index.constEnd()) {
            index.insert(family, cache.families.size());
            cache.families.push_back({ family, type });
            cache.folded.insert(family.toCaseFolded());
        } else if (!(type & RASTER_FONTTYPE)) {
            // A family is raster only when all its faces are bitmaps.
            FamilyReport& known = cache.families[*it];
            if (known.fontType & RASTER_FONTTYPE)
                known.fontType = type;
        }
    }
    FcFontSetDestroy(set);
    return cache;
}

void Load(ScreenCache& cache)
{
    cache = ScreenCache {};
    cache.valid = true;
    // The current configuration also holds the fonts the program added itself.
    FcConfig* config = FcConfigGetCurrent();
    // Read ahead by the catalogue's snapshot, from these fonts, with nothing changed here since.
    if (auto read = std::static_pointer_cast<ScreenCache>(fontlookup::Catalogue::TakeScreen(config));
        read && read->valid && g_changes == 0 && !detail::Seam()) {
        cache = std::move(*read);
        return;
    }
    if (const DeviceSeam* seam = detail::Seam(); seam && seam->families) {
        if (auto scripted = seam->families(detail::ScreenDeviceName)) {
            cache.families = std::move(*scripted);
            for (const FamilyReport& f : cache.families) {
                cache.folded.insert(f.faceName.toCaseFolded());
                if (f.fontType & TRUETYPE_FONTTYPE)
                    cache.MarkDrawn(f.faceName);
            }
            return;
        }
    }
    cache = FromFontconfig(config);
}

} // namespace

// The family a face is style-linked under: fontconfig lists a face's names as the WWS family,
// the typographic family and then the legacy family, in each language; the legacy one, the last
// of the first language's names, is the family of at most regular, bold and italic styles.
QString detail::StyleLinkedFamily(FcPattern* p)
{
    const QString firstLang = FcString(p, FC_FAMILYLANG, 0);
    QString family;
    for (int i = 0;; ++i) {
        const QString name = FcString(p, FC_FAMILY, i);
        if (name.isEmpty())
            break;
        if (i == 0 || FcString(p, FC_FAMILYLANG, i) == firstLang)
            family = name;
    }
    return family;
}

const std::vector<FamilyReport>& detail::ScreenFamilies()
{
    ScreenCache& cache = Cache();
    if (!cache.valid)
        Load(cache);
    return cache.families;
}

bool ScreenHasFamily(const QString& faceName)
{
    detail::ScreenFamilies();
    return Cache().folded.contains(faceName.toCaseFolded());
}

bool ScreenDrawsFamily(const QString& faceName)
{
    detail::ScreenFamilies();
    const ScreenCache& cache = Cache();
    return cache.drawnAsNamed.contains(faceName) || cache.drawn.contains(faceName.toCaseFolded());
}

void ScreenFontsChanged()
{
    ++g_changes;
    Cache().valid = false;
    detail::DropScreenCoverage();
}

std::shared_ptr<void> ReadScreenFamilies(FcConfig* config)
{
    return std::make_shared<ScreenCache>(FromFontconfig(config));
}

void detail::SettleReadAhead()
{
    fontlookup::Catalogue::Settle();
}

QString NearestScreenFamily(const QString& faceName)
{
    if (ScreenHasFamily(faceName))
        return faceName;
    FcPattern* pattern = FcPatternCreate();
    const QByteArray name = faceName.toUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    QString family;
    if (match) {
        family = detail::StyleLinkedFamily(match);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return ScreenHasFamily(family) ? family : QString();
}

} // namespace gdi
