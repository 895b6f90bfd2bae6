#pragma once
// How every control raises an event: its handler, if any, is called through a copy (a handler may
// replace or clear itself), and nothing it throws leaves the event. Handlers report their own
// failures; one that forgot to is caught here and named on the error stream.
#include "runtime/ErrObject.h"

#include <cstdio>
#include <utility>

namespace ui {

template <class Handler, class... Args>
void RaiseEvent(const char* event, const Handler& handler, Args&&... args) noexcept
{
    if (!handler)
        return;
    try {
        const Handler copy = handler;
        copy(std::forward<Args>(args)...);
    } catch (...) {
        const rt::ErrRecord e = rt::CurrentError();
        std::fprintf(stderr, "glyphary: an error left the %s event: %d %s\n", event, e.Number,
            e.Description.toLocal8Bit().constData());
    }
}

} // namespace ui
