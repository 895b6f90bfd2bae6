// The Internet functions over libcurl and the server's one download, against a loopback server.
#include "inet/Inet.h"
#include "TestHttpServer.h"
#include "TestSupport.h"
#include "clsPrivateWeb.h"
#include "modInternetFunctions.h"
#include "runtime/ErrObject.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

using modInternetFunctions::DownloadURL;
using modInternetFunctions::RequestFlags;
using testing_http::RefusingPort;
using testing_http::TestHttpServer;

namespace {

// Sets or clears an environment variable for its lifetime.
class EnvVar {
public:
    EnvVar(const char* name, std::optional<QByteArray> value)
        : m_name(name)
    {
        // qgetenv gives an empty array for an unset variable as well, so the optional stays empty
        // for that case and the destructor can tell "was unset" from "was set to nothing".
        if (qEnvironmentVariableIsSet(name))
            m_saved = qgetenv(name);
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    // Objects for one name nest: a test's own http_proxy goes first and brings back the fixture's
    // cleared state, then the fixture's object brings back what the process had.
    ~EnvVar()
    {
        if (m_saved)
            qputenv(m_name, *m_saved);
        else
            qunsetenv(m_name);
    }
    // A copy would restore the variable a second time, possibly over a value set in between.
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; the callers here pass string
    // literals.
    const char* m_name;
    std::optional<QByteArray> m_saved;
};

// A proxy (or a proxy exception) in the test's environment would take the requests away from the
// test server.
class NoProxyEnvironment {
    // Each {} is an empty optional, which clears the variable for the life of the fixture. Both
    // spellings are listed because curl accepts upper case for some of these names.
    EnvVar m_vars[8] = { { "http_proxy", {} }, { "HTTP_PROXY", {} }, { "https_proxy", {} }, { "HTTPS_PROXY", {} },
        { "all_proxy", {} }, { "ALL_PROXY", {} }, { "no_proxy", {} }, { "NO_PROXY", {} } };
};

// Sets the download's time limits, in milliseconds, for one scope. The destructor goes back to the
// defaults and not to the values found, so an inner object would also end the limits of an outer
// one.
class Timeouts {
public:
    Timeouts(long connectMs, long stallMs, long totalMs = inet::DefaultTotalMs)
    {
        inet::SetTimeouts(connectMs, stallMs, totalMs);
    }
    ~Timeouts() { inet::SetTimeouts(inet::DefaultConnectMs, inet::DefaultStallMs, inet::DefaultTotalMs); }
};

// Installs a check for the current thread that ends a transfer by returning true. The destructor
// leaves no check at all, whatever was there before. Whatever the check captures by reference has
// to live as long as this object.
class AbortCheck {
public:
    explicit AbortCheck(std::function<bool()> check) { inet::SetAbortCheck(std::move(check)); }
    ~AbortCheck() { inet::SetAbortCheck({}); }
};

// ASCII whose period (36) does not divide the chunk size, so a lost or repeated chunk shows.
QByteArray Pattern(qsizetype n)
{
    static const char alphabet[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    QByteArray bytes(n, Qt::Uninitialized);
    // 256 is 7 * 36 + 4, so the second chunk starts at '4' and the third at '8'. The modulus also
    // keeps the array's closing NUL out of the pattern.
    for (qsizetype i = 0; i < n; ++i)
        bytes[i] = alphabet[i % 36];
    return bytes;
}

// The shared ground of the download tests. GoogleTest builds a new fixture for each test, so
// neither routes nor recorded requests carry over from one test to the next.
class LoopbackTest : public ::testing::Test {
protected:
    // What DownloadURL leaves in a text that held something before.
    std::int32_t Get(const QString& url, QString& text, std::uint32_t flags = RequestFlags)
    {
        // Without old content, a test for empty text after a failure would also pass if
        // DownloadURL had not touched the text.
        text = QStringLiteral("stale");
        return DownloadURL(url, flags, text);
    }

    // Declared before the server, so the variables are cleared before the server is built and
    // restored after it is gone.
    NoProxyEnvironment noProxy;
    TestHttpServer server;
};

// The two empty classes only give the tests two suite names: Download goes through DownloadURL,
// InetHandles mostly calls the inet functions directly.
class Download : public LoopbackTest { };
class InetHandles : public LoopbackTest { };

// The sizes lie around the 256-byte chunk of DownloadURL: 256 fills one chunk exactly and needs a
// further read of 0 bytes to end, 257 leaves one byte for a second chunk. In the other rows, a
// character straddles a border when the chunks are filled; offsets count from 0, so bytes 254-256
// put two bytes before the border and one after it.
TEST_F(Download, BodiesComeBackByteForByteAcrossChunkBorders)
{
    const struct {
        const char* name;
        QByteArray body;
    } cases[] = {
        { "empty", {} },
        { "255 bytes", Pattern(255) },
        { "256 bytes", Pattern(256) },
        { "257 bytes", Pattern(257) },
        { "512 bytes", Pattern(512) },
        { "two-byte character on bytes 255-256", Pattern(255) + "\xC3\xA9" + Pattern(10) },
        { "three-byte character on bytes 254-256", Pattern(254) + "\xE2\x82\xAC" + Pattern(10) },
        { "four-byte character on bytes 255-258", Pattern(255) + "\xF0\x9F\x98\x80" + Pattern(300) },
        { "three-byte character on bytes 511-513", Pattern(511) + "\xE2\x82\xAC" },
    };
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A path of its own for each row, so a route set for an earlier row cannot answer.
        const QByteArray path = "/body/" + QByteArray::number(i++);
        server.Fixed(path, c.body);
        QString text;
        ASSERT_EQ(Get(server.Url(QString::fromLatin1(path)), text), 0);
        // Compared as bytes: a character decoded in two halves would have become U+FFFD and would
        // encode to something else here.
        EXPECT_EQ(text.toUtf8(), c.body);
        EXPECT_EQ(text.isEmpty(), c.body.isEmpty());
    }
}

// An HTTP error status is not a failing call. DownloadURL returns 0 with the page as text, so
// telling a version file from an error page is left to whoever reads the text.
TEST_F(Download, ErrorPageIsTheBody)
{
    const struct {
        int status;
        QByteArray body;
    } cases[] = {
        { 404, "<html>no such version file</html>" },
        { 500, "<html>server fault</html>" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        const QByteArray path = "/status/" + QByteArray::number(c.status);
        server.Fixed(path, c.body, c.status);
        QString text;
        EXPECT_EQ(Get(server.Url(QString::fromLatin1(path)), text), 0);
        EXPECT_EQ(text.toUtf8(), c.body);
    }
}

TEST_F(Download, RequestIsOneGetWithTheAgentNoCacheAndNoCookie)
{
    // Shared by the plain request and the one after the redirect, since a later hop must carry the
    // same headers as the first.
    auto expectHeaders = [](const testing_http::RecordedRequest& r) {
        EXPECT_EQ(r.method, "GET");
        EXPECT_EQ(r.Header("User-Agent"), "varelon");
        EXPECT_EQ(r.Header("Pragma"), "no-cache");
        EXPECT_EQ(r.Header("Cache-Control"), "no-cache");
        EXPECT_EQ(r.HeaderCount("Cookie"), 0);
    };
    server.Fixed("/version", "1.0.3");
    QString text;
    ASSERT_EQ(Get(server.Url("/version"), text), 0);
    const auto requests = server.Requests();
    // An assertion and not an expectation, because the next line indexes the list.
    ASSERT_EQ(requests.size(), 1u);
    expectHeaders(requests[0]);

    // A cookie engine would send a cookie set on the way back on the next hop.
    server.ClearRequests();
    // Path=/ makes the cookie valid for /after too, so its absence there is not a matter of scope.
    server.Redirect("/login", "/after", 302, { { "Set-Cookie", "session=1; Path=/" } });
    server.Fixed("/after", "after");
    ASSERT_EQ(Get(server.Url("/login"), text), 0);
    EXPECT_EQ(text, "after");
    ASSERT_EQ(server.RequestsFor("/after").size(), 1u);
    expectHeaders(server.RequestsFor("/after")[0]);
}

TEST_F(Download, NoCacheHeadersFollowTheFlags)
{
    const struct {
        std::uint32_t flags;
        bool noCache;
    } cases[] = {
        { 0, false },
        { inet::INTERNET_FLAG_NO_CACHE_WRITE | inet::INTERNET_FLAG_NO_COOKIES | inet::INTERNET_FLAG_NO_UI, false },
        { inet::INTERNET_FLAG_PRAGMA_NOCACHE, true },
        { inet::INTERNET_FLAG_RELOAD, true },
        { RequestFlags, true },
    };
    server.Fixed("/v", "v");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        server.ClearRequests();
        QString text;
        ASSERT_EQ(Get(server.Url("/v"), text, c.flags), 0);
        const auto requests = server.Requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].HeaderCount("Pragma"), c.noCache ? 1 : 0);
        EXPECT_EQ(requests[0].HeaderCount("Cache-Control"), c.noCache ? 1 : 0);
    }
}

TEST_F(Download, FailureGivesCurlsCodeAndEmptyText)
{
    // Lives to the end of the test, as its port number is used in two rows.
    const RefusingPort closed;
    const QString closedUrl = QStringLiteral("http://127.0.0.1:%1/").arg(closed.Port());
    // The ftp row points at the refusing port on purpose: if a connection were tried, the code
    // would be CURLE_COULDNT_CONNECT. CURLE_UNSUPPORTED_PROTOCOL therefore shows that the scheme
    // was turned down before connecting.
    const struct {
        const char* name;
        QString url;
        std::int32_t code;
    } cases[] = {
        // A 64-character label cannot be a host name: the lookup fails without asking any name server.
        { "unresolvable host", QStringLiteral("http://%1.invalid/").arg(QString(64, QLatin1Char('a'))),
            CURLE_COULDNT_RESOLVE_HOST },
        { "refused connection", closedUrl, CURLE_COULDNT_CONNECT },
        { "file URL", QStringLiteral("file:///etc/passwd"), CURLE_UNSUPPORTED_PROTOCOL },
        { "ftp URL", QStringLiteral("ftp://127.0.0.1:%1/").arg(closed.Port()), CURLE_UNSUPPORTED_PROTOCOL },
        { "no host", QStringLiteral("http://"), CURLE_URL_MALFORMAT },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString text;
        EXPECT_EQ(Get(c.url, text), c.code);
        EXPECT_TRUE(text.isEmpty());
    }
    // None of the rows names the test server, so a recorded request would mean that a URL had been
    // led astray.
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(Download, SilentOrStalledServerTimesOut)
{
    // The connect limit is ten times the stall limit, and the total limit keeps its default, which
    // leaves the 200 ms stall as the one expected to strike.
    const Timeouts shortTimeouts(2000, 200);
    server.NeverAnswer("/silent");
    server.StallAfter("/stalled", Pattern(1000), 100);
    for (const char* path : { "/silent", "/stalled" }) {
        SCOPED_TRACE(path);
        QString text;
        EXPECT_EQ(Get(server.Url(QString::fromLatin1(path)), text), CURLE_OPERATION_TIMEDOUT);
        // Also holds for /stalled: a partly received body is dropped, not handed over cut short.
        EXPECT_TRUE(text.isEmpty());
        // Connected and asked: the stall, not the connect, timed out.
        EXPECT_EQ(server.RequestsFor(path).size(), 1u);
    }
}

// The cap is inclusive: a body of exactly MaxBodyBytes passes and one more byte fails. The rows
// without a Content-Length end only when the connection closes, so there the excess can be found
// only by counting what arrives.
TEST_F(Download, BodyIsCappedAtOneMebibyte)
{
    const qsizetype max = inet::MaxBodyBytes;
    const struct {
        const char* name;
        qsizetype size; // 0: endless
        bool contentLength;
        std::int32_t code;
    } cases[] = {
        { "exactly the cap, announced", max, true, 0 },
        { "exactly the cap, until close", max, false, 0 },
        { "one byte over, announced", max + 1, true, CURLE_FILESIZE_EXCEEDED },
        { "one byte over, until close", max + 1, false, CURLE_FILESIZE_EXCEEDED },
        { "endless", 0, false, CURLE_FILESIZE_EXCEEDED },
    };
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray path = "/big/" + QByteArray::number(i++);
        if (c.size == 0) {
            server.Endless(path);
        } else {
            testing_http::Route route;
            route.body = Pattern(c.size);
            route.contentLength = c.contentLength;
            server.SetRoute(path, route);
        }
        QString text;
        EXPECT_EQ(Get(server.Url(QString::fromLatin1(path)), text), c.code);
        // The pattern is ASCII, so the UTF-16 length of the text equals the number of bytes. Over
        // the cap the text is empty, not the first mebibyte.
        EXPECT_EQ(text.size(), c.code == 0 ? c.size : 0);
    }
}

// Header lines of exactly n bytes in all, CRLFs included, none longer than 1000 bytes.
QByteArray HeaderLines(qsizetype n)
{
    QByteArray lines;
    while (n > 0) {
        // The name, colon, space and line end take 7 bytes, so n must be 0 or at least 7. For n =
        // 1003 a full line would leave 3 bytes; the first line therefore takes 993 and the last
        // one 10.
        const qsizetype size = std::min<qsizetype>(n, 1000);
        // A line shorter than "X-F: \r\n" would not be a header: the last one takes the rest.
        const qsizetype take = n - size > 0 && n - size < 7 ? size - 7 : size;
        lines += "X-F: " + QByteArray(take - 7, 'f') + "\r\n";
        n -= take;
    }
    return lines;
}

TEST_F(Download, StatusHeadersAndTrailersTogetherAreCapped)
{
    // Both heads stop before the closing blank line, so that the pieces sent after them still
    // count as header lines, or as trailer lines behind the last chunk of size 0. The suffix of
    // each row supplies what is left.
    const QByteArray chunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nok\r\n0\r\n";
    const QByteArray plain = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n";
    const QByteArray line = HeaderLines(1000);
    // What curl passes on as header bytes besides the filler: the status line, Content-Length, the blank line.
    const qsizetype fill = inet::MaxHeaderBytes - plain.size() - 2;
    const struct {
        const char* name;
        QByteArray prefix, piece;
        qint64 repeat;
        QByteArray suffix;
        // -1 asks for a failure but leaves its code open.
        std::int32_t code;
    } cases[] = {
        { "headers exactly at the cap", plain + HeaderLines(fill), {}, 0, "\r\nok", 0 },
        { "one byte over", plain + HeaderLines(fill + 1), {}, 0, "\r\nok", CURLE_FILESIZE_EXCEEDED },
        { "4 MB of header lines", plain, line, 4000, "\r\nok", CURLE_FILESIZE_EXCEEDED },
        { "4 MB of trailer lines", chunked, line, 4000, "\r\n", CURLE_FILESIZE_EXCEEDED },
        { "one header line of 4 MB", plain + "X-Long: ", QByteArray(1000, 'h'), 4000, "\r\n\r\nok", -1 },
        { "one trailer line of 4 MB", chunked + "X-Long: ", QByteArray(1000, 't'), 4000, "\r\n\r\n", -1 },
        { "a status line of 4 MB", "HTTP/1.1 200 ", QByteArray(1000, 'O'), 4000, "\r\nContent-Length: 2\r\n\r\nok",
            -1 },
    };
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray path = "/head/" + QByteArray::number(i++);
        server.Raw(path, c.prefix, c.piece, c.repeat, 0, c.suffix);
        QString text;
        const std::int32_t code = Get(server.Url(QString::fromLatin1(path)), text);
        if (c.code < 0)
            EXPECT_NE(code, 0);
        else
            EXPECT_EQ(code, c.code);
        // The two body bytes of a refused response must not show up either, not even in the
        // trailer rows, where they arrive before the excess.
        EXPECT_EQ(text, c.code == 0 ? QStringLiteral("ok") : QString());
    }

    // Each hop alone is well under the cap, together they are over it.
    const QByteArray hop = "HTTP/1.1 302 Found\r\nContent-Length: 0\r\nLocation: /hop/";
    // Two such hops make about two thirds of the cap, four make about four thirds.
    const QByteArray big = HeaderLines(inet::MaxHeaderBytes / 3);
    for (int n = 1; n <= 4; ++n)
        server.Raw("/hop/" + QByteArray::number(n), hop + QByteArray::number(n - 1) + "\r\n" + big, {}, 0, 0, "\r\n");
    server.Fixed("/hop/0", "ok");
    QString text;
    // Four redirects are within the limit of five, so the failure can come only from the sum of
    // the headers.
    EXPECT_EQ(Get(server.Url("/hop/4"), text), CURLE_FILESIZE_EXCEEDED);
    // Run after the failed chain, so it also shows that the sum starts again with each request.
    EXPECT_EQ(Get(server.Url("/hop/2"), text), 0);
    EXPECT_EQ(text, "ok");
}

TEST_F(Download, OnlyBodyBytesKeepATransferFromStalling)
{
    const Timeouts shortTimeouts(2000, 500);
    const QByteArray chunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nok\r\n0\r\n";
    // In the first three rows 1.5 s pass with no body byte, three times the stall limit, although
    // something arrives every 50 ms. The "2;x" of the third row leaves the chunk's size line open,
    // so the pieces lengthen that line and give no data. The last two rows are the counterproof:
    // the same pace, but each piece holds one body byte, and the transfer completes.
    const struct {
        const char* name;
        QByteArray prefix, piece;
        QByteArray suffix;
        std::int32_t code;
        QString text;
    } cases[] = {
        // 30 pieces 50 ms apart: 1.5 s in all, each gap far within the 500 ms stall limit.
        { "header lines trickled", "HTTP/1.1 200 OK\r\n", "X-H: h\r\n", "Content-Length: 2\r\n\r\nok",
            CURLE_OPERATION_TIMEDOUT, {} },
        { "trailer lines trickled", chunked, "X-T: t\r\n", "\r\n", CURLE_OPERATION_TIMEDOUT, {} },
        { "chunk extensions trickled", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2;x", "x",
            "\r\nok\r\n0\r\n\r\n", CURLE_OPERATION_TIMEDOUT, {} },
        { "body trickled", "HTTP/1.1 200 OK\r\nContent-Length: 30\r\n\r\n", "b", {}, 0, QString(30, QLatin1Char('b')) },
        { "chunked body trickled", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n", "1\r\nb\r\n", "0\r\n\r\n",
            0, QString(30, QLatin1Char('b')) },
    };
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray path = "/trickle/" + QByteArray::number(i++);
        // 30 is the number of pieces and 50 the pause between them in milliseconds.
        server.Raw(path, c.prefix, c.piece, 30, 50, c.suffix);
        QString text;
        EXPECT_EQ(Get(server.Url(QString::fromLatin1(path)), text), c.code);
        EXPECT_EQ(text, c.text);
    }
}

TEST_F(Download, ABodyThatNeverStallsStillEndsAtTheTotalLimit)
{
    // A byte every 100 ms for 4 s: never a stall, but over the whole request's 1.5 s.
    const Timeouts shortTimeouts(2000, 1000, 1500);
    // The stall limit is ten times the gap between two bytes. This matters because both limits
    // report the same code, so only the choice of numbers tells which one ended the transfer.
    server.Raw("/steady", "HTTP/1.1 200 OK\r\nContent-Length: 40\r\n\r\n", "b", 40, 100);
    QString text;
    EXPECT_EQ(Get(server.Url("/steady"), text), CURLE_OPERATION_TIMEDOUT);
    // By then about 15 of the 40 bytes have come; none of them is handed over.
    EXPECT_TRUE(text.isEmpty());
}

// /hop/n takes n redirects to reach /hop/0, so /hop/5 uses the limit up exactly and /hop/6 goes
// one beyond it. A redirect to a file URL fails with the same code as a file URL asked for
// directly.
TEST_F(Download, RedirectsAreFollowedToHttpOnlyAndAtMostFive)
{
    server.Fixed("/target", "arrived");
    server.Redirect("/relative", "/target");
    server.Redirect("/absolute", server.Url("/target").toUtf8(), 301);
    server.Redirect("/to-file", "file:///etc/passwd");
    // Without a limit this one would never end.
    server.Redirect("/loop", "/loop", 307);
    server.Fixed("/hop/0", "arrived");
    for (int n = 1; n <= 6; ++n)
        server.Redirect("/hop/" + QByteArray::number(n), "/hop/" + QByteArray::number(n - 1));
    const struct {
        const char* path;
        std::int32_t code;
    } cases[] = {
        { "/relative", 0 },
        { "/absolute", 0 },
        { "/hop/5", 0 },
        { "/to-file", CURLE_UNSUPPORTED_PROTOCOL },
        { "/hop/6", CURLE_TOO_MANY_REDIRECTS },
        { "/loop", CURLE_TOO_MANY_REDIRECTS },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        QString text;
        EXPECT_EQ(Get(server.Url(QString::fromLatin1(c.path)), text), c.code);
        EXPECT_EQ(text, c.code == 0 ? QStringLiteral("arrived") : QString());
    }
}

TEST_F(Download, UsesTheProxyFromTheEnvironment)
{
    // Set over the cleared variable of the fixture, which also cleared no_proxy, so no exception
    // can send the request past the proxy.
    const EnvVar proxy("http_proxy", QStringLiteral("http://127.0.0.1:%1").arg(server.Port()).toUtf8());
    server.Fixed("/x", "through the proxy");
    QString text;
    // The proxy takes the whole URL, so example.invalid is never resolved.
    ASSERT_EQ(Get(QStringLiteral("http://example.invalid/x"), text), 0);
    EXPECT_EQ(text, "through the proxy");
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    // A client writes the whole URL into the request line only for a proxy; a direct request would
    // show just "/x".
    EXPECT_EQ(requests[0].target, "http://example.invalid/x");
}

TEST_F(Download, AbortCheckOfTheThreadStopsAStalledTransfer)
{
    // A stall limit well above the check's poll, so that only the check can end the transfer.
    const Timeouts timeouts(2000, 20000);
    server.StallAfter("/stalled", Pattern(1000), 10);
    {
        // True only once the server has recorded the request, so the abort meets a transfer under
        // way and not one that has yet to begin. The block ends the check before the next
        // download.
        const AbortCheck check([this] { return !server.RequestsFor("/stalled").empty(); });
        QString text;
        EXPECT_EQ(Get(server.Url("/stalled"), text), CURLE_ABORTED_BY_CALLBACK);
        EXPECT_TRUE(text.isEmpty());
    }
    // Another thread's check, left in place there, does not reach this thread.
    std::thread([] { inet::SetAbortCheck([] { return true; }); }).join();
    // The other thread's check asks to abort at once, so if it were shared this download would
    // fail.
    server.Fixed("/ok", "fine");
    QString text;
    EXPECT_EQ(Get(server.Url("/ok"), text), 0);
    EXPECT_EQ(text, "fine");
}

// The check throws while the transfer runs, and DownloadURL has to close its handles and raise the
// error again instead of returning a number. An exception that is not a RuntimeError arrives as
// errInternal, with its what() text as the description and an empty source.
TEST_F(Download, ErrorRaisedDuringTheTransferIsRethrownAsTheSameRuntimeError)
{
    server.StallAfter("/stalled", Pattern(1000), 10);
    // The lambdas state "-> bool" because their bodies only throw: the deduced type would be void,
    // which std::function<bool()> does not accept.
    const struct {
        const char* name;
        std::function<bool()> check;
        std::int32_t number;
        QString description;
        QString source;
    } cases[] = {
        { "runtime error", []() -> bool { rt::Raise(rt::errInvalidProcedureCall, "CheckSource", "Check described"); },
            rt::errInvalidProcedureCall, "Check described", "CheckSource" },
        { "other exception", []() -> bool { throw std::runtime_error("check broke"); }, rt::errInternal, "check broke",
            {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const AbortCheck check(c.check);
        QString text;
        try {
            Get(server.Url("/stalled"), text);
            // Reached only when Get returns normally, which is a failure here whatever it
            // returned.
            ADD_FAILURE() << "no error raised";
        } catch (const rt::RuntimeError& e) {
            EXPECT_EQ(e.Number(), c.number);
            EXPECT_EQ(e.Description(), c.description);
            EXPECT_EQ(e.Source(), c.source);
        }
        // The text is declared outside the try block so that its state after the throw can be
        // seen: the old content is gone although no result came back.
        EXPECT_TRUE(text.isEmpty());
    }
}

// Two ways to fail that look alike in the event, a number with empty data, but differ in the URL:
// an error raised inside the download leaves RequestURL empty, while an error code from a call
// leaves it as asked.
TEST_F(Download, TheWebClientReportsAnErrorInsideItsDownloadIdleAndWithoutItsUrl)
{
    const RefusingPort closed;
    server.StallAfter("/stalled", Pattern(1000), 10);
    const struct {
        const char* name;
        QString url;
        std::function<bool()> check;
        std::int32_t number;
        bool urlKept;
    } cases[] = {
        { "an error raised in the download", server.Url("/stalled"),
            []() -> bool { rt::Raise(rt::errInvalidProcedureCall, "CheckSource", "Check described"); },
            rt::errInvalidProcedureCall, false },
        { "a failing call", QStringLiteral("http://127.0.0.1:%1/").arg(closed.Port()), {}, CURLE_COULDNT_CONNECT,
            true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const AbortCheck check(c.check);
        clsPrivateWeb web;
        struct Seen {
            std::int32_t number;
            QString data, url;
            bool active;
        };
        std::vector<Seen> seen;
        // URL and activity are read inside the event, because a listener may act on them right
        // there; read after the wait they would prove nothing about that moment.
        web.DataCollected = [&](std::int32_t n, const QString& d) {
            seen.push_back({ n, d, web.RequestURL(), web.IsActive() });
        };
        ASSERT_EQ(web.GetURL(c.url), 0);
        // GetURL only starts the request. The event comes later, while WaitFor runs.
        EXPECT_TRUE(web.IsActive());
        ASSERT_TRUE(testing_support::WaitFor([&] { return !seen.empty(); }, 20000));
        // Gives a second event time to arrive, so that the count of 1 means exactly one.
        testing_support::Pump(50);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].number, c.number);
        EXPECT_EQ(seen[0].data, QString());
        EXPECT_FALSE(seen[0].active) << "idle before the event";
        EXPECT_EQ(seen[0].url, c.urlKept ? c.url : QString());
        EXPECT_EQ(web.GetURL(c.url), 0) << "ready for the next request";
    }
}

TEST_F(Download, UrlWithNulOrBrokenUtf16ReachesNoOtherResource)
{
    server.Fixed("/a", "the wrong resource");
    QString text;
    const QString withNul = server.Url("/a") + QChar(0) + QStringLiteral("b");
    // 0 although no route has this path: an answer for an unknown page is still a completed
    // download.
    EXPECT_EQ(Get(withNul, text), 0);
    EXPECT_NE(text, "the wrong resource");
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    // The part behind the NUL is still there, so the URL was not cut at it.
    EXPECT_EQ(requests[0].target, "/a%00b");

    // Qt's own encoding would make it '?', the start of a query.
    server.ClearRequests();
    // U+D800 is the first half of a pair and 'b' cannot be the second, so UrlBytes replaces it
    // with U+FFFD.
    const QString loneSurrogate = server.Url("/a") + QChar(0xD800) + QStringLiteral("b");
    // The result is left unchecked: what counts is which path reached the server, and the loop
    // below also accepts that none did.
    Get(loneSurrogate, text);
    EXPECT_NE(text, "the wrong resource");
    for (const auto& r : server.Requests())
        EXPECT_NE(r.path, "/a") << r.target.toStdString();
}

TEST_F(InetHandles, ReadFileInAnyPieceSizeGivesTheBodyExactly)
{
    // 1024 bytes, each byte value four times, NUL and invalid UTF-8 included. That is why the test
    // reads through the handles: DownloadURL would decode the bytes.
    QByteArray body;
    for (int round = 0; round < 4; ++round)
        for (int b = 0; b < 256; ++b)
            body += char(b);
    server.Fixed("/bin", body);
    // 3, 7, 255 and 1000 do not divide 1024 and leave a short last piece, 1024 takes the body in
    // one full piece, and 4096 is larger than the body.
    for (const std::uint32_t piece : { 1u, 3u, 7u, 255u, 256u, 1000u, 1024u, 4096u }) {
        SCOPED_TRACE(piece);
        inet::HINTERNET root = inet::InternetOpenA("t", inet::INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
        ASSERT_NE(root, nullptr);
        inet::HINTERNET file = inet::InternetOpenUrlA(root, server.Url("/bin").toUtf8().constData(), nullptr, 0, 0, 0);
        ASSERT_NE(file, nullptr) << inet::GetLastError();
        QByteArray got;
        std::vector<char> buffer(piece);
        std::uint32_t read = 0;
        // A failed read ends the loop just as the end of the body does; the comparison after it
        // then shows the missing bytes.
        while (inet::InternetReadFile(file, buffer.data(), piece, &read) && read > 0) {
            ASSERT_LE(read, piece);
            got.append(buffer.data(), read);
        }
        EXPECT_EQ(got, body);
        // At the end it stays at the end.
        read = 99;
        // Success with 0 bytes is the sign of the end. The 99 put in before shows that the call
        // itself writes the 0.
        EXPECT_TRUE(inet::InternetReadFile(file, buffer.data(), piece, &read));
        EXPECT_EQ(read, 0u);
        EXPECT_TRUE(inet::InternetCloseHandle(file));
        EXPECT_TRUE(inet::InternetCloseHandle(root));
    }
}

TEST_F(InetHandles, ExtraHeadersReachTheServer)
{
    server.Fixed("/h", "h");
    // ~0u asks for the headers up to the closing NUL. The length 8 covers just "X-One: 1", without
    // its line end, so the second header must not be sent.
    const struct {
        const char* name;
        const char* headers;
        std::uint32_t length;
        bool second;
    } cases[] = {
        { "zero-terminated", "X-One: 1\r\nX-Two: 2\r\n", ~0u, true },
        { "by length", "X-One: 1\r\nX-Two: 2\r\n", 8, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.ClearRequests();
        inet::HINTERNET root = inet::InternetOpenA("t", inet::INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
        ASSERT_NE(root, nullptr);
        inet::HINTERNET file
            = inet::InternetOpenUrlA(root, server.Url("/h").toUtf8().constData(), c.headers, c.length, 0, 0);
        ASSERT_NE(file, nullptr) << inet::GetLastError();
        // The body is never read: the request is on record once the URL has been opened.
        inet::InternetCloseHandle(file);
        inet::InternetCloseHandle(root);
        const auto requests = server.Requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].Header("X-One"), "1");
        EXPECT_EQ(requests[0].HeaderCount("X-Two"), c.second ? 1 : 0);
    }
}

// Wrong arguments and wrong handles must give null or false, not a crash. The two kinds of handle
// are not interchangeable: the root cannot be read from, and a file handle cannot open a URL.
TEST_F(InetHandles, MisuseIsRefusedWithAnError)
{
    server.Fixed("/m", "m");
    const QByteArray url = server.Url("/m").toUtf8();
    std::uint32_t read = 0;
    char buffer[8];

    EXPECT_FALSE(inet::InternetCloseHandle(nullptr));
    EXPECT_EQ(inet::InternetOpenA("t", 1, nullptr, nullptr, 0), nullptr);
    EXPECT_EQ(inet::GetLastError(), std::uint32_t(CURLE_BAD_FUNCTION_ARGUMENT));
    EXPECT_EQ(inet::InternetOpenUrlA(nullptr, url.constData(), nullptr, 0, 0, 0), nullptr);
    EXPECT_EQ(inet::GetLastError(), std::uint32_t(CURLE_BAD_FUNCTION_ARGUMENT));
    EXPECT_FALSE(inet::InternetReadFile(nullptr, buffer, sizeof buffer, &read));

    inet::HINTERNET root = inet::InternetOpenA("t", inet::INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(inet::InternetOpenUrlA(root, nullptr, nullptr, 0, 0, 0), nullptr);
    EXPECT_FALSE(inet::InternetReadFile(root, buffer, sizeof buffer, &read));
    inet::HINTERNET file = inet::InternetOpenUrlA(root, url.constData(), nullptr, 0, 0, 0);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(inet::InternetOpenUrlA(file, url.constData(), nullptr, 0, 0, 0), nullptr);
    EXPECT_FALSE(inet::InternetReadFile(file, nullptr, sizeof buffer, &read));
    EXPECT_FALSE(inet::InternetReadFile(file, buffer, sizeof buffer, nullptr));
    // The refused calls before this left both handles valid, so each can still be closed once.
    EXPECT_TRUE(inet::InternetCloseHandle(file));
    EXPECT_TRUE(inet::InternetCloseHandle(root));
    // Closed handles are unknown now: refused, never touched.
    EXPECT_FALSE(inet::InternetReadFile(file, buffer, sizeof buffer, &read));
    EXPECT_FALSE(inet::InternetCloseHandle(file));
    EXPECT_FALSE(inet::InternetCloseHandle(root));
}

} // namespace
