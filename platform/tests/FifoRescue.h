#pragma once
// Runs a call that may open a FIFO by name and block there for want of a writer. The call runs on
// this thread; if it has not returned after a generous deadline, another thread keeps opening
// the FIFO for writing and closing it, so that a blocked open() returns and the suite goes on.
#include <QByteArray>

#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace testing_support {

// True when the call blocked on the FIFO and had to be let go.
inline bool BlocksOnFifo(const QByteArray& fifo, const std::function<void()>& call)
{
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    bool blocked = false;
    std::thread rescuer([&] {
        std::unique_lock lock(m);
        if (cv.wait_for(lock, std::chrono::seconds(30), [&] { return done; }))
            return;
        blocked = true;
        while (!done) {
            lock.unlock();
            // Fails (ENXIO) while no reader waits; succeeds and lets a waiting one go otherwise.
            const int fd = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0)
                ::close(fd);
            lock.lock();
            cv.wait_for(lock, std::chrono::milliseconds(50), [&] { return done; });
        }
    });
    call();
    {
        std::lock_guard lock(m);
        done = true;
    }
    cv.notify_all();
    rescuer.join();
    return blocked;
}

} // namespace testing_support
