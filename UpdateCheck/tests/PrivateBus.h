#pragma once
// A private session bus for the tests: dbus-daemon with the build's service folder, so that a
// client's request starts the real varelon through activation. Listens on a socket file of its own
// and is ended by its PID when this goes.
#include <QDBusConnection>
#include <QObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

// Counts the UpdateCheckComplete events that reach a connection for one object.
class EventCounter final : public QObject {
    Q_OBJECT
public:
    EventCounter(QDBusConnection bus, const QString& server, const QString& path);
    int count = 0;
public Q_SLOTS:
    void Count(int, const QString&) { ++count; }
};

class PrivateBus {
public:
    // env is what the bus, and so the servers it starts, run with; without proxy settings unless
    // given, so that the servers reach the tests' own loopback server directly.
    // serviceDir empty: the build's, where varelon is registered. descriptorLimit, when not 0: the
    // limit on open files of the bus, and so of the servers it starts.
    explicit PrivateBus(QProcessEnvironment env = WithoutProxy(), QString serviceDir = {}, int descriptorLimit = 0);
    static QProcessEnvironment WithoutProxy();
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    bool Running() const { return !m_address.isEmpty(); }
    QString Address() const { return m_address; }
    QString Error() const { return m_error; }
    // A new connection of its own to the bus, under the given name.
    QDBusConnection Connect(const QString& name) const;
    // The process id of a name's owner on the bus, 0 if none.
    quint32 OwnerPid(const QString& name) const;

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_address;
    QString m_error;
};
