/*
 * Builds a private accessibility bus in steps that depend on each other: a session bus, the
 * launcher on it, then the registry on the bus whose address the launcher reports. The constructor
 * runs the whole sequence and blocks until it ends; a step that fails leaves its reason in m_error
 * and m_address empty. The destructor stops the servers in reverse order, with a kill by PID for
 * an accessibility bus that outlives its launcher.
 */
#include "AccessibilityBus.h"

#include "GlyphxProcess.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <csignal>

namespace {

const QString Launcher = QStringLiteral("/usr/libexec/at-spi-bus-launcher");
const QString Registry = QStringLiteral("/usr/libexec/at-spi2-registryd");
const QString Probe = QStringLiteral("accessibility-bus-probe");

// Tests the condition before looking at the clock, so it runs at least once; a slow condition can
// overrun the limit.
bool Poll(const std::function<bool()>& condition, int milliseconds)
{
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > milliseconds)
            return false;
        QThread::msleep(50);
    }
    return true;
}

// Alive and not yet a zombie waiting to be reaped.
bool Alive(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    // The command name stands in parentheses and may itself hold spaces or parentheses, so the
    // state is found from the last one: in "812 (dbus-daemon) S 1" it is the S two places on.
    const int close = line.lastIndexOf(')');
    return close > 0 && line.mid(close + 2, 1) != "Z";
}

} // namespace

AccessibilityBus::AccessibilityBus()
{
    Start();
}

void AccessibilityBus::Start()
{
    if (!m_runtime.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return;
    }
    QFile::setPermissions(m_runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment env = PrivateBus::WithoutProxy();
    // The launcher puts its bus's socket in the runtime folder; no display is told of it.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    env.remove(QStringLiteral("DISPLAY"));
    // An inherited address would lead the children to the desktop's own accessibility bus.
    env.remove(QStringLiteral("AT_SPI_BUS_ADDRESS"));
    env.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
    const QString services = m_runtime.filePath(QStringLiteral("services"));
    QDir().mkpath(services);
    m_session = std::make_unique<PrivateBus>(env, services);
    if (!m_session->Running()) {
        m_error = QStringLiteral("session bus: ") + m_session->Error();
        return;
    }

    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_session->Address());
    m_launcher.setProcessEnvironment(env);
    m_launcher.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_launcher.start(Launcher, { QStringLiteral("--launch-immediately") });
    if (!m_launcher.waitForStarted(10000)) {
        m_error = Launcher + QStringLiteral(" does not start (at-spi2-core)");
        return;
    }
    QString address;
    {
        QDBusConnection session = m_session->Connect(Probe);
        Poll(
            [&] {
                const QDBusReply<QString> reply
                    = session.call(QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"),
                        QStringLiteral("/org/a11y/bus"), QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")));
                address = reply.isValid() ? reply.value() : QString();
                // A launcher that has exited ends the wait at once instead of using up the 20
                // seconds.
                return !address.isEmpty() || m_launcher.state() == QProcess::NotRunning;
            },
            20000);
    }
    // Frees the connection name for the accessibility bus below; connectToBus hands back the
    // existing connection when a name is still in use.
    QDBusConnection::disconnectFromBus(Probe);
    if (address.isEmpty()) {
        m_error = QStringLiteral("the launcher gave no accessibility bus");
        return;
    }

    QDBusConnection bus = QDBusConnection::connectToBus(address, Probe);
    if (bus.interface()) {
        // The launcher starts this daemon, so no QProcess here knows its PID; the bus reports it
        // as the owner of its own name.
        const QDBusReply<uint> pid = bus.interface()->servicePid(QStringLiteral("org.freedesktop.DBus"));
        m_busPid = pid.isValid() ? pid.value() : 0;
    }
    // Our own registry, on the bus before anything could have the bus start one.
    env.insert(QStringLiteral("AT_SPI_BUS_ADDRESS"), address);
    m_registry.setProcessEnvironment(env);
    m_registry.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_registry.setStandardOutputFile(QProcess::nullDevice());
    m_registry.start(Registry, {});
    const QString registryName = QStringLiteral("org.a11y.atspi.Registry");
    // The name being taken is not enough: its owner must be the process started here, not a
    // registry that something else started.
    const bool registered = m_registry.waitForStarted(10000) && bus.interface()
        && Poll([&] { return bus.interface()->isServiceRegistered(registryName).value(); }, 20000)
        && bus.interface()->servicePid(registryName).value() == static_cast<uint>(m_registry.processId());
    QDBusConnection::disconnectFromBus(Probe);
    if (!registered) {
        m_error = QStringLiteral("the registry did not take the accessibility bus");
        return;
    }
    // Set last, since Running() goes by it.
    m_address = address;
}

bool AccessibilityBus::SetStatus(const QString& property, bool on)
{
    const QString name = QStringLiteral("accessibility-status-setter");
    bool done = false;
    {
        QDBusConnection session = m_session->Connect(name);
        QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"),
            QStringLiteral("/org/a11y/bus"), QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"));
        // The standard Set method takes the value as a variant, so a bare boolean would give the
        // call the wrong signature.
        call << QStringLiteral("org.a11y.Status") << property << QVariant::fromValue(QDBusVariant(on));
        done = session.call(call, QDBus::Block, 10000).type() == QDBusMessage::ReplyMessage;
    }
    QDBusConnection::disconnectFromBus(name);
    return done;
}

AccessibilityBus::~AccessibilityBus()
{
    EndProcess(m_registry);
    EndProcess(m_launcher); // it ends the bus it started
    // A PID of 0 means it was never learned, and kill with 0 would signal the test's own process
    // group.
    if (m_busPid > 0 && !Poll([&] { return !Alive(m_busPid); }, 5000))
        ::kill(static_cast<pid_t>(m_busPid), SIGKILL);
    // The session bus goes last, after the processes that were given its address.
    m_session.reset();
}
