/*
 * Counts the fontconfig font sets now alive. Its FcFontSetCreate and FcFontSetDestroy stand in
 * front of the library's own, record each pointer under one lock and pass the call on through
 * dlsym with RTLD_NEXT.
 */
#include "FontSetCount.h"

#include <fontconfig/fontconfig.h>

#include <dlfcn.h>

#include <mutex>
#include <unordered_set>

namespace {

std::mutex& Lock()
{
    // Never freed, so calls made during process exit still find it.
    static std::mutex* const lock = new std::mutex;
    return *lock;
}

std::unordered_set<FcFontSet*>& Live()
{
    static auto* const live = new std::unordered_set<FcFontSet*>;
    return *live;
}

} // namespace

std::size_t LiveFontSets()
{
    const std::lock_guard<std::mutex> lock(Lock());
    return Live().size();
}

extern "C" FcFontSet* FcFontSetCreate()
{
    using Create = FcFontSet* (*)();
    static const Create create = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "FcFontSetCreate"));
    FcFontSet* set = create();
    if (set) {
        const std::lock_guard<std::mutex> lock(Lock());
        Live().insert(set);
    }
    return set;
}

extern "C" void FcFontSetDestroy(FcFontSet* set)
{
    using Destroy = void (*)(FcFontSet*);
    static const Destroy destroy = reinterpret_cast<Destroy>(dlsym(RTLD_NEXT, "FcFontSetDestroy"));
    {
        // Erased before the real destroy, after which another thread could be given the same
        // address.
        const std::lock_guard<std::mutex> lock(Lock());
        Live().erase(set);
    }
    destroy(set);
}
