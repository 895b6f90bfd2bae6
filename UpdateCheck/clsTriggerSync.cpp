/*
 * Keeps the subscribers in a map under rising tokens and finds its way through a tick by token, so
 * a handler may add or end subscriptions while the walk is under way.
 */
#include "clsTriggerSync.h"

std::uint64_t clsTriggerSync::Subscribe(TimerHandler handler)
{
    const std::uint64_t token = m_next++;
    m_subscribers.emplace(token, std::move(handler));
    return token;
}

void clsTriggerSync::Unsubscribe(std::uint64_t token)
{
    m_subscribers.erase(token);
}

void clsTriggerSync::FireTimer(user::UINT_PTR lID)
{
    const std::uint64_t subscribedBefore = m_next;
    for (auto it = m_subscribers.begin(); it != m_subscribers.end() && it->first < subscribedBefore;) {
        const std::uint64_t token = it->first;
        const TimerHandler handler = it->second; // the handler may unsubscribe itself
        handler(lID);
        // The handler may have erased its own entry, so the next one is looked up by token.
        it = m_subscribers.upper_bound(token);
    }
}
