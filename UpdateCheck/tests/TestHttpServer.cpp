/*
 * Serves HTTP requests over loopback with canned answers and keeps a record of what was asked. An
 * acceptor thread starts a thread per connection; that thread reads one request, stores it, looks
 * its path up in the routes, answers as the route's kind demands and closes the socket. The test
 * thread sets routes and reads the records meanwhile, so these shared containers sit behind one
 * mutex. Blocking waits also watch a wake descriptor, which lets Stop end silent, endless or
 * paused answers and then join the threads. A route has to be set before the request for it
 * arrives, or the client gets the 404 page.
 */
#include "TestHttpServer.h"

#include <QList>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace testing_http {

namespace {

// Checked before each further read, so a head can pass it by up to one 4096-byte buffer before the
// request is dropped.
constexpr qsizetype MaxHeadBytes = 64 * 1024;

// Takes the reason from errno, so it only makes sense after a system call that has just failed.
[[noreturn]] void Fatal(const char* what)
{
    throw std::runtime_error(std::string("TestHttpServer: ") + what + ": " + std::strerror(errno));
}

// A socket bound to a free port of 127.0.0.1, and that port.
int BindLoopback(std::uint16_t& port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        Fatal("socket");
    sockaddr_in addr {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port; getsockname below then overwrites addr with the
    // port it chose.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(fd);
        Fatal("bind");
    }
    port = ntohs(addr.sin_port);
    return fd;
}

// Codes outside the table still need some phrase on the status line: 503, for example, gives
// "Status".
QByteArray Reason(int status)
{
    static const std::map<int, QByteArray> reasons = {
        { 200, "OK" },
        { 301, "Moved Permanently" },
        { 302, "Found" },
        { 303, "See Other" },
        { 307, "Temporary Redirect" },
        { 308, "Permanent Redirect" },
        { 404, "Not Found" },
        { 500, "Internal Server Error" },
    };
    const auto it = reasons.find(status);
    return it == reasons.end() ? QByteArray("Status") : it->second;
}

QByteArray PathOf(const QByteArray& target)
{
    QByteArray path = target;
    // The absolute form a proxy is sent: the path begins after the authority.
    for (const char* scheme : { "http://", "https://" }) {
        if (path.startsWith(scheme)) {
            // The search starts behind the scheme, since its own "//" would otherwise be found
            // first.
            const qsizetype slash = path.indexOf('/', qsizetype(std::strlen(scheme)));
            path = slash < 0 ? QByteArray("/") : path.mid(slash);
            break;
        }
    }
    const qsizetype end = path.indexOf('?');
    return end < 0 ? path : path.left(end);
}

// Fills method, target, path and headers, or returns false if the first line isn't exactly three
// parts separated by single spaces. Splitting at '\n' leaves a '\r' on the lines, which trimmed()
// removes.
bool ParseHead(const QByteArray& head, RecordedRequest& r)
{
    const QList<QByteArray> lines = head.split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    if (first.size() != 3)
        return false;
    r.method = first[0];
    r.target = first[1];
    r.path = PathOf(r.target);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            r.headers.emplace_back(line.left(colon).trimmed(), line.mid(colon + 1).trimmed());
    }
    return true;
}

} // namespace

QByteArray RecordedRequest::Header(const QByteArray& name) const
{
    for (const auto& [n, v] : headers)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return v;
    return {};
}

// Shows duplicates, which Header hides by returning the first match.
int RecordedRequest::HeaderCount(const QByteArray& name) const
{
    int count = 0;
    for (const auto& header : headers)
        count += header.first.compare(name, Qt::CaseInsensitive) == 0;
    return count;
}

// What the threads share. The mutex guards routes, requests and connections; the descriptors and
// the port are set before the acceptor starts and are read without it.
struct TestHttpServer::State {
    int listenFd = -1;
    int wakeFd = -1; // readable once the server stops: wakes every waiting thread
    std::uint16_t port = 0;
    std::thread acceptor;
    bool stopped = false;

    mutable std::mutex mutex;
    std::map<QByteArray, Route> routes;
    std::vector<RecordedRequest> requests;
    std::vector<std::thread> connections;

    // 1 when fd is ready, 0 when the server stops, -1 on an error.
    int WaitFor(int fd, short events) const
    {
        // Poll reports errors and hang-ups even when not asked for. They count as ready here, and
        // the caller's next recv or send then reveals them.
        pollfd fds[2] = { { fd, events, 0 }, { wakeFd, POLLIN, 0 } };
        for (;;) {
            if (::poll(fds, 2, -1) < 0) {
                if (errno == EINTR)
                    continue;
                return -1;
            }
            // Tested before fd, so a stop wins even over a socket that is constantly ready, as
            // with an endless answer.
            if (fds[1].revents)
                return 0;
            if (fds[0].revents)
                return 1;
        }
    }

    // Returns true once all bytes are handed to the kernel, at once for an empty buffer; false
    // when the client is gone or the server stops.
    bool SendAll(int fd, const char* data, qsizetype size) const
    {
        while (size > 0) {
            if (WaitFor(fd, POLLOUT) != 1)
                return false;
            // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE
            // that would end the test process. MSG_DONTWAIT keeps the thread from blocking inside
            // send, where it couldn't see the wake descriptor.
            const ssize_t sent = ::send(fd, data, size_t(size), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (sent < 0 && (errno == EAGAIN || errno == EINTR))
                continue;
            if (sent <= 0)
                return false;
            // A send may take only part of the data, so the loop goes on with the rest.
            data += sent;
            size -= sent;
        }
        return true;
    }
    bool SendAll(int fd, const QByteArray& bytes) const { return SendAll(fd, bytes.constData(), bytes.size()); }

    // False when the server stops first.
    bool Sleep(int milliseconds) const
    {
        // A fixed deadline: after an interrupted poll only the remaining time is waited, not the
        // full pause again.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        for (;;) {
            const auto left
                = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return true;
            pollfd fds[1] = { { wakeFd, POLLIN, 0 } };
            const int ready = ::poll(fds, 1, int(left.count()));
            if (ready > 0 || (ready < 0 && errno != EINTR))
                return false;
        }
    }

    // Reads and drops whatever comes until the client closes or the server stops.
    void WaitForClose(int fd) const
    {
        char scratch[4096];
        while (WaitFor(fd, POLLIN) == 1) {
            const ssize_t got = ::recv(fd, scratch, sizeof scratch, MSG_DONTWAIT);
            if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR))
                return;
        }
    }

    // Collects one whole request, head and body, however the bytes are split over reads. False
    // means it was too long, malformed or cut short, or that the server is stopping.
    bool ReadRequest(int fd, RecordedRequest& request) const
    {
        QByteArray data;
        qsizetype headEnd = -1;
        char buf[4096];
        auto readMore = [&] {
            if (WaitFor(fd, POLLIN) != 1)
                return false;
            const ssize_t got = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT);
            // Nothing was read but the connection is still fine, so true sends the caller round
            // its loop to wait again.
            if (got < 0 && (errno == EAGAIN || errno == EINTR))
                return true;
            if (got <= 0)
                return false;
            data.append(buf, got);
            return true;
        };
        while ((headEnd = data.indexOf("\r\n\r\n")) < 0) {
            if (data.size() > MaxHeadBytes || !readMore())
                return false;
        }
        if (!ParseHead(data.left(headEnd), request))
            return false;
        // A missing or non-numeric Content-Length converts to 0, which gives an empty body.
        const qsizetype length = request.Header("Content-Length").toLongLong();
        // Skips the four bytes of the blank-line marker. For "GET / HTTP/1.1" with no headers,
        // headEnd is 14 and the body starts at 18. Body bytes that came along with the head are
        // already in data.
        const qsizetype bodyStart = headEnd + 4;
        while (data.size() - bodyStart < length) {
            if (!readMore())
                return false;
        }
        request.body = data.mid(bodyStart, length);
        return true;
    }

    // Builds the status line and headers; extra must be empty or complete lines ending in "\r\n".
    // Connection: close is always announced, because a connection serves a single request.
    static QByteArray Head(const Route& route, const QByteArray& extra)
    {
        QByteArray head = "HTTP/1.1 " + QByteArray::number(route.status) + ' ' + Reason(route.status) + "\r\n";
        for (const auto& [name, value] : route.headers)
            head += name + ": " + value + "\r\n";
        return head + extra + "Connection: close\r\n\r\n";
    }

    // Returning early means sending failed or the server stopped; otherwise the client is given
    // the chance to close first. Serve closes fd afterwards in both cases.
    void Answer(int fd, const Route& route) const
    {
        const QByteArray length = "Content-Length: " + QByteArray::number(route.body.size()) + "\r\n";
        switch (route.kind) {
        case Route::Kind::Fixed:
            if (!SendAll(fd, Head(route, route.contentLength ? length : QByteArray()) + route.body))
                return;
            break;
        case Route::Kind::NeverAnswer:
            break;
        case Route::Kind::Endless: {
            if (!SendAll(fd, Head(route, {})))
                return;
            const QByteArray chunk(16 * 1024, 'x');
            while (SendAll(fd, chunk)) { }
            return;
        }
        case Route::Kind::StallAfter:
            // With a 10-byte body and stallAfter 4, the client is promised 10 bytes, receives 4
            // and keeps waiting for the other 6.
            if (!SendAll(fd, Head(route, length) + route.body.left(route.stallAfter)))
                return;
            break;
        case Route::Kind::Raw:
            if (!SendAll(fd, route.rawPrefix))
                return;
            for (qint64 i = 0; route.rawRepeat < 0 || i < route.rawRepeat; ++i) {
                // Pauses fall between pieces only: three pieces with 50 ms take two pauses, 100 ms
                // in all. With a negative repeat the loop ends only by a failed send or a stop, so
                // the suffix isn't reached.
                if ((i > 0 && route.rawPauseMs > 0 && !Sleep(route.rawPauseMs)) || !SendAll(fd, route.rawPiece))
                    return;
            }
            if (!SendAll(fd, route.rawSuffix))
                return;
            break;
        }
        // Shut down our side only: closing with the client's bytes unread could reset the answer away.
        if (route.kind == Route::Kind::Fixed || route.kind == Route::Kind::Raw)
            ::shutdown(fd, SHUT_WR);
        // For NeverAnswer and StallAfter this is the silence itself: the socket stays open, so the
        // client sees no end of stream.
        WaitForClose(fd);
    }

    void Serve(int fd)
    {
        RecordedRequest request;
        if (ReadRequest(fd, request)) {
            Route route;
            {
                // Recording comes before answering, so a client that has its answer will find its
                // request in Requests(). The route is copied so that Answer, which may run for
                // long, doesn't hold the lock or notice a later SetRoute.
                std::lock_guard lock(mutex);
                request.received = std::chrono::steady_clock::now();
                requests.push_back(request);
                const auto it = routes.find(request.path);
                if (it != routes.end()) {
                    route = it->second;
                } else {
                    route.status = 404;
                    route.body = "<html><body>Not found: " + request.path + "</body></html>";
                }
            }
            Answer(fd, route);
        }
        ::close(fd);
    }

    void Accept()
    {
        while (WaitFor(listenFd, POLLIN) == 1) {
            const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0)
                continue;
            std::lock_guard lock(mutex);
            // Finished threads stay in the list too, until Stop joins them.
            connections.emplace_back([this, fd] { Serve(fd); });
        }
    }
};

TestHttpServer::TestHttpServer()
    : m_state(std::make_unique<State>())
{
    m_state->listenFd = BindLoopback(m_state->port);
    if (::listen(m_state->listenFd, 64) != 0)
        Fatal("listen");
    m_state->wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_state->wakeFd < 0)
        Fatal("eventfd");
    // Started last, as the thread uses both descriptors at once. The raw pointer holds because
    // State stays on the heap until the destructor has run Stop, which joins the thread.
    m_state->acceptor = std::thread([state = m_state.get()] { state->Accept(); });
}

TestHttpServer::~TestHttpServer()
{
    Stop();
}

void TestHttpServer::Stop()
{
    // Makes a second call harmless, such as the destructor's after an explicit Stop. The flag
    // isn't under the mutex, so Stop belongs to one thread.
    if (m_state->stopped)
        return;
    m_state->stopped = true;
    const std::uint64_t one = 1;
    // An eventfd takes an 8-byte value. Nobody reads it back, so it stays readable and wakes every
    // waiting thread, not just the first.
    [[maybe_unused]] const ssize_t written = ::write(m_state->wakeFd, &one, sizeof one);
    m_state->acceptor.join();
    // No new connections after the acceptor has ended.
    std::vector<std::thread> connections;
    {
        std::lock_guard lock(m_state->mutex);
        // Moved out so the joins run without the lock: a connection thread may still need it in
        // Serve, and joining while holding it would deadlock.
        connections.swap(m_state->connections);
    }
    for (auto& t : connections)
        t.join();
    ::close(m_state->listenFd);
    ::close(m_state->wakeFd);
}

std::uint16_t TestHttpServer::Port() const
{
    return m_state->port;
}

QString TestHttpServer::Url(const QString& path) const
{
    // The path is filled in last, so escapes in it such as %20 aren't mistaken for place markers.
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_state->port).arg(path);
}

// Replaces an earlier route for the same path. Lookup is exact and by the path without its query,
// so a key containing '?' is never matched.
void TestHttpServer::SetRoute(const QByteArray& path, Route route)
{
    std::lock_guard lock(m_state->mutex);
    m_state->routes[path] = std::move(route);
}

void TestHttpServer::Fixed(const QByteArray& path, const QByteArray& body, int status, HeaderList headers)
{
    Route r;
    r.status = status;
    r.headers = std::move(headers);
    r.body = body;
    SetRoute(path, std::move(r));
}

void TestHttpServer::Redirect(const QByteArray& path, const QByteArray& location, int status, HeaderList headers)
{
    // Added after the caller's own headers, which are kept.
    headers.emplace_back("Location", location);
    Fixed(path, "redirect", status, std::move(headers));
}

void TestHttpServer::NeverAnswer(const QByteArray& path)
{
    Route r;
    r.kind = Route::Kind::NeverAnswer;
    SetRoute(path, std::move(r));
}

void TestHttpServer::Endless(const QByteArray& path)
{
    Route r;
    r.kind = Route::Kind::Endless;
    SetRoute(path, std::move(r));
}

void TestHttpServer::StallAfter(const QByteArray& path, const QByteArray& body, qint64 bytesBeforeStall)
{
    Route r;
    r.kind = Route::Kind::StallAfter;
    r.body = body;
    r.stallAfter = bytesBeforeStall;
    SetRoute(path, std::move(r));
}

void TestHttpServer::Raw(const QByteArray& path, const QByteArray& prefix, const QByteArray& piece, qint64 repeat,
    int pauseMs, const QByteArray& suffix)
{
    Route r;
    r.kind = Route::Kind::Raw;
    r.rawPrefix = prefix;
    r.rawPiece = piece;
    r.rawRepeat = repeat;
    r.rawPauseMs = pauseMs;
    r.rawSuffix = suffix;
    SetRoute(path, std::move(r));
}

// Returns a copy, so the caller can go through it while connection threads add more.
std::vector<RecordedRequest> TestHttpServer::Requests() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->requests;
}

std::vector<RecordedRequest> TestHttpServer::RequestsFor(const QByteArray& path) const
{
    std::vector<RecordedRequest> matching;
    // Moving the matches out is fine, since Requests() returned a copy and the stored records stay
    // whole.
    for (auto& r : Requests())
        if (r.path == path)
            matching.push_back(std::move(r));
    return matching;
}

// A request still being read at this moment is recorded afterwards and so survives the clearing.
void TestHttpServer::ClearRequests()
{
    std::lock_guard lock(m_state->mutex);
    m_state->requests.clear();
}

RefusingPort::RefusingPort()
    : m_fd(BindLoopback(m_port))
{
}

RefusingPort::~RefusingPort()
{
    ::close(m_fd);
}

} // namespace testing_http
