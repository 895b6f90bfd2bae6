// The program's own process answers fontconfig lookups for itself (Qt) and for the page renderer
// (WebEngine's font service), so they are replaced here with ones that do not grow with the number
// of installed fonts where the answer can be known from a few of them.
#include "FontLookup.h"

#include <dlfcn.h>

#include <cstring>

namespace {

bool FromPageRenderer(void* caller)
{
    Dl_info info;
    return dladdr(caller, &info) && info.dli_fname && std::strstr(info.dli_fname, "libQt6WebEngineCore");
}

// fontconfig's callers are C and know nothing of exceptions: a quick lookup that cannot get
// its memory steps aside for fontconfig's own.
template <class F> auto Quick(F f) noexcept -> decltype(f())
{
    try {
        return f();
    } catch (...) {
        return nullptr;
    }
}

} // namespace

extern "C" FcPattern* FcFontMatch(FcConfig* config, FcPattern* p, FcResult* result)
{
    if (FcPattern* match = Quick([&] { return fontlookup::QuickMatch(config, p, result); }))
        return match;
    return fontlookup::RealFontMatch(config, p, result);
}

// Qt's fallback lists come from fontconfig's sorted list of every installed font, which Qt then
// checks family by family against its own list of every family: a cost that grows with the square
// of the families. Only fonts that add characters not covered by the fonts before them can ever be
// used as fallbacks, so the trimmed list is asked for. The page renderer's font service takes the
// first readable font of the sorted list and nothing after it.
extern "C" FcFontSet* FcFontSort(FcConfig* config, FcPattern* p, FcBool, FcCharSet** csp, FcResult* result)
{
    if (FromPageRenderer(__builtin_return_address(0)))
        if (FcFontSet* head = Quick([&] { return fontlookup::QuickSortHead(config, p, FcTrue, csp, result); }))
            return head;
    if (FcFontSet* sorted = Quick([&] { return fontlookup::QuickSort(config, p, FcTrue, csp, result); }))
        return sorted;
    return fontlookup::RealFontSort(config, p, FcTrue, csp, result);
}

extern "C" FcFontSet* FcFontList(FcConfig* config, FcPattern* p, FcObjectSet* os)
{
    if (FcFontSet* listed = Quick([&] { return fontlookup::QuickList(config, p, os); }))
        return listed;
    return fontlookup::RealFontList(config, p, os);
}
