// An update check against a loopback server, from StartCheck to its UpdateCheckComplete, through
// the real varelon on a private session bus; beside it the same GET by the curl command and by the
// server's own download in process.
#include "PrivateBus.h"
#include "TestHttpServer.h"
#include "UpdateCheckClient.h"
#include "modInternetFunctions.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

const QByteArray History = "<p>Version 1.0.3</p>\r\n<p>The splitter keeps its place.</p>\r\n";

struct Setup {
    testing_http::TestHttpServer web;
    std::unique_ptr<PrivateBus> bus;
    QString url;
    Setup()
    {
        url = web.Url(QStringLiteral("/glyphary/version/versioncheck.asp"));
        web.Fixed("/glyphary/version/versioncheck.asp",
            "file=" + url.toUtf8() + "\r\nmajor=1\r\nminor=0\r\nbuild=3\r\nupdate=http://orvane.example/\r\n"
                + History);
        bus = std::make_unique<PrivateBus>();
    }
};

Setup& Shared()
{
    static Setup setup;
    return setup;
}

void BM_UpdateCheck_StartCheckToEvent(benchmark::State& state)
{
    Setup& s = Shared();
    if (!s.bus->Running()) {
        state.SkipWithError("no private bus");
        return;
    }
    QDBusConnection bus = s.bus->Connect(QStringLiteral("bench"));
    Varelon::UpdateCheckClient check(bus); // the server is started once, outside the timing
    QEventLoop loop;
    std::int32_t result = -1;
    check.UpdateCheckComplete = [&](std::int32_t n, const QString&) {
        result = n;
        loop.quit();
    };
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        check.StartCheck(s.url);
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        loop.exec();
        state.SetIterationTime(static_cast<double>(t.nsecsElapsed()) / 1e9);
        if (result != 0) {
            state.SkipWithError("the check failed");
            break;
        }
    }
}
BENCHMARK(BM_UpdateCheck_StartCheckToEvent)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_CurlCommand(benchmark::State& state)
{
    Setup& s = Shared();
    for (auto _ : state) {
        QProcess curl;
        curl.start(
            QStringLiteral("curl"), { QStringLiteral("-s"), QStringLiteral("-o"), QStringLiteral("/dev/null"), s.url });
        if (!curl.waitForFinished(20000) || curl.exitCode() != 0) {
            state.SkipWithError("curl failed");
            break;
        }
    }
}
BENCHMARK(BM_CurlCommand)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_DownloadURL_InProcess(benchmark::State& state)
{
    Setup& s = Shared();
    for (auto _ : state) {
        QString text;
        if (modInternetFunctions::DownloadURL(s.url, modInternetFunctions::RequestFlags, text) != 0) {
            state.SkipWithError("the download failed");
            break;
        }
        benchmark::DoNotOptimize(text);
    }
}
// A fixed count: the test server keeps a thread per connection until it stops, and a timed run of
// this fast loop, repeated, opened enough of them to fail to start another.
BENCHMARK(BM_DownloadURL_InProcess)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(500);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
