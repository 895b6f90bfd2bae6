#pragma once
// The bus side of the server: owns the well-known name, makes an UpdateCheck for each client that
// asks, lets only that client call it, drops a client's objects when it leaves the bus, and ends
// the process once no client holds an object.
//
// No caller can take more than its share: a client (one process, however many connections it
// opens) holds a few objects and has a few calls queued at a time, and all clients together hold
// many times that. Another client's object answers exactly as one that does not exist.
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusServiceWatcher>
#include <QDBusVirtualObject>
#include <QTimer>

#include <map>
#include <memory>

class ObjectThread;

class VarelonServer final : public QDBusVirtualObject {
public:
    // Each object is a thread with a descriptor of its own, and a download takes a few more.
    static constexpr std::size_t MaxObjectsPerClient = 16;
    static constexpr std::size_t MaxObjects = 1024;
    static constexpr std::size_t DescriptorsPerObject = 4;
    // Calls waiting for an object's thread, for one object and for all of one client's objects.
    static constexpr int MaxCallsPerObject = 16;
    static constexpr int MaxCallsPerClient = 32;
    // The longest address StartCheck takes, in characters: a version-check address is far shorter.
    static constexpr qsizetype MaxUrlLength = 64 * 1024;

    explicit VarelonServer(const QDBusConnection& bus);
    ~VarelonServer() override;

    // Serves the object tree and takes the well-known name; false, with the reason, if it cannot.
    bool Start(QString& why);

    // The factory's definition; an object's is given to its own client alone, in handleMessage.
    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

    // Released objects whose threads have not ended yet.
    std::size_t Finishing() const { return m_ending.size(); }

private:
    void Create(const QDBusMessage& call);
    void Release(const QDBusMessage& call);
    void Drop(const QString& path);
    void ClientLeft(const QString& client);
    void IdleCheck();
    void BusCheck();
    // The client a connection belongs to: its process where the bus knows it, else the connection.
    QString ClientOf(const QString& connection) const;
    std::size_t ObjectsOf(const QString& client) const;
    bool Holds(const QString& connection) const;
    int CallsOf(const QString& client) const;
    void Refuse(const QDBusMessage& call, QDBusError::ErrorType type, const QString& text);

    QDBusConnection m_bus;
    std::size_t m_maxObjects = MaxObjects;
    std::map<QString, std::unique_ptr<ObjectThread>> m_objects; // by object path
    std::map<QString, std::unique_ptr<ObjectThread>> m_ending; // released, still ending; by path
    std::map<QString, QString> m_clientOf; // connections that hold objects, with their client
    QDBusServiceWatcher m_clients;
    QTimer m_idle;
    QTimer m_busCheck;
    quint64 m_next = 1;
    bool m_nameReleased = false;
};
