#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 for the tests, in threads of its own so that a blocking
// download in the test thread can reach it. Answers by path, records every request, and also
// answers a proxy's request line (an absolute URL) by that URL's path.
#include <QByteArray>
#include <QString>
#include <chrono>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace testing_http {

using HeaderList = std::vector<std::pair<QByteArray, QByteArray>>;

struct RecordedRequest {
    QByteArray method;
    QByteArray target; // as on the request line: a path, or an absolute URL when sent to a proxy
    QByteArray path; // the target's path, without a query
    HeaderList headers;
    QByteArray body;
    std::chrono::steady_clock::time_point received; // when the whole request was in

    // The first value of a header (names without regard to case); empty when absent.
    QByteArray Header(const QByteArray& name) const;
    int HeaderCount(const QByteArray& name) const;
};

struct Route {
    enum class Kind {
        Fixed, // status, headers and body, then the connection is closed
        NeverAnswer, // reads the request and stays silent
        Endless, // a body without end, sent as long as the client takes it
        StallAfter, // headers and the first stallAfter bytes of body, then silence
        Raw, // the answer byte for byte as the route writes it, paced: a hostile or broken peer
    };
    Kind kind = Kind::Fixed;
    int status = 200;
    HeaderList headers;
    QByteArray body;
    // Fixed: a Content-Length header; without it the body ends where the connection closes.
    bool contentLength = true;
    // StallAfter: the bytes sent before the silence; Content-Length still announces the whole body.
    qint64 stallAfter = 0;
    // Raw: rawPrefix, then rawPiece rawRepeat times (-1: until the client goes) with rawPauseMs
    // between pieces, then rawSuffix; then the connection is closed. Nothing is added.
    QByteArray rawPrefix;
    QByteArray rawPiece;
    qint64 rawRepeat = 0;
    int rawPauseMs = 0;
    QByteArray rawSuffix;
};

class TestHttpServer {
public:
    // Listens on a free port of 127.0.0.1 at once.
    TestHttpServer();
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    std::uint16_t Port() const;
    // http://127.0.0.1:PORT followed by path.
    QString Url(const QString& path) const;

    // Unrouted paths get a 404 page.
    void SetRoute(const QByteArray& path, Route route);
    void Fixed(const QByteArray& path, const QByteArray& body, int status = 200, HeaderList headers = {});
    void Redirect(const QByteArray& path, const QByteArray& location, int status = 302, HeaderList headers = {});
    void NeverAnswer(const QByteArray& path);
    void Endless(const QByteArray& path);
    void StallAfter(const QByteArray& path, const QByteArray& body, qint64 bytesBeforeStall);
    void Raw(const QByteArray& path, const QByteArray& prefix, const QByteArray& piece, qint64 repeat, int pauseMs = 0,
        const QByteArray& suffix = {});

    std::vector<RecordedRequest> Requests() const;
    std::vector<RecordedRequest> RequestsFor(const QByteArray& path) const;
    void ClearRequests();

    // Closes every connection and ends the threads; the destructor calls it.
    void Stop();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// A port of 127.0.0.1 that is bound but never listens, so a connection to it is refused, and no
// other program can take it while this lives.
class RefusingPort {
public:
    RefusingPort();
    ~RefusingPort();
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;
    std::uint16_t Port() const { return m_port; }

private:
    int m_fd = -1;
    std::uint16_t m_port = 0;
};

} // namespace testing_http
