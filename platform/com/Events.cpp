/*
 * Delivers events from a source object to its connected sinks and manages the connections from
 * both ends. An EventConnection finds the source's point and advises a sink there; the point keeps
 * the sink's event interface under a cookie, Fire invokes the kept sinks in turn, and an EventSink
 * runs the handler stored for the dispatch id. Connections and handlers may change while an event
 * is being delivered, so Fire and Invoke each work on a copy of what they call.
 */
#include "Events.h"

namespace com {

ConnectionPoint::ConnectionPoint(IUnknown& container, const IID& events)
    : m_container(container)
    , m_events(events)
{
}

ConnectionPoint::~ConnectionPoint() = default;

HRESULT ConnectionPoint::QueryInterface(const IID& riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if (!(riid == IUnknown::iid) && !(riid == IConnectionPoint::iid))
        return E_NOINTERFACE;
    *ppv = static_cast<IConnectionPoint*>(this);
    // Counts on the container, so a client that holds only the point still holds the whole
    // container.
    AddRef();
    return S_OK;
}

HRESULT ConnectionPoint::GetConnectionInterface(IID* events)
{
    if (!events)
        return E_POINTER;
    *events = m_events;
    return S_OK;
}

HRESULT ConnectionPoint::Advise(IUnknown* sink, std::uint32_t* cookie)
{
    if (!sink || !cookie)
        return E_POINTER;
    *cookie = 0;
    ComPtr<IDispatch> events;
    // The sink is asked for the event interface itself, not for IDispatch, though the answer is
    // called as one. On refusal the cookie stays 0.
    if (FAILED(sink->QueryInterface(m_events, events.PutVoid())) || !events)
        return CONNECT_E_CANNOTCONNECT;
    *cookie = m_nextCookie++;
    m_sinks.emplace(*cookie, std::move(events));
    return S_OK;
}

HRESULT ConnectionPoint::Unadvise(std::uint32_t cookie)
{
    const auto it = m_sinks.find(cookie);
    if (it == m_sinks.end())
        return CONNECT_E_NOCONNECTION;
    // Taken out of the list before the release, which may run the sink's own clean-up.
    ComPtr<IDispatch> sink = std::move(it->second);
    m_sinks.erase(it);
    return S_OK;
}

HRESULT ConnectionPoint::Fire(DISPID dispId, DISPPARAMS& params)
{
    // With sinks 1 and 2 connected the bound is 3; a sink added during the delivery gets cookie 3
    // and is left out of this event.
    const std::uint32_t connectedBefore = m_nextCookie;
    for (auto it = m_sinks.begin(); it != m_sinks.end() && it->first < connectedBefore;) {
        const std::uint32_t cookie = it->first;
        const ComPtr<IDispatch> sink = it->second; // a reference of our own for the call
        const HRESULT hr = Guarded([&] { return sink->Invoke(dispId, DISPATCH_METHOD, &params, nullptr); });
        if (FAILED(hr))
            return hr;
        // Finds the next sink by cookie instead of advancing the iterator, which is invalid if the
        // sink has disconnected itself.
        it = m_sinks.upper_bound(cookie); // the sink may have changed the list
    }
    return S_OK;
}

EventSink::EventSink(const IID& events)
    : m_events(events)
{
}

HRESULT EventSink::QueryInterface(const IID& riid, void** ppv)
{
    // The event interface is a run-time value, so it is matched here; other requests go to the
    // base class.
    if (ppv && riid == m_events) {
        *ppv = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    return Object::QueryInterface(riid, ppv);
}

HRESULT EventSink::GetIDsOfNames(const QString&, DISPID*)
{
    return DISP_E_UNKNOWNNAME;
}

HRESULT EventSink::Invoke(DISPID dispId, std::uint16_t, DISPPARAMS* params, VARIANT*)
{
    const auto it = m_handlers.find(dispId);
    if (it == m_handlers.end())
        return S_OK; // an event nobody handles
    DISPPARAMS none;
    const Handler handler = it->second; // the handler may replace itself
    return Guarded([&] { handler(params ? *params : none); });
}

EventConnection::EventConnection(IUnknown* source, const IID& events, IUnknown* sink)
{
    // Check throws on E_POINTER, so nothing below runs with a null source or sink.
    if (!source || !sink)
        Check(E_POINTER);
    ComPtr<IConnectionPointContainer> container;
    Check(source->QueryInterface(IConnectionPointContainer::iid, container.PutVoid()));
    ComPtr<IConnectionPoint> point;
    Check(container->FindConnectionPoint(events, point.Put()));
    Check(point->Advise(sink, &m_cookie));
    // Kept only once Advise has succeeded; a throw from an earlier step leaves no connection to
    // undo.
    m_point = std::move(point);
}

EventConnection::EventConnection(EventConnection&& o) noexcept
    : m_point(std::move(o.m_point))
    , m_cookie(std::exchange(o.m_cookie, 0))
{
}

EventConnection& EventConnection::operator=(EventConnection&& o) noexcept
{
    if (this != &o) {
        // The old connection must end before its cookie is overwritten, or its sink would stay
        // advised with nothing left to unadvise it.
        Disconnect();
        m_point = std::move(o.m_point);
        m_cookie = std::exchange(o.m_cookie, 0);
    }
    return *this;
}

void EventConnection::Disconnect() noexcept
{
    // A default, moved-from or already disconnected object has no point or a cookie of 0, so
    // repeated calls do nothing here.
    if (m_point && m_cookie)
        m_point->Unadvise(m_cookie);
    m_cookie = 0;
    m_point.Reset();
}

} // namespace com
