#pragma once
// The receiver of every timer tick of one server thread, re-raised as its Timer event to the
// triggers of that thread, each of which picks out its own tick by identifier.
#include "user/Timers.h"

#include <cstdint>
#include <functional>
#include <map>

class clsTriggerSync {
public:
    using TimerHandler = std::function<void(user::UINT_PTR lID)>;

    // Subscribes to Timer; the token ends the subscription.
    std::uint64_t Subscribe(TimerHandler handler);
    void Unsubscribe(std::uint64_t token);

    // Raises Timer(lID) to every subscriber; one that unsubscribes during it before its turn is
    // skipped, one that subscribes during it hears the next tick.
    void FireTimer(user::UINT_PTR lID);

private:
    std::map<std::uint64_t, TimerHandler> m_subscribers;
    std::uint64_t m_next = 1;
};
