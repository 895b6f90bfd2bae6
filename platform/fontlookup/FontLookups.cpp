// What every lookup shares: whether they answer, fontconfig's own functions, the kept fonts.
#include "FontLookups.h"

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <shared_mutex>

namespace fontlookup {

namespace {

std::shared_mutex& AppFontsLock()
{
    static auto* lock = new std::shared_mutex; // never destroyed: renderer threads may outlive exit()
    return *lock;
}
// How many guards of each kind this thread holds, so that a nested one leaves the lock alone: a
// shared_mutex must not be locked again by a thread that holds it.
thread_local int t_reading = 0;
thread_local int t_changing = 0;

// RTLD_NEXT searches the objects loaded after this one, so a function of the same name defined
// here is passed over. Null where there is none.
template <class F> F Real(const char* name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

} // namespace

AppFontsRead::AppFontsRead() noexcept
{
    // A read inside a change takes no lock, as the thread already holds it exclusively. The count
    // goes up either way, to match the destructor.
    if (t_reading++ == 0 && t_changing == 0) {
        AppFontsLock().lock_shared();
        locked_ = true;
    }
}

AppFontsRead::~AppFontsRead()
{
    --t_reading;
    // The outermost guard alone unlocks, so guards must end in the reverse order of their making.
    if (locked_)
        AppFontsLock().unlock_shared();
}

AppFontsChange::AppFontsChange() noexcept
{
    // A change from inside a lookup on the same thread would wait for itself; none is made.
    if (t_changing++ == 0 && t_reading == 0) {
        AppFontsLock().lock();
        locked_ = true;
    }
}

AppFontsChange::~AppFontsChange()
{
    --t_changing;
    if (locked_)
        AppFontsLock().unlock();
}

// fontconfig's number is major * 10000 + minor * 100 + revision; the division drops the revision,
// so 21400 gives 214.
bool TestedVersion(int version)
{
    // How fontconfig ranks fonts and lists names is read from 2.14's sources and tested on it.
    return version / 100 == 214;
}

bool Enabled()
{
    // Decided at the first call and kept: later changes to the environment have no effect. Unset,
    // or set to anything but "fontconfig", the variable leaves the lookups on.
    static const bool enabled = [] {
        const char* lookups = std::getenv("GLYPHARY_FONT_LOOKUPS");
        return TestedVersion(FcGetVersion()) && !(lookups && std::strcmp(lookups, "fontconfig") == 0);
    }();
    return enabled;
}

void AddReferenced(FcFontSet* set, FcPattern* font)
{
    // A set takes over the reference it is given, so one is added first, and dropped again if the
    // set cannot grow. The caller's own reference is untouched.
    FcPatternReference(font);
    if (!FcFontSetAdd(set, font))
        FcPatternDestroy(font);
}

FcPattern* RealFontMatch(FcConfig* config, FcPattern* p, FcResult* result)
{
    using Match = FcPattern* (*)(FcConfig*, FcPattern*, FcResult*);
    static const Match match = Real<Match>("FcFontMatch");
    if (!match) {
        if (result)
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

FcFontSet* RealFontList(FcConfig* config, FcPattern* p, FcObjectSet* os)
{
    using List = FcFontSet* (*)(FcConfig*, FcPattern*, FcObjectSet*);
    static const List list = Real<List>("FcFontList");
    return list ? list(config, p, os) : nullptr;
}

void RealAppFontClear(FcConfig* config)
{
    using Clear = void (*)(FcConfig*);
    static const Clear clear = Real<Clear>("FcConfigAppFontClear");
    if (clear)
        clear(config);
}

// Call this before the fonts are cleared, as it reads the configuration's present set. The
// references are never given back, so the patterns outlive the clearing; a second call with the
// same fonts adds them again.
void KeepApplicationFonts(FcConfig* config) noexcept
{
    static FcFontSet* const kept = FcFontSetCreate();
    FcFontSet* set = FcConfigGetFonts(config, FcSetApplication);
    for (int i = 0; kept && set && i < set->nfont; ++i)
        AddReferenced(kept, set->fonts[i]);
}

} // namespace fontlookup
