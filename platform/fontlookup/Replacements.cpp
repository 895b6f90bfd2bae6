// The program's own fontconfig lookups, which every fontconfig caller in its process binds to
// (see FontLookups.h). Linked into the executable, which exports these four by name
// (Replacements.exports): definitions in the executable come first in the process's symbol
// lookup, whatever order its libraries load in.
#include "FontLookups.h"

namespace {

// fontconfig's callers are C and know nothing of exceptions: a quick lookup that cannot get
// its memory steps aside for fontconfig's own.
template <class F> auto Quick(F f) noexcept -> decltype(f())
{
    if (!fontlookup::Enabled())
        return nullptr;
    try {
        return f();
    } catch (...) {
        return nullptr;
    }
}

} // namespace

extern "C" FcPattern* FcFontMatch(FcConfig* config, FcPattern* p, FcResult* result)
{
    const fontlookup::AppFontsRead reading;
    if (FcPattern* match = Quick([&] { return fontlookup::QuickMatch(config, p, result); }))
        return match;
    return fontlookup::RealFontMatch(config, p, result);
}

extern "C" FcFontSet* FcFontSort(FcConfig* config, FcPattern* p, FcBool trim, FcCharSet** csp, FcResult* result)
{
    const fontlookup::AppFontsRead reading;
    if (FcFontSet* sorted = Quick([&] { return fontlookup::QuickSort(config, p, trim, csp, result); }))
        return sorted;
    return fontlookup::RealFontSort(config, p, trim, csp, result);
}

extern "C" FcFontSet* FcFontList(FcConfig* config, FcPattern* p, FcObjectSet* os)
{
    const fontlookup::AppFontsRead reading;
    if (FcFontSet* listed = Quick([&] { return fontlookup::QuickList(config, p, os); }))
        return listed;
    return fontlookup::RealFontList(config, p, os);
}

// Not a lookup: it changes no answer, only how long the fonts live, so it never steps aside.
extern "C" void FcConfigAppFontClear(FcConfig* config)
{
    const fontlookup::AppFontsChange changing;
    fontlookup::KeepApplicationFonts(config);
    fontlookup::RealAppFontClear(config);
}
