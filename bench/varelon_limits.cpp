// varelon_limits: what a hostile peer costs the update-check server, seen from outside. A private
// bus starts the varelon registered in a service folder (the build's, or another build's); a
// loopback HTTP server plays the hostile web server; the server's /proc status gives its memory and
// threads. Every loop is bounded in time, and the flood also in the server's memory.
//   varelon_limits [--services DIR] [--flood-seconds N] [--loop-seconds N] [--max-rss-mib N]
#include "PrivateBus.h"
#include "TestHttpServer.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <cstdio>
#include <memory>
#include <optional>

namespace {

// Puts two loads on a D-Bus service and prints what they cost its process; it reports figures and
// does not judge them, so only a failed setup gives a non-zero exit code. main() brings up the
// bus, then runs the trailer flood and the create/release loops in turn, each on its own named
// connection. Both create an object first, because the service's pid is looked up afterwards and
// every memory sample is read by that pid. The completion signal arrives through the Qt event
// loop, so waiting has to go through Pump() rather than a plain sleep.
const QString Service = QStringLiteral("org.orvane.Varelon");
const QString Factory = QStringLiteral("/org/orvane/Varelon");
const QString FactoryInterface = QStringLiteral("org.orvane.Varelon.Factory");
const QString ObjectInterface = QStringLiteral("org.orvane.Varelon.UpdateCheck");

// Values in KiB as the kernel reports them, and a thread count. A field stays at -1 when its line
// was not found or the process is gone, so a vanished server cannot look like one using 0 KiB.
struct Status {
    qint64 rssKiB = -1, hwmKiB = -1, threads = -1;
};

Status Read(quint32 pid)
{
    Status s;
    QFile file(QStringLiteral("/proc/%1/status").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return s;
    for (const QByteArray& line : file.readAll().split('\n')) {
        // Takes the first word after the colon: "VmRSS:   20480 kB" is trimmed to "20480 kB",
        // split at the space and read as 20480.
        const auto value = [&] { return line.mid(line.indexOf(':') + 1).trimmed().split(' ').value(0).toLongLong(); };
        if (line.startsWith("VmRSS:"))
            s.rssKiB = value();
        else if (line.startsWith("VmHWM:"))
            s.hwmKiB = value();
        else if (line.startsWith("Threads:"))
            s.threads = value();
    }
    return s;
}

double MiB(qint64 kib)
{
    return kib / 1024.0;
}

class Completion final : public QObject {
    Q_OBJECT
public:
    // Empty until the signal arrives, so that a check ending with 0 still counts as ended.
    std::optional<int> number;
public Q_SLOTS:
    void Done(int n, const QString&) { number = n; }
};

QString Create(QDBusConnection& bus)
{
    const QDBusMessage reply = bus.call(
        QDBusMessage::createMethodCall(Service, Factory, FactoryInterface, QStringLiteral("CreateUpdateCheck")));
    // An error reply becomes an empty path, which callers treat as a refusal.
    return reply.type() == QDBusMessage::ReplyMessage ? reply.arguments().value(0).value<QDBusObjectPath>().path()
                                                      : QString();
}

bool Release(QDBusConnection& bus, const QString& path)
{
    QDBusMessage m = QDBusMessage::createMethodCall(Service, Factory, FactoryInterface, QStringLiteral("Release"));
    m << QVariant::fromValue(QDBusObjectPath(path));
    return bus.call(m).type() == QDBusMessage::ReplyMessage;
}

void Pump(int ms)
{
    QElapsedTimer t;
    t.start();
    // The body runs before the time is tested, so even Pump(0) handles pending events once. The
    // short sleep keeps the wait from taking a whole core away from the server being measured.
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    } while (t.elapsed() < ms);
}

// Endless chunked trailers of 1,000 bytes each, after a body of two bytes and its last chunk.
int TrailerFlood(const PrivateBus& privateBus, int seconds, qint64 maxRssKiB)
{
    testing_http::TestHttpServer web;
    // The header name and ": " take 5 bytes, the value 993 and the line end 2, which makes the
    // 1,000 bytes of each trailer.
    web.Raw("/flood", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nok\r\n0\r\n",
        "X-T: " + QByteArray(993, 't') + "\r\n", -1);
    QDBusConnection bus = privateBus.Connect(QStringLiteral("flood"));
    const QString path = Create(bus);
    const quint32 pid = privateBus.OwnerPid(Service);
    if (path.isEmpty() || pid == 0) {
        std::fprintf(stderr, "varelon_limits: no object\n");
        return 1;
    }
    Completion done;
    // Connected before StartCheck is sent, so that a check that ends at once is not missed.
    bus.connect(
        QString(), path, ObjectInterface, QStringLiteral("UpdateCheckComplete"), &done, SLOT(Done(int, QString)));
    const Status start = Read(pid);
    QDBusMessage m = QDBusMessage::createMethodCall(Service, path, ObjectInterface, QStringLiteral("StartCheck"));
    m << web.Url(QStringLiteral("/flood"));
    bus.call(m);
    QElapsedTimer clock;
    clock.start();
    Status peak;
    bool stoppedAtCeiling = false;
    int nextMark = 0;
    const int marks[] = { 5, 30, 60 };
    // Done() can only run inside Pump(), so the result is noticed at the next pass, up to about
    // 100 ms late.
    while (!done.number && clock.elapsed() < seconds * 1000LL) {
        Pump(100);
        const Status s = Read(pid);
        peak.rssKiB = std::max(peak.rssKiB, s.rssKiB);
        // Marks are tested after the pump, so the one equal to the time limit is still printed:
        // with 60 s, a pass entered at 59.95 s reaches this line at about 60.05 s. Marks beyond
        // the limit are skipped.
        if (nextMark < 3 && clock.elapsed() >= marks[nextMark] * 1000LL && marks[nextMark] <= seconds)
            std::printf("  at %2d s: RSS %.1f MiB\n", marks[nextMark++], MiB(s.rssKiB));
        if (s.rssKiB > maxRssKiB) {
            stoppedAtCeiling = true;
            break;
        }
    }
    const qint64 took = clock.elapsed();
    // Read before Release, while the object still exists. VmHWM is the kernel's own high-water
    // mark, so it also includes peaks between two samples.
    const Status atEnd = Read(pid);
    Release(bus, path);
    Pump(1500);
    std::printf(
        "trailer flood: server RSS before %.1f MiB; peak RSS (VmHWM) %.1f MiB; ", MiB(start.rssKiB), MiB(atEnd.hwmKiB));
    if (done.number)
        std::printf("the check ended after %.1f s with %d", took / 1000.0, *done.number);
    else
        std::printf("no end after %.1f s%s", took / 1000.0, stoppedAtCeiling ? " (stopped at the RSS ceiling)" : "");
    std::printf("; RSS when it ended %.1f MiB\n", MiB(atEnd.rssKiB));
    QDBusConnection::disconnectFromBus(QStringLiteral("flood"));
    return 0;
}

// Create and release as fast as the bus answers, one object held all along so the server stays.
int CreateReleaseLoops(const PrivateBus& privateBus, int seconds)
{
    QDBusConnection bus = privateBus.Connect(QStringLiteral("loops"));
    const QString held = Create(bus);
    const quint32 pid = privateBus.OwnerPid(Service);
    if (held.isEmpty() || pid == 0) {
        std::fprintf(stderr, "varelon_limits: no object\n");
        return 1;
    }
    const Status start = Read(pid);
    QElapsedTimer clock;
    clock.start();
    long cycles = 0, refused = 0;
    while (clock.elapsed() < seconds * 1000LL) {
        const QString path = Create(bus);
        // A failed creation has no path to release, and the short circuit skips that call. Either
        // failure counts once as refused, and the attempt still counts as a cycle.
        if (path.isEmpty() || !Release(bus, path))
            ++refused;
        ++cycles;
    }
    const Status atEnd = Read(pid);
    Pump(2000);
    // The held object is still there, so this is the same process after two idle seconds, and
    // shows how much of the growth was given back.
    const Status settled = Read(pid);
    std::printf("create/release: %ld cycles in %d s (%ld refused); server RSS %.1f MiB before, %.1f MiB after, "
                "peak (VmHWM) %.1f MiB, %.1f MiB 2 s later; threads %lld\n",
        cycles, seconds, refused, MiB(start.rssKiB), MiB(atEnd.rssKiB), MiB(atEnd.hwmKiB), MiB(settled.rssKiB),
        static_cast<long long>(settled.threads));
    Release(bus, held);
    QDBusConnection::disconnectFromBus(QStringLiteral("loops"));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString services;
    int floodSeconds = 60, loopSeconds = 60;
    qint64 maxRssMiB = 6144;
    const QStringList args = app.arguments();
    // Options come in name and value pairs. An unknown name is skipped together with its value,
    // and a last argument without a partner is ignored. A value that is not a number reads as 0,
    // which for the two durations means that run is left out.
    for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--services"))
            services = args[i + 1];
        else if (args[i] == QLatin1String("--flood-seconds"))
            floodSeconds = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--loop-seconds"))
            loopSeconds = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--max-rss-mib"))
            maxRssMiB = args[i + 1].toLongLong();
    }
    PrivateBus bus(PrivateBus::WithoutProxy(), services);
    if (!bus.Running()) {
        std::fprintf(stderr, "varelon_limits: %s\n", bus.Error().toLocal8Bit().constData());
        return 1;
    }
    int status = 0;
    // The ceiling is given in MiB but compared with KiB from /proc: 6144 becomes 6291456.
    if (floodSeconds > 0)
        status |= TrailerFlood(bus, floodSeconds, maxRssMiB * 1024);
    // A new server for the loops: the flood's has ended by now, or ends once its object is gone.
    Pump(1500);
    // Runs even if the flood failed; combining the results with OR keeps the earlier failure in
    // the exit code.
    if (loopSeconds > 0)
        status |= CreateReleaseLoops(bus, loopSeconds);
    return status;
}

#include "varelon_limits.moc"
