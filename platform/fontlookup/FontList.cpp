// Qt fills its font database from fontconfig's list of every font with fifteen of its elements.
// fontconfig builds that list as new patterns, value by value, and Qt frees them at once: at ten
// thousand fonts most of the database's making. The fonts' own patterns hold the same values, so
// for the fonts whose listed pattern would be theirs unchanged, they are handed out as they are.
#include "FontLookups.h"

#include "CatalogueParts.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace fontlookup {

namespace {

// What Qt asks the list for. Of the rest it reads only antialias, which a listed font never has.
constexpr const char* QtListed[] = { FC_FAMILY, FC_STYLE, FC_WEIGHT, FC_SLANT, FC_SPACING, FC_FILE, FC_INDEX, FC_LANG,
    FC_CHARSET, FC_FOUNDRY, FC_SCALABLE, FC_PIXEL_SIZE, FC_WIDTH, FC_FAMILYLANG, FC_CAPABILITY };

bool AsksWhatQtAsks(const FcObjectSet* os)
{
    if (!os || os->nobject != static_cast<int>(std::size(QtListed)))
        return false;
    std::vector<std::string_view> asked(os->objects, os->objects + os->nobject);
    std::vector<std::string_view> qt(std::begin(QtListed), std::end(QtListed));
    std::sort(asked.begin(), asked.end());
    std::sort(qt.begin(), qt.end());
    return asked == qt;
}

// fontconfig compares names and languages ignoring the case of ASCII letters alone.
char Lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

int Count(FcPattern* font, const char* object)
{
    FcValue v;
    int n = 0;
    while (FcPatternGet(font, object, n, &v) == FcResultMatch)
        ++n;
    return n;
}

// fontconfig lists a font's names with the one in the default language first. When the first
// is already in that language, or there is only one, the names stay in the font's own order.
bool NamesStayInOrder(FcPattern* font, const char* langObject, std::string_view lang)
{
    if (Count(font, langObject) <= 1)
        return true;
    FcChar8* first = nullptr;
    if (FcPatternGetString(font, langObject, 0, &first) != FcResultMatch)
        return false;
    const std::string_view name(reinterpret_cast<const char*>(first));
    return name.size() == lang.size()
        && std::equal(name.begin(), name.end(), lang.begin(), [](char a, char b) { return Lower(a) == Lower(b); });
}

std::string DefaultLang()
{
    std::string lang;
    FcStrSet* langs = FcGetDefaultLangs();
    if (FcStrList* list = langs ? FcStrListCreate(langs) : nullptr) {
        if (const FcChar8* first = FcStrListNext(list))
            lang = reinterpret_cast<const char*>(first);
        FcStrListDone(list);
    }
    if (langs)
        FcStrSetDestroy(langs);
    // "und" compares equal to nothing, not even itself.
    if (lang.size() >= 3 && (lang[0] | 0x20) == 'u' && (lang[1] | 0x20) == 'n' && (lang[2] | 0x20) == 'd')
        lang.clear();
    return lang;
}

struct FileAndIndex {
    std::string_view file;
    int index;
    bool operator==(const FileAndIndex& o) const { return index == o.index && file == o.file; }
};
struct FileAndIndexHash {
    std::size_t operator()(const FileAndIndex& k) const
    {
        return std::hash<std::string_view>()(k.file) ^ (static_cast<std::size_t>(k.index) * 0x9e3779b97f4a7c15ull);
    }
};

// Qt keeps its families in an array sorted by name and makes room for each new one by moving
// the names after it: given the fonts in that order, it only ever appends. The order is that of
// the first family's name with ASCII letters lowered, fonts of one family as they came. Only the
// fonts from `from` on are ordered: a set's fonts stay after those of the set before.
void InFamilyOrder(FcFontSet* set, int from)
{
    std::vector<std::pair<std::string, FcPattern*>> keyed;
    keyed.reserve(static_cast<std::size_t>(set->nfont - from));
    for (int i = from; i < set->nfont; ++i) {
        FcChar8* family = nullptr;
        std::string key;
        if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch)
            for (const FcChar8* c = family; *c; ++c)
                key += Lower(static_cast<char>(*c));
        keyed.emplace_back(std::move(key), set->fonts[i]);
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (int i = from; i < set->nfont; ++i)
        set->fonts[i] = keyed[static_cast<std::size_t>(i - from)].second;
}

std::vector<FcValue> Values(FcPattern* font, const char* object)
{
    std::vector<FcValue> values;
    FcValue v;
    for (int n = 0; FcPatternGet(font, object, n, &v) == FcResultMatch; ++n)
        values.push_back(v);
    return values;
}

bool Within(const std::vector<FcValue>& a, const std::vector<FcValue>& b)
{
    return std::all_of(a.begin(), a.end(), [&](const FcValue& x) {
        return std::any_of(b.begin(), b.end(), [&](const FcValue& y) { return FcValueEqual(x, y); });
    });
}

// How fontconfig's list takes a second font of a file and face already listed (a variable font's
// default instance beside the variable face, a face added again as the program's own): as a font
// of its own when the values of some element listed differ as sets; as the same font when every
// element holds equal values of one type in one order, where its hash of them agrees as well; and
// anything between is not known here.
enum class Twin : char { Other, Same, Unknown };

Twin TwinOf(FcPattern* earlier, FcPattern* font, const FcObjectSet* os)
{
    bool same = true;
    for (int o = 0; o < os->nobject; ++o) {
        const std::vector<FcValue> a = Values(earlier, os->objects[o]), b = Values(font, os->objects[o]);
        if (!Within(a, b) || !Within(b, a))
            return Twin::Other;
        same = same && a.size() == b.size()
            && std::equal(a.begin(), a.end(), b.begin(),
                [](const FcValue& x, const FcValue& y) { return x.type == y.type && FcValueEqual(x, y); });
    }
    return same ? Twin::Same : Twin::Unknown;
}

// Qt's list as it is made: the fonts listed so far, and the fonts listed of each face.
struct Listing {
    FcFontSet* listed = FcFontSetCreate();
    std::unordered_map<FileAndIndex, std::vector<FcPattern*>, FileAndIndexHash> seen;
    Listing() = default;
    Listing(Listing&& o) noexcept
        : listed(std::exchange(o.listed, nullptr))
        , seen(std::move(o.seen))
    {
    }
    Listing& operator=(Listing&& o) noexcept
    {
        std::swap(listed, o.listed);
        seen.swap(o.seen);
        return *this;
    }
    ~Listing()
    {
        if (listed)
            FcFontSetDestroy(listed);
    }
    FcFontSet* Release() { return std::exchange(listed, nullptr); }
};

// Lists one set of the configuration's fonts after those listed; false when fontconfig must
// list every font itself.
bool ListSet(Listing& l, FcConfig* config, FcSetName name, FcPattern* p, FcObjectSet* os)
{
    const std::string lang = DefaultLang();
    FcFontSet* set = FcConfigGetFonts(config, name);
    if (!set)
        return true;
    if (!l.listed || lang.empty())
        return false;
    // The fonts fontconfig must list itself.
    const std::unique_ptr<FcFontSet, void (*)(FcFontSet*)> oddFonts(FcFontSetCreate(), FcFontSetDestroy);
    FcFontSet* odd = oddFonts.get();
    if (!odd)
        return false;
    const int from = l.listed->nfont;
    bool quick = true;
    l.seen.reserve(l.seen.size() + static_cast<std::size_t>(set->nfont));
    for (int i = 0; i < set->nfont && quick; ++i) {
        FcPattern* font = set->fonts[i];
        FcChar8* file = nullptr;
        int index = 0;
        FcValue v;
        if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) {
            // Fonts without a file are listed as one when alike: only within their own set here.
            quick = name == FcSetSystem;
            AddReferenced(odd, font);
            continue;
        }
        FcPatternGetInteger(font, FC_INDEX, 0, &index);
        std::vector<FcPattern*>& twins = l.seen[{ reinterpret_cast<const char*>(file), index }];
        Twin twin = Twin::Other;
        for (std::size_t t = 0; t < twins.size() && twin == Twin::Other; ++t)
            twin = TwinOf(twins[t], font, os);
        if (twin == Twin::Unknown) {
            quick = false;
            continue;
        }
        if (twin == Twin::Same)
            continue; // listed as the first of the two
        twins.push_back(font);
        const bool asIs = FcPatternGet(font, FC_ANTIALIAS, 0, &v) == FcResultNoMatch
            && NamesStayInOrder(font, FC_FAMILYLANG, lang) && NamesStayInOrder(font, FC_STYLELANG, lang);
        AddReferenced(asIs ? l.listed : odd, font);
    }
    if (quick && odd->nfont > 0) {
        FcFontSet* rest = FcFontSetList(config, &odd, 1, p, os);
        quick = rest != nullptr;
        for (int i = 0; rest && i < rest->nfont; ++i)
            AddReferenced(l.listed, rest->fonts[i]);
        if (rest)
            FcFontSetDestroy(rest);
    }
    InFamilyOrder(l.listed, from);
    return quick;
}

} // namespace

// Qt's list of the system fonts, made ahead by the catalogue's snapshot, which takes it only if
// those fonts are still the configuration's. The program's own fonts, which only the main thread
// adds, are listed when Qt asks.
std::shared_ptr<void> detail::ListSystemFonts(FcConfig* config)
{
    auto listing = std::make_shared<Listing>();
    const std::unique_ptr<FcPattern, void (*)(FcPattern*)> all(FcPatternCreate(), FcPatternDestroy);
    const std::unique_ptr<FcObjectSet, void (*)(FcObjectSet*)> os(FcObjectSetCreate(), FcObjectSetDestroy);
    bool ready = all && os;
    for (const char* name : QtListed)
        ready = ready && FcObjectSetAdd(os.get(), name);
    if (!ready || !ListSet(*listing, config, FcSetSystem, all.get(), os.get()))
        return nullptr;
    return listing;
}

FcFontSet* QuickList(FcConfig* config, FcPattern* p, FcObjectSet* os)
{
    // Every font, with Qt's elements: anything else is fontconfig's to list.
    if (!p || FcPatternObjectCount(p) != 0 || !AsksWhatQtAsks(os) || !Enabled())
        return nullptr;
    if (!config && !FcInitBringUptoDate())
        return nullptr;
    const std::unique_ptr<FcConfig, void (*)(FcConfig*)> held(FcConfigReference(config), FcConfigDestroy);
    if (!held)
        return nullptr;
    Listing listing;
    const std::shared_ptr<Listing> ahead = std::static_pointer_cast<Listing>(detail::TakeSystemList(held.get()));
    if (ahead)
        listing = std::move(*ahead);
    const bool quick = (ahead || ListSet(listing, held.get(), FcSetSystem, p, os))
        && ListSet(listing, held.get(), FcSetApplication, p, os);
    return quick ? listing.Release() : nullptr;
}

} // namespace fontlookup
