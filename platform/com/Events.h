#pragma once
// Connection points: how an object raises events to its clients' sinks. A source object is a
// connection-point container with one point per event interface; a client advises its sink on the
// point (and gets a cookie) and unadvises it again. Events are calls of IDispatch::Invoke on each
// connected sink.
#include "Dispatch.h"
#include "ErrorInfo.h"

#include <functional>
#include <map>
#include <vector>

namespace com {

class IConnectionPoint : public IUnknown {
public:
    static constexpr IID iid { 0xB196B286, 0xBAB4, 0x101A, { 0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07 } };
    using Base = IUnknown;

    virtual HRESULT GetConnectionInterface(IID* events) = 0;
    // Takes a counted reference to the sink, which must answer the event interface (else
    // CONNECT_E_CANNOTCONNECT), and gives a cookie that is never 0.
    virtual HRESULT Advise(IUnknown* sink, std::uint32_t* cookie) = 0;
    // Releases the sink; CONNECT_E_NOCONNECTION for a cookie that is not connected.
    virtual HRESULT Unadvise(std::uint32_t cookie) = 0;

protected:
    ~IConnectionPoint() = default;
};

class IConnectionPointContainer : public IUnknown {
public:
    static constexpr IID iid { 0xB196B284, 0xBAB4, 0x101A, { 0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07 } };
    using Base = IUnknown;

    // CONNECT_E_NOCONNECTIONPOINT for an event interface the object does not raise.
    virtual HRESULT FindConnectionPoint(const IID& events, IConnectionPoint** point) = 0;

protected:
    ~IConnectionPointContainer() = default;
};

// The server's side: one event interface's point, a member of its container, whose references
// are the container's.
class ConnectionPoint final : public IConnectionPoint {
public:
    ConnectionPoint(IUnknown& container, const IID& events);
    ~ConnectionPoint();
    ConnectionPoint(const ConnectionPoint&) = delete;
    ConnectionPoint& operator=(const ConnectionPoint&) = delete;

    HRESULT QueryInterface(const IID& riid, void** ppv) override;
    ULONG AddRef() override { return m_container.AddRef(); }
    ULONG Release() override { return m_container.Release(); }
    HRESULT GetConnectionInterface(IID* events) override;
    HRESULT Advise(IUnknown* sink, std::uint32_t* cookie) override;
    HRESULT Unadvise(std::uint32_t cookie) override;

    // Raises one event: Invoke on every sink, in the order they were connected, all with the same
    // arguments, so a by-reference change by one sink is what the next one sees. The list may change
    // during the delivery: a sink disconnected before its turn is skipped, one connected meanwhile
    // hears the next event. A sink that fails ends the delivery; its result is returned.
    HRESULT Fire(DISPID dispId, DISPPARAMS& params);
    bool HasSinks() const { return !m_sinks.empty(); }

private:
    IUnknown& m_container;
    IID m_events;
    std::map<std::uint32_t, ComPtr<IDispatch>> m_sinks; // by cookie, which grows: connection order
    std::uint32_t m_nextCookie = 1;
};

// The client's side: a sink that answers the events it has handlers for and ignores the others.
// A handler's exception becomes the event's failure (error information), never a crossing one.
class EventSink final : public Object<IDispatch> {
public:
    using Handler = std::function<void(DISPPARAMS&)>;
    explicit EventSink(const IID& events);

    void On(DISPID dispId, Handler handler) { m_handlers[dispId] = std::move(handler); }

    HRESULT QueryInterface(const IID& riid, void** ppv) override;
    HRESULT GetIDsOfNames(const QString& name, DISPID* dispId) override;
    HRESULT Invoke(DISPID dispId, std::uint16_t flags, DISPPARAMS* params, VARIANT* result) override;

private:
    IID m_events;
    std::map<DISPID, Handler> m_handlers;
};

// A sink connected to a source for as long as this lives; moving it moves the connection.
class EventConnection {
public:
    EventConnection() = default;
    // Finds the source's point for the events and advises the sink; raises a failure as a RuntimeError.
    EventConnection(IUnknown* source, const IID& events, IUnknown* sink);
    EventConnection(EventConnection&& o) noexcept;
    EventConnection& operator=(EventConnection&& o) noexcept;
    ~EventConnection() { Disconnect(); }
    void Disconnect() noexcept;
    bool Connected() const { return m_cookie != 0; }

private:
    ComPtr<IConnectionPoint> m_point;
    std::uint32_t m_cookie = 0;
};

} // namespace com
