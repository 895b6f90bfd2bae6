#pragma once
// A deferred call: Start arms a one-shot timer of the calling thread, and Trigger is raised once,
// on that thread from its event loop, when it has run out. Destroyed while armed, it raises nothing.
#include "user/Timers.h"

#include <cstdint>
#include <functional>

class clsTrigger {
public:
    clsTrigger();
    ~clsTrigger();
    clsTrigger(const clsTrigger&) = delete;
    clsTrigger& operator=(const clsTrigger&) = delete;

    // Re-arms when already armed, so one Trigger follows, timed from this call. False when no timer
    // could be armed (lTime 0 or less, or refused).
    bool Start(std::int32_t lTime);

    std::function<void()> Trigger;

private:
    void m_cTriggerSync_Timer(user::UINT_PTR lID);

    user::UINT_PTR m_lID = 0;
    std::uint64_t m_cTriggerSync = 0;
};
