// The page renderer's font lookups run on threads of their own and may read a font's names after
// letting go of it, which is safe while the configuration holds the font too. Qt and the program
// drop every application font whenever one goes (fontconfig cannot drop one), so a font once added
// is never freed: before the set is cleared, each of its fonts gets a reference of the process's
// own, kept to the end.
#include "FontLookup.h"

#include <dlfcn.h>

extern "C" void FcConfigAppFontClear(FcConfig* config)
{
    using Clear = void (*)(FcConfig*);
    static const Clear clear = reinterpret_cast<Clear>(dlsym(RTLD_NEXT, "FcConfigAppFontClear"));
    static FcFontSet* const kept = FcFontSetCreate();
    FcFontSet* set = FcConfigGetFonts(config, FcSetApplication);
    for (int i = 0; kept && set && i < set->nfont; ++i)
        fontlookup::AddReferenced(kept, set->fonts[i]);
    if (clear)
        clear(config);
}
