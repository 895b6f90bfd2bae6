// Qt starts a process with a vfork-style clone: the child runs in the parent's memory until it
// executes the program. ThreadSanitizer takes every clone for a fork and resets its state for the
// child, which here is the parent's own: the parent then ignores its accesses and dies at its next
// new thread. Such clones go straight to the C library; every other one to ThreadSanitizer. Linked
// into the programs of a ThreadSanitizer build only (GLYPHARY_TSAN).
#include <dlfcn.h>
#include <sched.h>

#include <cstdarg>

extern "C" int clone(int (*fn)(void*), void* stack, int flags, void* arg, ...) noexcept
{
    using Clone = int (*)(int (*)(void*), void*, int, void*, ...);
    static void* const libc = dlopen("libc.so.6", RTLD_NOW | RTLD_NOLOAD);
    static const Clone direct = reinterpret_cast<Clone>(libc ? dlsym(libc, "clone") : nullptr);
    static const Clone traced = reinterpret_cast<Clone>(dlsym(RTLD_NEXT, "clone"));
    va_list rest;
    va_start(rest, arg);
    pid_t* parentTid = va_arg(rest, pid_t*);
    void* tls = va_arg(rest, void*);
    pid_t* childTid = va_arg(rest, pid_t*);
    va_end(rest);
    const bool sharesMemory = (flags & CLONE_VM) && (flags & CLONE_VFORK);
    const Clone real = sharesMemory && direct ? direct : traced;
    return real(fn, stack, flags, arg, parentTid, tls, childTid);
}
