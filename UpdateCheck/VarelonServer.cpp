#include "VarelonServer.h"

#include "ObjectThread.h"
#include "VarelonInterface.h"
#include "typelib/Varelon.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusObjectPath>

namespace {

// A client that asks for more is refused: each object is a thread.
constexpr std::size_t MaxObjectsPerClient = 32;
constexpr std::size_t MaxObjects = 256;
// How long the server waits, with no object, before it ends; longer at start, for its first client.
constexpr int IdleAtStartMs = 10000;
constexpr int IdleMs = 500;
// Time for calls already queued to be answered once the name is given up.
constexpr int DrainMs = 200;

// The <interface> element of one interface in the definition.
QString InterfaceXml(const QString& name)
{
    const QString xml = QString::fromUtf8(VarelonInterfaceXml);
    const qsizetype begin = xml.indexOf(QStringLiteral("<interface name=\"%1\"").arg(name));
    const QString close = QStringLiteral("</interface>");
    const qsizetype end = begin < 0 ? -1 : xml.indexOf(close, begin);
    return end < 0 ? QString() : xml.mid(begin, end + close.size() - begin);
}

} // namespace

VarelonServer::VarelonServer(const QDBusConnection& bus)
    : m_bus(bus)
    , m_clients(QString(), bus, QDBusServiceWatcher::WatchForUnregistration)
{
    connect(&m_clients, &QDBusServiceWatcher::serviceUnregistered, this, &VarelonServer::ClientLeft);
    m_idle.setSingleShot(true);
    connect(&m_idle, &QTimer::timeout, this, &VarelonServer::IdleCheck);
}

VarelonServer::~VarelonServer()
{
    for (auto& [path, object] : m_objects)
        object->Release();
    m_objects.clear();
    m_ending.clear();
}

bool VarelonServer::Start(QString& why)
{
    if (!m_bus.isConnected()) {
        why = QStringLiteral("no session bus: ") + m_bus.lastError().message();
        return false;
    }
    if (!m_bus.registerVirtualObject(Varelon::FactoryPath, this, QDBusConnection::SubPath)) {
        why = QStringLiteral("cannot serve ") + Varelon::FactoryPath;
        return false;
    }
    if (!m_bus.registerService(Varelon::ServiceName)) {
        why = QStringLiteral("cannot own ") + Varelon::ServiceName + QStringLiteral(": ") + m_bus.lastError().message();
        return false;
    }
    m_idle.start(IdleAtStartMs);
    return true;
}

QString VarelonServer::introspect(const QString& path) const
{
    if (path == Varelon::FactoryPath)
        return InterfaceXml(Varelon::FactoryInterface);
    if (m_objects.count(path) != 0)
        return InterfaceXml(Varelon::ObjectInterface);
    return {};
}

bool VarelonServer::handleMessage(const QDBusMessage& message, const QDBusConnection&)
{
    if (message.type() != QDBusMessage::MethodCallMessage)
        return false;
    const QString path = message.path();
    const QString iface = message.interface();
    const QString client = message.service();
    if (iface == QLatin1String("org.freedesktop.DBus.Introspectable")
        && message.member() == QLatin1String("Introspect")) {
        m_bus.send(message.createReply(QStringLiteral("<!DOCTYPE node PUBLIC \"-//freedesktop//DTD D-BUS Object "
                                                      "Introspection 1.0//EN\"\n \"http://www.freedesktop.org/"
                                                      "standards/dbus/1.0/introspect.dtd\">\n<node>")
            + introspect(path) + QStringLiteral("</node>\n")));
        return true;
    }
    if (path == Varelon::FactoryPath && (iface.isEmpty() || iface == Varelon::FactoryInterface)) {
        if (message.member() == QLatin1String("CreateUpdateCheck") && message.signature().isEmpty())
            Create(message);
        else if (message.member() == QLatin1String("Release") && message.signature() == QLatin1String("o"))
            Release(message);
        else
            m_bus.send(message.createErrorReply(QDBusError::UnknownMethod, QStringLiteral("No such method")));
        return true;
    }
    const auto it = m_objects.find(path);
    if (it == m_objects.end()) {
        m_bus.send(message.createErrorReply(QDBusError::UnknownObject, QStringLiteral("No such object: ") + path));
        return true;
    }
    if (it->second->Owner() != client) {
        // Another client's object is not to be called, nor told anything about.
        m_bus.send(
            message.createErrorReply(QDBusError::AccessDenied, QStringLiteral("The object belongs to another client")));
        return true;
    }
    if (!iface.isEmpty() && iface != Varelon::ObjectInterface) {
        m_bus.send(
            message.createErrorReply(QDBusError::UnknownInterface, QStringLiteral("No such interface: ") + iface));
        return true;
    }
    it->second->Post(message);
    return true;
}

void VarelonServer::Create(const QDBusMessage& call)
{
    const QString client = call.service();
    std::size_t mine = 0;
    for (const auto& [path, object] : m_objects)
        mine += object->Owner() == client ? 1 : 0;
    if (client.isEmpty() || mine >= MaxObjectsPerClient || m_objects.size() >= MaxObjects) {
        m_bus.send(call.createErrorReply(QDBusError::LimitsExceeded, QStringLiteral("Too many objects")));
        return;
    }
    const QString path = Varelon::ObjectPathPrefix + QString::number(m_next++);
    if (!m_clients.watchedServices().contains(client)) {
        m_clients.addWatchedService(client);
        // A client that left before the watch began is not told to us by the watch.
        if (m_bus.interface() && !m_bus.interface()->isServiceRegistered(client).value()) {
            m_clients.removeWatchedService(client);
            m_bus.send(call.createErrorReply(QDBusError::Disconnected, QStringLiteral("The client has left")));
            return;
        }
    }
    auto object = std::make_unique<ObjectThread>(m_bus, client, path);
    object->start();
    m_objects.emplace(path, std::move(object));
    m_idle.stop();
    m_bus.send(call.createReply(QVariant::fromValue(QDBusObjectPath(path))));
}

void VarelonServer::Release(const QDBusMessage& call)
{
    const QString path = call.arguments().value(0).value<QDBusObjectPath>().path();
    const auto it = m_objects.find(path);
    if (it == m_objects.end() || it->second->Owner() != call.service()) {
        m_bus.send(call.createErrorReply(it == m_objects.end() ? QDBusError::UnknownObject : QDBusError::AccessDenied,
            QStringLiteral("Not an object of yours")));
        return;
    }
    Drop(path);
    m_bus.send(call.createReply());
}

void VarelonServer::Drop(const QString& path)
{
    const auto it = m_objects.find(path);
    if (it == m_objects.end())
        return;
    std::unique_ptr<ObjectThread> object = std::move(it->second);
    m_objects.erase(it);
    object->Release();
    ObjectThread* raw = object.get();
    connect(
        raw, &QThread::finished, this,
        [this, raw] {
            std::erase_if(m_ending, [raw](const std::unique_ptr<ObjectThread>& t) { return t.get() == raw; });
        },
        Qt::QueuedConnection);
    m_ending.push_back(std::move(object));
    if (m_objects.empty())
        m_idle.start(IdleMs);
}

void VarelonServer::ClientLeft(const QString& client)
{
    m_clients.removeWatchedService(client);
    std::vector<QString> paths;
    for (const auto& [path, object] : m_objects)
        if (object->Owner() == client)
            paths.push_back(path);
    for (const QString& path : paths)
        Drop(path);
}

void VarelonServer::IdleCheck()
{
    if (!m_objects.empty())
        return;
    if (!m_nameReleased) {
        // The name goes first, so that a new client starts a new server; what is queued is answered.
        m_bus.unregisterService(Varelon::ServiceName);
        m_nameReleased = true;
        m_idle.start(DrainMs);
        return;
    }
    QCoreApplication::quit();
}
