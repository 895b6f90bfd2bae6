#pragma once
// The collection of the program's loaded windows, in load order, from position 0 as the runtime's is.
#include <QString>
#include <cstdint>

namespace rt {

// What the collection knows of a window: enough to unload it.
class LoadedWindow {
public:
    virtual ~LoadedWindow() = default;
    virtual QString Name() const = 0;
    virtual void Unload() = 0;
};

namespace Forms {

std::int32_t Count();
// Position 0 to Count() - 1 in load order; raises error 9 out of range.
LoadedWindow& Item(std::int32_t index);
bool Contains(const LoadedWindow* window);

// Called by the window layer as windows load and unload.
void Add(LoadedWindow* window);
void Remove(LoadedWindow* window);

} // namespace Forms
} // namespace rt
