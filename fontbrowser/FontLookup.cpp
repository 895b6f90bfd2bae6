#include "FontLookup.h"

#include <dlfcn.h>
#include <unistd.h>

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

template <class F> F Real(const char* name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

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
};

std::mutex g_mutex;
Index g_index;

const Index& IndexOf(FcConfig* config)
{
    FcFontSet* system = FcConfigGetFonts(config, FcSetSystem);
    const int count = system ? system->nfont : 0;
    if (g_index.config == config && g_index.system == system && g_index.count == count)
        return g_index;
    if (g_index.config)
        FcConfigDestroy(g_index.config);
    g_index = Index {};
    g_index.config = FcConfigReference(config);
    g_index.system = system;
    g_index.count = count;
    for (int i = 0; i < count; ++i) {
        FcPattern* font = system->fonts[i];
        FcChar8* s = nullptr;
        for (int n = 0; FcPatternGetString(font, FC_FAMILY, n, &s) == FcResultMatch; ++n) {
            if (MayFoldToAscii(s)) {
                g_index.oddFamilies.push_back(i);
                continue;
            }
            std::vector<int>& at = g_index.families[Key(s)];
            if (at.empty() || at.back() != i)
                at.push_back(i);
        }
        if (FcPatternGetString(font, FC_FILE, 0, &s) == FcResultMatch)
            g_index.files[reinterpret_cast<const char*>(s)].push_back(i);
    }
    std::sort(g_index.oddFamilies.begin(), g_index.oddFamilies.end());
    g_index.oddFamilies.erase(
        std::unique(g_index.oddFamilies.begin(), g_index.oddFamilies.end()), g_index.oddFamilies.end());
    return g_index;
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
    static const bool knownVersion = FcGetVersion() >= 21300 && FcGetVersion() < 21600;
    if (!knownVersion)
        return false;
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
    for (const char* name : { FC_VARIABLE, FC_SCALABLE, FC_COLOR }) {
        if (FcPatternGet(p, name, 0, &v) == FcResultMatch) {
            if (v.type != FcTypeBool)
                return false;
            d->flags.push_back(name);
        }
    }
    return true;
}

// Scores nothing on every element ranked above the family, and nothing on the family.
bool Perfect(FcPattern* p, FcPattern* font, const Decider& d)
{
    FcChar8* s = nullptr;
    if (d.file)
        return FcPatternGetString(font, FC_FILE, 0, &s) == FcResultMatch
            && std::strcmp(reinterpret_cast<const char*>(s), reinterpret_cast<const char*>(d.file)) == 0;
    for (const char* name : d.flags) {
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
    for (int n = 0; FcPatternGetString(font, FC_FAMILY, n, &s) == FcResultMatch; ++n)
        if (Key(s) == d.family)
            return true;
    return false;
}

void Add(FcFontSet* set, FcPattern* font)
{
    FcPatternReference(font);
    if (!FcFontSetAdd(set, font))
        FcPatternDestroy(font);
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
            Add(set, font);
        }
    }
    if (FcFontSet* own = FcConfigGetFonts(config, FcSetApplication)) {
        for (int i = 0; i < own->nfont; ++i) {
            perfect = perfect || Perfect(p, own->fonts[i], d);
            Add(set, own->fonts[i]);
        }
    }
    if (!perfect) {
        FcFontSetDestroy(set);
        return nullptr;
    }
    return set;
}

bool Readable(FcPattern* font)
{
    FcChar8* file = nullptr;
    return FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch
        && access(reinterpret_cast<const char*>(file), R_OK) == 0;
}

} // namespace

FcPattern* RealFontMatch(FcConfig* config, FcPattern* p, FcResult* result)
{
    using Match = FcPattern* (*)(FcConfig*, FcPattern*, FcResult*);
    static const Match match = Real<Match>("FcFontMatch");
    if (!match) {
        *result = FcResultNoMatch;
        return nullptr;
    }
    return match(config, p, result);
}

FcFontSet* RealFontSort(FcConfig* config, FcPattern* p, FcBool trim, FcCharSet** csp, FcResult* result)
{
    using Sort = FcFontSet* (*)(FcConfig*, FcPattern*, FcBool, FcCharSet**, FcResult*);
    static const Sort sort = Real<Sort>("FcFontSort");
    if (!sort) {
        if (result)
            *result = FcResultNoMatch;
        return nullptr;
    }
    return sort(config, p, trim, csp, result);
}

FcPattern* QuickMatch(FcConfig* config, FcPattern* p, FcResult* result)
{
    FcConfig* current = config ? config : FcConfigGetCurrent();
    if (!current || !result)
        return nullptr;
    FcFontSet* set = Candidates(current, p);
    if (!set)
        return nullptr;
    FcPattern* match = FcFontSetMatch(current, &set, 1, p, result);
    FcFontSetDestroy(set);
    return match;
}

FcFontSet* QuickSortHead(FcConfig* config, FcPattern* p, FcBool trim, FcCharSet** csp, FcResult* result)
{
    FcConfig* current = config ? config : FcConfigGetCurrent();
    if (!current || csp || !result)
        return nullptr;
    FcFontSet* set = Candidates(current, p);
    if (!set)
        return nullptr;
    FcFontSet* sorted = FcFontSetSort(current, &set, 1, p, trim, nullptr, result);
    FcFontSetDestroy(set);
    if (sorted && (sorted->nfont == 0 || !Readable(sorted->fonts[0]))) {
        FcFontSetDestroy(sorted);
        return nullptr;
    }
    return sorted;
}

} // namespace fontlookup
