/*
 * Keeps one process-wide list of window pointers in load order, without owning or locking it.
 */
#include "Forms.h"

#include "ErrObject.h"

#include <algorithm>
#include <vector>

namespace rt::Forms {

namespace {
std::vector<LoadedWindow*>& Loaded()
{
    // Built on first use, so it is ready even for a call made during static initialization.
    static std::vector<LoadedWindow*> windows;
    return windows;
}
} // namespace

std::int32_t Count()
{
    return static_cast<std::int32_t>(Loaded().size());
}

LoadedWindow& Item(std::int32_t index)
{
    if (index < 0 || index >= Count())
        Raise(errSubscriptOutOfRange);
    return *Loaded()[static_cast<std::size_t>(index)];
}

bool Contains(const LoadedWindow* window)
{
    const auto& w = Loaded();
    return std::find(w.begin(), w.end(), window) != w.end();
}

void Add(LoadedWindow* window)
{
    if (!Contains(window))
        Loaded().push_back(window);
}

void Remove(LoadedWindow* window)
{
    auto& w = Loaded();
    // Later windows move down one position; an unlisted window changes nothing.
    w.erase(std::remove(w.begin(), w.end(), window), w.end());
}

} // namespace rt::Forms
