#pragma once
// The bus side of the server: owns the well-known name, makes an UpdateCheck for each client that
// asks, lets only that client call it, drops a client's objects when it leaves the bus, and ends
// the process once no client holds an object.
#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QDBusVirtualObject>
#include <QTimer>

#include <map>
#include <memory>
#include <vector>

class ObjectThread;

class VarelonServer final : public QDBusVirtualObject {
public:
    explicit VarelonServer(const QDBusConnection& bus);
    ~VarelonServer() override;

    // Serves the object tree and takes the well-known name; false, with the reason, if it cannot.
    bool Start(QString& why);

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    void Create(const QDBusMessage& call);
    void Release(const QDBusMessage& call);
    void Drop(const QString& path);
    void ClientLeft(const QString& client);
    void IdleCheck();

    QDBusConnection m_bus;
    std::map<QString, std::unique_ptr<ObjectThread>> m_objects; // by object path
    std::vector<std::unique_ptr<ObjectThread>> m_ending; // released, still finishing on their threads
    QDBusServiceWatcher m_clients;
    QTimer m_idle;
    quint64 m_next = 1;
    bool m_nameReleased = false;
};
