#pragma once
// An order between two threads that one of Qt's locks gives, marked for ThreadSanitizer: Debian's Qt
// is not built with it, and it cannot see Qt's locks. Nothing in any other build.
#if defined(__SANITIZE_THREAD__)
#define RT_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define RT_THREAD_SANITIZER 1
#endif
#endif
#ifdef RT_THREAD_SANITIZER
#include <sanitizer/tsan_interface.h>
#endif

namespace rt {

// What this thread did before is done before what another does after OrderedAfter(key).
inline void OrderedBefore([[maybe_unused]] const void* key)
{
#ifdef RT_THREAD_SANITIZER
    __tsan_release(const_cast<void*>(key));
#endif
}

inline void OrderedAfter([[maybe_unused]] const void* key)
{
#ifdef RT_THREAD_SANITIZER
    __tsan_acquire(const_cast<void*>(key));
#endif
}

} // namespace rt
