#include "FontLookups.h"

#include "CatalogueParts.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>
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
};

std::mutex g_mutex;
Index g_index;

Index& IndexOf(FcConfig* config)
{
    FcFontSet* system = FcConfigGetFonts(config, FcSetSystem);
    const int count = system ? system->nfont : 0;
    if (g_index.config == config && g_index.system == system && g_index.count == count)
        return g_index;
    if (g_index.config)
        FcConfigDestroy(g_index.config);
    for (Index::Covered& c : g_index.covered)
        FcCharSetDestroy(c.cover);
    g_index = Index {};
    g_index.config = FcConfigReference(config);
    g_index.system = system;
    g_index.count = count;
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

} // namespace

// A whole sort holds every font in fontconfig's order of all their scores: that is fontconfig's
// own work, and its cost; only a trimmed one can leave fonts out unseen.
FcFontSet* QuickSort(FcConfig* config, FcPattern* p, FcBool trim, FcCharSet** csp, FcResult* result)
{
    FcConfig* current = Enabled() && trim && result ? (config ? config : FcConfigGetCurrent()) : nullptr;
    if (!current)
        return nullptr;
    return TrimmedSort(current, p, csp, result);
}

} // namespace fontlookup
