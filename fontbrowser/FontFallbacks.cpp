// Qt's fallback lists come from fontconfig's sorted list of every installed font, which Qt then
// checks family by family against its own list of every family: a cost that grows with the square
// of the families, seconds at ten thousand. Only fonts that add characters not covered by the
// fonts before them can ever be used as fallbacks, so the program's own process asks fontconfig
// for the trimmed list. The page renderer is another process and keeps its own.
#include <fontconfig/fontconfig.h>

#include <dlfcn.h>

extern "C" FcFontSet* FcFontSort(FcConfig* config, FcPattern* p, FcBool, FcCharSet** csp, FcResult* result)
{
    using Sort = FcFontSet* (*)(FcConfig*, FcPattern*, FcBool, FcCharSet**, FcResult*);
    static const Sort sort = reinterpret_cast<Sort>(dlsym(RTLD_NEXT, "FcFontSort"));
    if (!sort) {
        if (result)
            *result = FcResultNoMatch;
        return nullptr;
    }
    return sort(config, p, FcTrue, csp, result);
}
