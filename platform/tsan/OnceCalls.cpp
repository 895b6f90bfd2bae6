// ThreadSanitizer runs the initializer of a pthread_once inside its interceptor, where nothing is
// checked when the caller is an uninstrumented library (ignore_noninstrumented_modules, as the
// thread-sanitizer run asks). libstdc++ is one: std::call_once goes through it, and so does
// std::async, whose task runs inside the call_once that sets its result, so nothing an async task
// did would be checked. This pthread_once, which every library of the process binds to, orders the
// initializer and its waiters through std::mutex, which ThreadSanitizer sees, and runs the
// initializer outside any interceptor. Linked into the programs of a ThreadSanitizer build only
// (GLYPHARY_TSAN).
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <pthread.h>

namespace {

// The states of a pthread_once_t, which PTHREAD_ONCE_INIT (0) starts.
enum : int { NotRun = 0, Running = 1, Done = 2 };

std::mutex& Mutex()
{
    static std::mutex m;
    return m;
}

std::condition_variable& Ran()
{
    static std::condition_variable c;
    return c;
}

} // namespace

extern "C" int pthread_once(pthread_once_t* once, void (*init)()) noexcept(false)
{
    static_assert(sizeof(pthread_once_t) == sizeof(std::atomic<int>));
    auto* state = reinterpret_cast<std::atomic<int>*>(once);
    if (state->load(std::memory_order_acquire) == Done)
        return 0;
    std::unique_lock lock(Mutex());
    Ran().wait(lock, [&] { return state->load(std::memory_order_relaxed) != Running; });
    if (state->load(std::memory_order_relaxed) == Done)
        return 0;
    state->store(Running, std::memory_order_relaxed);
    lock.unlock();
    try {
        init();
    } catch (...) {
        // An initializer that throws has not run: the next caller runs it.
        lock.lock();
        state->store(NotRun, std::memory_order_relaxed);
        Ran().notify_all();
        throw;
    }
    lock.lock();
    state->store(Done, std::memory_order_release);
    Ran().notify_all();
    return 0;
}
