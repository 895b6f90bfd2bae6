/*
 * Runs a dbus-daemon as a child process on a socket in a temporary folder and reads its address
 * from its standard output. The constructor does this in one pass: config file, start, address
 * line. Each early return leaves the address empty and a text in m_error, so callers test
 * Running() before they connect. Connections are registered in Qt by name for the whole process,
 * and a caller has to drop its own with disconnectFromBus; the destructor only ends the daemon.
 */
#include "PrivateBus.h"

#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QElapsedTimer>
#include <QFile>

EventCounter::EventCounter(QDBusConnection bus, const QString& server, const QString& path)
{
    bus.connect(server, path, QStringLiteral("org.orvane.Varelon.UpdateCheck"), QStringLiteral("UpdateCheckComplete"),
        this, SLOT(Count(int, QString)));
}

QProcessEnvironment PrivateBus::WithoutProxy()
{
    // Both spellings go, and the no_proxy lists too, so that a proxy which a test inserts
    // afterwards is not bypassed by the exceptions of the machine.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* var :
        { "http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY", "no_proxy", "NO_PROXY" })
        env.remove(QString::fromLatin1(var));
    return env;
}

PrivateBus::PrivateBus(QProcessEnvironment env, QString serviceDir, int descriptorLimit)
{
    if (serviceDir.isEmpty())
        serviceDir = QStringLiteral(VARELON_SERVICE_DIR);
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return;
    }
    const QString config = m_dir.filePath(QStringLiteral("bus.conf"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)) {
        m_error = QStringLiteral("cannot write ") + config;
        return;
    }
    file.write(QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                              " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                              "<busconfig>\n"
                              "  <type>session</type>\n"
                              "  <listen>unix:path=%1</listen>\n"
                              "  <servicedir>%2</servicedir>\n"
                              "  <policy context=\"default\">\n"
                              "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                              "    <allow eavesdrop=\"true\"/>\n"
                              "    <allow own=\"*\"/>\n"
                              "  </policy>\n"
                              "</busconfig>\n")
                   .arg(m_dir.filePath(QStringLiteral("bus.sock")), serviceDir)
                   .toUtf8());
    file.close();
    m_daemon.setProcessEnvironment(env);
    // With --nofork the daemon stays the direct child of m_daemon, so terminate() and kill() reach
    // it.
    QStringList command { QStringLiteral("dbus-daemon"), QStringLiteral("--config-file=") + config,
        QStringLiteral("--nofork"), QStringLiteral("--print-address=1") };
    // Soft and hard limit are set alike: 100 gives --nofile=100:100.
    if (descriptorLimit > 0)
        command = QStringList {
            QStringLiteral("prlimit"), QStringLiteral("--nofile=%1:%1").arg(descriptorLimit), QStringLiteral("--")
        } + command;
    // prlimit execs the daemon: the PID stays the daemon's.
    m_daemon.start(command.first(), command.mid(1));
    if (!m_daemon.waitForStarted(10000)) {
        m_error = QStringLiteral("dbus-daemon does not start: ") + m_daemon.errorString();
        return;
    }
    QByteArray out;
    QElapsedTimer t;
    t.start();
    // The address can arrive in pieces, so the output is gathered until a newline comes, ten
    // seconds pass or the daemon exits.
    while (!out.contains('\n') && t.elapsed() < 10000 && m_daemon.state() == QProcess::Running) {
        m_daemon.waitForReadyRead(100);
        out += m_daemon.readAllStandardOutput();
    }
    if (!out.contains('\n')) {
        m_error
            = QStringLiteral("dbus-daemon gave no address: ") + QString::fromLocal8Bit(m_daemon.readAllStandardError());
        return;
    }
    m_address = QString::fromUtf8(out.left(out.indexOf('\n')).trimmed());
}

PrivateBus::~PrivateBus()
{
    if (m_daemon.state() == QProcess::NotRunning)
        return;
    m_daemon.terminate(); // by its PID
    // Waiting matters: m_dir is destroyed after m_daemon, so the folder is removed only once the
    // daemon is gone.
    if (!m_daemon.waitForFinished(5000)) {
        m_daemon.kill();
        m_daemon.waitForFinished(5000);
    }
}

QDBusConnection PrivateBus::Connect(const QString& name) const
{
    return QDBusConnection::connectToBus(m_address, name);
}

quint32 PrivateBus::OwnerPid(const QString& name) const
{
    // Asking for an owner's PID does not activate the service. The name is dropped again below, as
    // a later call would otherwise get this connection back, even for another bus.
    QDBusConnection probe = QDBusConnection::connectToBus(m_address, QStringLiteral("pid-probe"));
    quint32 pid = 0;
    if (probe.interface()) {
        const QDBusReply<uint> reply = probe.interface()->servicePid(name);
        pid = reply.isValid() ? reply.value() : 0;
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("pid-probe"));
    return pid;
}
