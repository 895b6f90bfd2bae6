#include "FontLookups.h"

#include "CatalogueParts.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// fontconfig ranks fonts by a score per element in a fixed order of priority: the file, the font
// wrapper, the format, variable, scalable, colour, the foundry and the character set come before
// the family the caller names first. A font of that family that scores perfectly on every one of
// those elements the pattern holds therefore beats every font of another family, and the fonts of
// the family alone decide the match. Anything else goes to fontconfig's full search.
namespace fontlookup {

namespace {

// fontconfig compares family names ignoring spaces and case.
std::string Key(const FcChar8* name)
{
    std::string key;
    for (const FcChar8* c = name; *c; ++c) {
        if (*c == ' ')
            continue;
        key += (*c >= 'A' && *c <= 'Z') ? static_cast<char>(*c - 'A' + 'a') : static_cast<char>(*c);
    }
    return key;
}

bool IsAscii(const FcChar8* s)
{
    for (; *s; ++s)
        if (*s >= 0x80)
            return false;
    return true;
}

// The few letters whose case folding is a plain ASCII letter (KELVIN SIGN, LONG S, DOTTED CAPITAL
// I): a family spelt with them may equal an ASCII name in fontconfig's eyes, so it is always asked.
bool MayFoldToAscii(const FcChar8* s)
{
    const char* text = reinterpret_cast<const char*>(s);
    return std::strstr(text, "\xE2\x84\xAA") || std::strstr(text, "\xC5\xBF") || std::strstr(text, "\xC4\xB0");
}

// Where each family and each file is in the system font set of one configuration, which stays
// referenced while it is indexed so that its fonts cannot go away underneath.
struct Index {
    FcConfig* config = nullptr;
    FcFontSet* system = nullptr;
    int count = -1;
    std::uint64_t rebuilds = 0; // of the system fonts, when indexed
    std::unordered_map<std::string, std::vector<int>> families;
    std::unordered_map<std::string, std::vector<int>> files;
    std::vector<int> oddFamilies;
    std::vector<int> unnamed; // fonts without a family
    std::vector<int> nonAscii; // fonts with a family name beyond ASCII
    // Which fonts cover nothing beyond the coverage of a sort's first fonts, for the last few
    // coverages: a program's sorts share a few lists of families (serif, sans, monospace).
    struct Covered {
        FcCharSet* cover;
        std::vector<bool> fonts;
    };
    std::vector<Covered> covered;
    // Whole sorts of every font for requests alike but for their first family, the last few.
    struct Tail {
        FcPattern* request; // the request with its first family in the stand-in's place
        bool spoken; // whether a stand-in font of the first family spoke the language
        std::vector<FcPattern*> application; // the application fonts sorted with
        FcPattern* speaker; // the stand-in font that speaks the language, or nullptr
        FcFontSet* sorted;
    };
    std::vector<Tail> tails;
};

void DropTails(Index& index)
{
    for (Index::Tail& t : index.tails) {
        FcPatternDestroy(t.request);
        FcFontSetDestroy(t.sorted);
    }
    index.tails.clear();
}

// Never destroyed: the page renderer's threads may still look fonts up while the process ends.
std::mutex& g_mutex = *new std::mutex;
Index& g_index = *new Index;
// A rebuilt set may come at the address of one freed before it, with as many fonts.
std::atomic<std::uint64_t> g_rebuilds { 0 };

Index& IndexOf(FcConfig* config)
{
    FcFontSet* system = FcConfigGetFonts(config, FcSetSystem);
    const int count = system ? system->nfont : 0;
    const std::uint64_t rebuilds = g_rebuilds.load();
    if (g_index.config == config && g_index.system == system && g_index.count == count && g_index.rebuilds == rebuilds)
        return g_index;
    if (g_index.config)
        FcConfigDestroy(g_index.config);
    for (Index::Covered& c : g_index.covered)
        FcCharSetDestroy(c.cover);
    DropTails(g_index);
    g_index = Index {};
    g_index.config = FcConfigReference(config);
    g_index.system = system;
    g_index.count = count;
    g_index.rebuilds = rebuilds;
    for (int i = 0; i < count; ++i) {
        FcPattern* font = system->fonts[i];
        FcChar8* s = nullptr;
        if (FcPatternGetString(font, FC_FAMILY, 0, &s) != FcResultMatch)
            g_index.unnamed.push_back(i);
        bool ascii = true;
        for (int n = 0; FcPatternGetString(font, FC_FAMILY, n, &s) == FcResultMatch; ++n) {
            ascii = ascii && IsAscii(s);
            if (MayFoldToAscii(s)) {
                g_index.oddFamilies.push_back(i);
                continue;
            }
            std::vector<int>& at = g_index.families[Key(s)];
            if (at.empty() || at.back() != i)
                at.push_back(i);
        }
        if (!ascii)
            g_index.nonAscii.push_back(i);
        if (FcPatternGetString(font, FC_FILE, 0, &s) == FcResultMatch)
            g_index.files[reinterpret_cast<const char*>(s)].push_back(i);
    }
    std::sort(g_index.oddFamilies.begin(), g_index.oddFamilies.end());
    g_index.oddFamilies.erase(
        std::unique(g_index.oddFamilies.begin(), g_index.oddFamilies.end()), g_index.oddFamilies.end());
    return g_index;
}

// Scores nothing on the flags ranked above the family that the pattern holds.
bool PerfectFlags(FcPattern* p, FcPattern* font, const std::vector<const char*>& flags)
{
    for (const char* name : flags) {
        FcBool wanted = FcFalse;
        FcPatternGetBool(p, name, 0, &wanted);
        FcValue v;
        if (FcPatternGet(font, name, 0, &v) == FcResultNoMatch)
            continue; // an element the font lacks is not scored
        bool anyPerfect = false;
        for (int n = 0; FcPatternGet(font, name, n, &v) == FcResultMatch; ++n)
            anyPerfect = anyPerfect || (v.type == FcTypeBool && (v.u.b ^ wanted) != 1);
        if (!anyPerfect)
            return false;
    }
    return true;
}

// The flags ranked above the family that the pattern holds; false when one is not a flag.
bool FlagsOf(FcPattern* p, std::vector<const char*>* flags)
{
    FcValue v;
    for (const char* name : { FC_VARIABLE, FC_SCALABLE, FC_COLOR }) {
        if (FcPatternGet(p, name, 0, &v) == FcResultMatch) {
            if (v.type != FcTypeBool)
                return false;
            flags->push_back(name);
        }
    }
    return true;
}

// What decides the match for a pattern: its file, or else its first family, and the other
// elements ranked above the family that it holds.
struct Decider {
    const FcChar8* file = nullptr;
    std::string family;
    std::vector<const char*> flags;
};

bool DeciderOf(FcPattern* p, Decider* d)
{
    FcValue v;
    if (FcPatternGet(p, FC_FILE, 0, &v) == FcResultMatch) {
        if (v.type != FcTypeString)
            return false;
        d->file = v.u.s;
        return true;
    }
    for (const char* name : { "fontwrapper", FC_FONTFORMAT, FC_FOUNDRY, FC_CHARSET })
        if (FcPatternGet(p, name, 0, &v) == FcResultMatch)
            return false;
    FcValueBinding binding = FcValueBindingWeak;
    if (FcPatternGetWithBinding(p, FC_FAMILY, 0, &v, &binding) != FcResultMatch || v.type != FcTypeString
        || binding != FcValueBindingStrong || !*v.u.s || !IsAscii(v.u.s))
        return false;
    d->family = Key(v.u.s);
    return FlagsOf(p, &d->flags);
}

// Scores nothing on every element ranked above the family, and nothing on the family.
bool Perfect(FcPattern* p, FcPattern* font, const Decider& d)
{
    FcChar8* s = nullptr;
    if (d.file)
        return FcPatternGetString(font, FC_FILE, 0, &s) == FcResultMatch
            && std::strcmp(reinterpret_cast<const char*>(s), reinterpret_cast<const char*>(d.file)) == 0;
    if (!PerfectFlags(p, font, d.flags))
        return false;
    for (int n = 0; FcPatternGetString(font, FC_FAMILY, n, &s) == FcResultMatch; ++n)
        if (Key(s) == d.family)
            return true;
    return false;
}

// The fonts that can decide the match, in the order fontconfig sees them (system, then the
// program's own), when one of them is perfect; otherwise nullptr.
FcFontSet* Candidates(FcConfig* config, FcPattern* p)
{
    Decider d;
    if (!p || !DeciderOf(p, &d))
        return nullptr;
    FcFontSet* set = FcFontSetCreate();
    if (!set)
        return nullptr;
    bool perfect = false;
    {
        const std::lock_guard<std::mutex> lock(g_mutex);
        const Index& index = IndexOf(config);
        std::vector<int> at;
        if (d.file) {
            const auto found = index.files.find(reinterpret_cast<const char*>(d.file));
            if (found != index.files.end())
                at = found->second;
        } else {
            const auto found = index.families.find(d.family);
            if (found != index.families.end())
                at = found->second;
            std::vector<int> merged;
            std::merge(
                at.begin(), at.end(), index.oddFamilies.begin(), index.oddFamilies.end(), std::back_inserter(merged));
            at.swap(merged);
        }
        for (int i : at) {
            FcPattern* font = index.system->fonts[i];
            perfect = perfect || Perfect(p, font, d);
            AddReferenced(set, font);
        }
    }
    if (FcFontSet* own = FcConfigGetFonts(config, FcSetApplication)) {
        for (int i = 0; i < own->nfont; ++i) {
            perfect = perfect || Perfect(p, own->fonts[i], d);
            AddReferenced(set, own->fonts[i]);
        }
    }
    if (!perfect) {
        FcFontSetDestroy(set);
        return nullptr;
    }
    return set;
}

// A trimmed sort keeps a font only when it adds characters to those of every font before it.
// The fonts that score perfectly on the elements ranked above the family and match one of the
// pattern's families (strongly or weakly) come before every font that matches none of them, once
// one of them speaks the pattern's language exactly: the language element, between the strong and
// the weak families, then favours none of the others (fontconfig keeps its score for the first
// font of each language only, and that is one of these or a font before them). So a font that
// matches no family and adds nothing to what those fonts cover is left out of the full sort, and
// leaving it out of the list sorted changes nothing else: no other score, no other coverage.
struct SortDecider {
    std::vector<std::string> families;
    std::vector<const char*> flags;
    const FcChar8* lang = nullptr;
};

bool SortDeciderOf(FcPattern* p, SortDecider* d)
{
    if (!p)
        return false;
    FcValue v;
    for (const char* name :
        { FC_FILE, "fontwrapper", FC_FONTFORMAT, "namedinstance", FC_FOUNDRY, FC_CHARSET, FC_POSTSCRIPT_NAME })
        if (FcPatternGet(p, name, 0, &v) == FcResultMatch)
            return false;
    // A name beyond ASCII can only be that of a font whose own name is: those fonts are kept.
    for (int n = 0; FcPatternGet(p, FC_FAMILY, n, &v) == FcResultMatch; ++n) {
        if (v.type != FcTypeString || MayFoldToAscii(v.u.s))
            return false;
        if (IsAscii(v.u.s))
            d->families.push_back(Key(v.u.s));
    }
    if (d->families.empty())
        return false;
    std::sort(d->families.begin(), d->families.end());
    d->families.erase(std::unique(d->families.begin(), d->families.end()), d->families.end());
    if (!FlagsOf(p, &d->flags))
        return false;
    if (FcPatternGet(p, FC_LANG, 0, &v) == FcResultMatch) {
        FcValue second;
        if (v.type != FcTypeString || FcPatternGet(p, FC_LANG, 1, &second) == FcResultMatch)
            return false;
        d->lang = v.u.s;
    }
    return true;
}

bool SpeaksExactly(FcPattern* font, const FcChar8* lang)
{
    FcLangSet* langs = nullptr;
    return !lang
        || (FcPatternGetLangSet(font, FC_LANG, 0, &langs) == FcResultMatch && langs
            && FcLangSetHasLang(langs, lang) == FcLangEqual);
}

// Whether the coverage holds every character of the font (a font without a charset is never sorted).
bool Covers(FcCharSet* cover, FcPattern* font)
{
    FcCharSet* cs = nullptr;
    return FcPatternGetCharSet(font, FC_CHARSET, 0, &cs) == FcResultMatch && FcCharSetIsSubset(cs, cover);
}

// What a font is to the sort: one of the fonts that come first, one to keep whatever it covers,
// or one that may be left out.
enum class Part : char { Open, First, Kept };

Part PartOf(FcPattern* p, FcPattern* font, const SortDecider& d)
{
    FcChar8* s = nullptr;
    bool named = false, matches = false;
    for (int n = 0; FcPatternGetString(font, FC_FAMILY, n, &s) == FcResultMatch; ++n) {
        named = true;
        if (!IsAscii(s))
            return Part::Kept;
        matches = matches || std::binary_search(d.families.begin(), d.families.end(), Key(s));
    }
    if (!named)
        return Part::Kept; // a font without a family is not scored on it
    if (!matches)
        return Part::Open;
    return PerfectFlags(p, font, d.flags) ? Part::First : Part::Kept;
}

// Which fonts of the system set cover nothing beyond `cover`, remembered for the last few coverages.
const std::vector<bool>& CoveredBy(Index& index, FcCharSet* cover)
{
    std::vector<Index::Covered>& known = index.covered;
    const auto hit = std::find_if(
        known.begin(), known.end(), [&](const Index::Covered& c) { return FcCharSetEqual(c.cover, cover); });
    if (hit != known.end())
        return hit->fonts;
    constexpr std::size_t KeptCoverages = 4;
    if (known.size() == KeptCoverages) {
        FcCharSetDestroy(known.front().cover);
        known.erase(known.begin());
    }
    std::vector<bool> fonts(static_cast<std::size_t>(index.count));
    for (int i = 0; i < index.count; ++i)
        fonts[static_cast<std::size_t>(i)] = Covers(cover, index.system->fonts[i]);
    known.push_back({ FcCharSetCopy(cover), std::move(fonts) });
    return known.back().fonts;
}

} // namespace

FcPattern* QuickMatch(FcConfig* config, FcPattern* p, FcResult* result)
{
    FcConfig* current = Enabled() && result ? (config ? config : FcConfigGetCurrent()) : nullptr;
    if (!current)
        return nullptr;
    FcFontSet* set = Candidates(current, p);
    if (!set)
        return nullptr;
    FcPattern* match = FcFontSetMatch(current, &set, 1, p, result);
    FcFontSetDestroy(set);
    return match;
}

void detail::IndexFonts(FcConfig* config)
{
    const std::lock_guard<std::mutex> lock(g_mutex);
    IndexOf(config);
}

namespace {

FcFontSet* TrimmedSort(FcConfig* current, FcPattern* p, FcCharSet** csp, FcResult* result)
{
    SortDecider d;
    if (!SortDeciderOf(p, &d))
        return nullptr;
    FcFontSet* own = FcConfigGetFonts(current, FcSetApplication);
    const int owned = own ? own->nfont : 0;
    FcFontSet* set = FcFontSetCreate();
    if (!set)
        return nullptr;
    bool spoken = false;
    {
        const std::lock_guard<std::mutex> lock(g_mutex);
        Index& index = IndexOf(current);
        // Only the fonts of the pattern's families can come first; each is looked at once. Fonts
        // with names beyond ASCII (the fold letters among them) or without a family are kept.
        std::vector<Part> system(static_cast<std::size_t>(index.count), Part::Open);
        for (const std::string& family : d.families) {
            const auto found = index.families.find(family);
            if (found == index.families.end())
                continue;
            for (int i : found->second)
                system[static_cast<std::size_t>(i)] = PartOf(p, index.system->fonts[i], d);
        }
        for (const std::vector<int>* kept : { &index.unnamed, &index.nonAscii })
            for (int i : *kept)
                system[static_cast<std::size_t>(i)] = Part::Kept;
        std::vector<Part> mine(static_cast<std::size_t>(owned));
        for (int i = 0; i < owned; ++i)
            mine[static_cast<std::size_t>(i)] = PartOf(p, own->fonts[i], d);

        // What the first fonts cover, and whether one of them speaks the language.
        FcCharSet* first = FcCharSetCreate();
        if (!first) {
            FcFontSetDestroy(set);
            return nullptr;
        }
        auto cover = [&](FcPattern* font) {
            FcCharSet* cs = nullptr;
            spoken = spoken || SpeaksExactly(font, d.lang);
            if (FcPatternGetCharSet(font, FC_CHARSET, 0, &cs) == FcResultMatch)
                FcCharSetMerge(first, cs, nullptr);
        };
        for (int i = 0; i < index.count; ++i)
            if (system[static_cast<std::size_t>(i)] == Part::First)
                cover(index.system->fonts[i]);
        for (int i = 0; i < owned; ++i)
            if (mine[static_cast<std::size_t>(i)] == Part::First)
                cover(own->fonts[i]);
        if (spoken) {
            const std::vector<bool>& covered = CoveredBy(index, first);
            for (int i = 0; i < index.count; ++i)
                if (system[static_cast<std::size_t>(i)] != Part::Open || !covered[static_cast<std::size_t>(i)])
                    AddReferenced(set, index.system->fonts[i]);
            for (int i = 0; i < owned; ++i)
                if (mine[static_cast<std::size_t>(i)] != Part::Open || !Covers(first, own->fonts[i]))
                    AddReferenced(set, own->fonts[i]);
        }
        FcCharSetDestroy(first);
    }
    if (!spoken) {
        FcFontSetDestroy(set);
        return nullptr;
    }
    FcFontSet* sorted = FcFontSetSort(current, &set, 1, p, FcTrue, csp, result);
    FcFontSetDestroy(set);
    return sorted;
}

// A whole sort holds every font. As for a match, the fonts of the first family (strongly bound)
// that score perfectly on every element ranked above the family come before all others, in the
// order of their own scores. Every other font scores the same for any first family that it does
// not match, and so is sorted alike for requests alike but for that family: the rest of the list
// is kept from a sort of every font for the request with a stand-in family that no font has,
// with the first family's fonts left out of it. One step of fontconfig's sort looks further: of
// the fonts that speak a language asked for, only the first keeps its score for it. With one
// language, the first family's fonts either speak it, and then none of the others keeps it,
// which the kept sort repeats with a stand-in font of the stand-in family that speaks it; or
// none of them does, and the others are sorted as if they were not there. Anything else (more
// languages, a first family's font that is not perfect, a wanted coverage) is fontconfig's.
constexpr const char* StandIn = "\x01";

std::string Unspaced(const FcChar8* s)
{
    std::string out;
    for (; *s; ++s)
        if (*s != ' ')
            out += static_cast<char>(*s);
    return out;
}

// fontconfig's comparison of family names: case folded, spaces ignored.
bool SameFamily(const std::string& unspaced, const FcChar8* name)
{
    return FcStrCmpIgnoreCase(reinterpret_cast<const FcChar8*>(unspaced.c_str()),
               reinterpret_cast<const FcChar8*>(Unspaced(name).c_str()))
        == 0;
}

bool HasFamily(FcPattern* font, const std::string& unspaced)
{
    FcChar8* s = nullptr;
    for (int n = 0; FcPatternGetString(font, FC_FAMILY, n, &s) == FcResultMatch; ++n)
        if (SameFamily(unspaced, s))
            return true;
    return false;
}

// The request with its first family replaced by the stand-in, other families bound as they were.
FcPattern* WithStandIn(FcPattern* p)
{
    FcPattern* q = FcPatternDuplicate(p);
    if (!q)
        return nullptr;
    FcPatternDel(q, FC_FAMILY);
    FcValue v;
    FcValueBinding binding = FcValueBindingStrong;
    bool ok = true;
    for (int n = 0; ok && FcPatternGetWithBinding(p, FC_FAMILY, n, &v, &binding) == FcResultMatch; ++n) {
        if (n == 0)
            v = FcValue { FcTypeString, { .s = reinterpret_cast<const FcChar8*>(StandIn) } };
        ok = binding == FcValueBindingWeak ? FcPatternAddWeak(q, FC_FAMILY, v, FcTrue)
                                           : FcPatternAdd(q, FC_FAMILY, v, FcTrue);
    }
    if (!ok) {
        FcPatternDestroy(q);
        return nullptr;
    }
    return q;
}

// A font of the stand-in family, perfect on the flags asked for, that speaks the language.
FcPattern* StandInFont(FcPattern* p, const std::vector<const char*>& flags, const FcChar8* lang)
{
    FcPattern* font = FcPatternCreate();
    FcLangSet* langs = FcLangSetCreate();
    bool ok = font && langs && FcLangSetAdd(langs, lang)
        && FcPatternAddString(font, FC_FAMILY, reinterpret_cast<const FcChar8*>(StandIn))
        && FcPatternAddLangSet(font, FC_LANG, langs);
    for (const char* name : flags) {
        FcBool wanted = FcFalse;
        FcPatternGetBool(p, name, 0, &wanted);
        ok = ok && FcPatternAddBool(font, name, wanted);
    }
    if (langs)
        FcLangSetDestroy(langs);
    if (!ok && font) {
        FcPatternDestroy(font);
        font = nullptr;
    }
    return font;
}

// The kept sort of every font for the request with the stand-in family.
const Index::Tail* TailOf(Index& index, FcConfig* config, FcPattern* standIn, bool spoken, FcPattern* p,
    const std::vector<const char*>& flags, const FcChar8* lang)
{
    FcFontSet* own = FcConfigGetFonts(config, FcSetApplication);
    const std::vector<FcPattern*> application
        = own ? std::vector<FcPattern*>(own->fonts, own->fonts + own->nfont) : std::vector<FcPattern*>();
    for (const Index::Tail& t : index.tails)
        if (t.spoken == spoken && t.application == application && FcPatternEqual(t.request, standIn))
            return &t;
    FcFontSet* speaker = FcFontSetCreate();
    if (!speaker)
        return nullptr;
    FcPattern* font = spoken ? StandInFont(p, flags, lang) : nullptr;
    if (spoken && (!font || !FcFontSetAdd(speaker, font))) {
        if (font)
            FcPatternDestroy(font);
        FcFontSetDestroy(speaker);
        return nullptr;
    }
    FcFontSet* sets[] = { speaker, index.system, own };
    const int nsets = own ? 3 : 2;
    FcResult r = FcResultNoMatch;
    FcFontSet* sorted = FcFontSetSort(config, sets, nsets, standIn, FcFalse, nullptr, &r);
    FcFontSetDestroy(speaker); // the sorted set holds its own reference
    if (!sorted)
        return nullptr;
    constexpr std::size_t KeptTails = 4;
    if (index.tails.size() == KeptTails) {
        FcPatternDestroy(index.tails.front().request);
        FcFontSetDestroy(index.tails.front().sorted);
        index.tails.erase(index.tails.begin());
    }
    FcPattern* request = FcPatternDuplicate(standIn);
    if (!request) {
        FcFontSetDestroy(sorted);
        return nullptr;
    }
    index.tails.push_back({ request, spoken, application, font, sorted });
    return &index.tails.back();
}

FcFontSet* WholeSort(FcConfig* current, FcPattern* p, FcCharSet** csp, FcResult* result)
{
    Decider d;
    if (csp || !p || !DeciderOf(p, &d) || d.file)
        return nullptr;
    FcValue v;
    for (const char* name : { "namedinstance", FC_POSTSCRIPT_NAME })
        if (FcPatternGet(p, name, 0, &v) == FcResultMatch)
            return nullptr;
    const FcChar8* lang = nullptr;
    if (FcPatternGet(p, FC_LANG, 0, &v) == FcResultMatch) {
        FcValue second;
        if (v.type != FcTypeString || FcPatternGet(p, FC_LANG, 1, &second) == FcResultMatch)
            return nullptr;
        lang = v.u.s;
    }
    FcChar8* first = nullptr;
    FcPatternGetString(p, FC_FAMILY, 0, &first);
    const std::string family = Unspaced(first);
    const std::unique_ptr<FcPattern, void (*)(FcPattern*)> standIn(WithStandIn(p), FcPatternDestroy);
    const std::unique_ptr<FcFontSet, void (*)(FcFontSet*)> heads(FcFontSetCreate(), FcFontSetDestroy);
    if (!standIn || !heads)
        return nullptr;
    FcFontSet* own = FcConfigGetFonts(current, FcSetApplication);
    FcFontSet* whole = FcFontSetCreate();
    if (!whole)
        return nullptr;
    bool known = true;
    {
        const std::lock_guard<std::mutex> lock(g_mutex);
        Index& index = IndexOf(current);
        known = index.families.find(Key(reinterpret_cast<const FcChar8*>(StandIn))) == index.families.end();
        // The first family's fonts, system then the program's own, as fontconfig sees them.
        auto take = [&](FcPattern* font) {
            if (HasFamily(font, StandIn)) {
                known = false;
                return;
            }
            if (!HasFamily(font, family))
                return;
            known = known && PerfectFlags(p, font, d.flags);
            AddReferenced(heads.get(), font);
        };
        std::vector<int> at;
        if (const auto found = index.families.find(d.family); found != index.families.end())
            at = found->second;
        std::vector<int> merged;
        std::merge(
            at.begin(), at.end(), index.oddFamilies.begin(), index.oddFamilies.end(), std::back_inserter(merged));
        merged.erase(std::unique(merged.begin(), merged.end()), merged.end());
        for (int i : merged)
            take(index.system->fonts[i]);
        for (int i : index.oddFamilies)
            known = known && !HasFamily(index.system->fonts[i], StandIn);
        for (int i = 0; own && i < own->nfont; ++i)
            take(own->fonts[i]);
        bool spoken = false;
        for (int i = 0; lang && i < heads->nfont; ++i) {
            FcLangSet* langs = nullptr;
            spoken = spoken
                || (FcPatternGetLangSet(heads->fonts[i], FC_LANG, 0, &langs) == FcResultMatch && langs
                    && FcLangSetHasLang(langs, lang) != FcLangDifferentLang);
        }
        const Index::Tail* tail = known ? TailOf(index, current, standIn.get(), spoken, p, d.flags, lang) : nullptr;
        if (tail) {
            FcFontSet* headSet = heads.get();
            FcResult r = FcResultNoMatch;
            FcFontSet* head = heads->nfont ? FcFontSetSort(current, &headSet, 1, p, FcFalse, nullptr, &r) : nullptr;
            const std::unordered_set<FcPattern*> firsts(heads->fonts, heads->fonts + heads->nfont);
            for (int i = 0; head && i < head->nfont; ++i)
                AddReferenced(whole, head->fonts[i]);
            int expected = head ? head->nfont : 0;
            for (int i = 0; i < tail->sorted->nfont; ++i) {
                FcPattern* font = tail->sorted->fonts[i];
                if (font == tail->speaker || firsts.count(font))
                    continue;
                AddReferenced(whole, font);
                ++expected;
            }
            known = (head || heads->nfont == 0) && whole->nfont == expected && whole->nfont > 0;
            if (head)
                FcFontSetDestroy(head);
        } else {
            known = false;
        }
    }
    if (!known) {
        FcFontSetDestroy(whole);
        return nullptr;
    }
    *result = FcResultMatch;
    return whole;
}

} // namespace

FcFontSet* QuickSort(FcConfig* config, FcPattern* p, FcBool trim, FcCharSet** csp, FcResult* result)
{
    FcConfig* current = Enabled() && result ? (config ? config : FcConfigGetCurrent()) : nullptr;
    if (!current)
        return nullptr;
    return trim ? TrimmedSort(current, p, csp, result) : WholeSort(current, p, csp, result);
}

void SystemFontsRebuilt() noexcept
{
    ++g_rebuilds;
}

} // namespace fontlookup
