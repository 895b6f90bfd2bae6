#include "VarelonServer.h"

#include "ObjectThread.h"
#include "VarelonInterface.h"
#include "typelib/Varelon.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusObjectPath>
#include <QDBusReply>

#include <algorithm>
#include <vector>

#include <sys/resource.h>

namespace {

// How long the server waits, with no object, before it ends; longer at start, for its first client.
constexpr int IdleAtStartMs = 10000;
constexpr int IdleMs = 500;
// Time for calls already queued to be answered once the name is given up.
constexpr int DrainMs = 200;
// How often the server looks whether its bus is still there: a lost bus raises no event it sees.
constexpr int BusCheckMs = 1000;
// Descriptors kept free of objects: the bus, the event loop, the libraries' own.
constexpr std::size_t DescriptorReserve = 64;

const QString Introspectable = QStringLiteral("org.freedesktop.DBus.Introspectable");

// The <interface> element of one interface in the definition.
QString InterfaceXml(const QString& name)
{
    const QString xml = QString::fromUtf8(VarelonInterfaceXml);
    const qsizetype begin = xml.indexOf(QStringLiteral("<interface name=\"%1\"").arg(name));
    const QString close = QStringLiteral("</interface>");
    const qsizetype end = begin < 0 ? -1 : xml.indexOf(close, begin);
    return end < 0 ? QString() : xml.mid(begin, end + close.size() - begin);
}

QString IntrospectionXml(const QString& interfaces)
{
    return QStringLiteral("<!DOCTYPE node PUBLIC \"-//freedesktop//DTD D-BUS Object Introspection 1.0//EN\"\n "
                          "\"http://www.freedesktop.org/standards/dbus/1.0/introspect.dtd\">\n<node>")
        + interfaces + QStringLiteral("</node>\n");
}

// The objects that the descriptors allow: an object whose thread cannot get its descriptor would
// end the process. The soft limit is raised as far as the hard one lets it, to what the most
// objects need.
std::size_t ObjectsTheDescriptorsAllow(std::size_t wanted)
{
    rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 0;
    const rlim_t needed = DescriptorReserve + wanted * VarelonServer::DescriptorsPerObject;
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < needed) {
        rlimit raised = limit;
        raised.rlim_cur = limit.rlim_max == RLIM_INFINITY ? needed : std::min<rlim_t>(limit.rlim_max, needed);
        if (::setrlimit(RLIMIT_NOFILE, &raised) == 0)
            limit = raised;
    }
    if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= needed)
        return wanted;
    return limit.rlim_cur <= DescriptorReserve
        ? 0
        : static_cast<std::size_t>((limit.rlim_cur - DescriptorReserve) / VarelonServer::DescriptorsPerObject);
}

} // namespace

VarelonServer::VarelonServer(const QDBusConnection& bus)
    : m_bus(bus)
    , m_maxObjects(ObjectsTheDescriptorsAllow(MaxObjects))
    , m_clients(QString(), bus, QDBusServiceWatcher::WatchForUnregistration)
{
    connect(&m_clients, &QDBusServiceWatcher::serviceUnregistered, this, &VarelonServer::ClientLeft);
    m_idle.setSingleShot(true);
    connect(&m_idle, &QTimer::timeout, this, &VarelonServer::IdleCheck);
    connect(&m_busCheck, &QTimer::timeout, this, &VarelonServer::BusCheck);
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
    m_busCheck.start(BusCheckMs);
    return true;
}

QString VarelonServer::introspect(const QString& path) const
{
    return path == Varelon::FactoryPath ? InterfaceXml(Varelon::FactoryInterface) : QString();
}

void VarelonServer::Refuse(const QDBusMessage& call, QDBusError::ErrorType type, const QString& text)
{
    m_bus.send(call.createErrorReply(type, text));
}

bool VarelonServer::handleMessage(const QDBusMessage& message, const QDBusConnection&)
{
    if (message.type() != QDBusMessage::MethodCallMessage)
        return false;
    const QString path = message.path();
    const QString iface = message.interface();
    const QString member = message.member();
    const QString signature = message.signature();
    const bool factory = path == Varelon::FactoryPath;
    const auto it = m_objects.find(path);
    ObjectThread* object
        = it != m_objects.end() && it->second->Owner() == message.service() ? it->second.get() : nullptr;
    if (!factory && !object) {
        // Another client's object is told apart from no object by nothing at all.
        Refuse(message, QDBusError::UnknownObject, QStringLiteral("No such object: ") + path);
        return true;
    }
    if (iface == Introspectable) {
        if (member == QLatin1String("Introspect") && signature.isEmpty())
            m_bus.send(message.createReply(
                IntrospectionXml(InterfaceXml(factory ? Varelon::FactoryInterface : Varelon::ObjectInterface))));
        else
            Refuse(message, QDBusError::UnknownMethod, QStringLiteral("No such method: ") + member);
        return true;
    }
    const QString& own = factory ? Varelon::FactoryInterface : Varelon::ObjectInterface;
    if (!iface.isEmpty() && iface != own) {
        Refuse(message, QDBusError::UnknownInterface, QStringLiteral("No such interface: ") + iface);
        return true;
    }
    if (factory) {
        if (member == QLatin1String("CreateUpdateCheck") && signature.isEmpty())
            Create(message);
        else if (member == QLatin1String("Release") && signature == QLatin1String("o"))
            Release(message);
        else
            Refuse(message, QDBusError::UnknownMethod, QStringLiteral("No such method: ") + member);
        return true;
    }
    // Checked here, so that nothing large or unknown waits in an object's queue.
    if (!ObjectThread::Takes(member, signature)) {
        Refuse(message, QDBusError::UnknownMethod,
            QStringLiteral("No method %1 with signature \"%2\" in %3")
                .arg(member, signature, Varelon::ObjectInterface));
        return true;
    }
    if (member == QLatin1String("StartCheck") && message.arguments().value(0).toString().size() > MaxUrlLength) {
        Refuse(message, QDBusError::LimitsExceeded, QStringLiteral("The address is too long"));
        return true;
    }
    if (object->Calls() >= MaxCallsPerObject || CallsOf(object->Client()) >= MaxCallsPerClient) {
        Refuse(message, QDBusError::LimitsExceeded, QStringLiteral("Too many calls in flight"));
        return true;
    }
    object->Post(message);
    return true;
}

QString VarelonServer::ClientOf(const QString& connection) const
{
    if (const auto known = m_clientOf.find(connection); known != m_clientOf.end())
        return known->second;
    if (m_bus.interface()) {
        const QDBusReply<uint> pid = m_bus.interface()->servicePid(connection);
        if (pid.isValid() && pid.value() != 0)
            return QStringLiteral("process %1").arg(pid.value());
    }
    return connection;
}

std::size_t VarelonServer::ObjectsOf(const QString& client) const
{
    return static_cast<std::size_t>(std::count_if(
        m_objects.begin(), m_objects.end(), [&](const auto& entry) { return entry.second->Client() == client; }));
}

bool VarelonServer::Holds(const QString& connection) const
{
    return std::any_of(
        m_objects.begin(), m_objects.end(), [&](const auto& entry) { return entry.second->Owner() == connection; });
}

int VarelonServer::CallsOf(const QString& client) const
{
    int calls = 0;
    for (const auto& [path, object] : m_objects)
        calls += object->Client() == client ? object->Calls() : 0;
    return calls;
}

void VarelonServer::Create(const QDBusMessage& call)
{
    const QString connection = call.service();
    const QString client = connection.isEmpty() ? QString() : ClientOf(connection);
    if (client.isEmpty() || m_objects.size() >= m_maxObjects || ObjectsOf(client) >= MaxObjectsPerClient) {
        Refuse(call, QDBusError::LimitsExceeded, QStringLiteral("Too many objects"));
        return;
    }
    // Watched while it holds objects only, so that the watches are as few as the objects.
    if (!m_clientOf.count(connection)) {
        m_clients.addWatchedService(connection);
        // A client that left before the watch began is not told to us by the watch.
        if (m_bus.interface() && !m_bus.interface()->isServiceRegistered(connection).value()) {
            m_clients.removeWatchedService(connection);
            Refuse(call, QDBusError::Disconnected, QStringLiteral("The client has left"));
            return;
        }
    }
    auto object = std::make_unique<ObjectThread>(
        m_bus, connection, client, Varelon::ObjectPathPrefix + QString::number(m_next++));
    object->start();
    if (!object->isRunning()) {
        Refuse(call, QDBusError::LimitsExceeded, QStringLiteral("Too many objects"));
        if (!Holds(connection))
            m_clients.removeWatchedService(connection);
        return;
    }
    m_clientOf.emplace(connection, client);
    const QString path = object->Path();
    m_objects.emplace(path, std::move(object));
    m_idle.stop();
    m_bus.send(call.createReply(QVariant::fromValue(QDBusObjectPath(path))));
}

void VarelonServer::Release(const QDBusMessage& call)
{
    const QString path = call.arguments().value(0).value<QDBusObjectPath>().path();
    const auto it = m_objects.find(path);
    if (it == m_objects.end() || it->second->Owner() != call.service()) {
        Refuse(call, QDBusError::UnknownObject, QStringLiteral("No such object: ") + path);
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
    // Connected before the thread is asked to end, so that its end cannot pass unseen; by path,
    // which is never used again, where an address could be a later object's.
    connect(
        object.get(), &QThread::finished, this, [this, path] { m_ending.erase(path); }, Qt::QueuedConnection);
    object->Release();
    const QString connection = object->Owner();
    m_ending.emplace(path, std::move(object));
    if (!Holds(connection)) {
        m_clients.removeWatchedService(connection);
        m_clientOf.erase(connection);
    }
    if (m_objects.empty())
        m_idle.start(IdleMs);
}

void VarelonServer::ClientLeft(const QString& client)
{
    std::vector<QString> paths;
    for (const auto& [path, object] : m_objects)
        if (object->Owner() == client)
            paths.push_back(path);
    for (const QString& path : paths)
        Drop(path);
    m_clients.removeWatchedService(client);
    m_clientOf.erase(client);
}

void VarelonServer::BusCheck()
{
    if (m_bus.isConnected())
        return;
    // No client can reach an object again, nor release it: they all go, and so does the server.
    m_busCheck.stop();
    std::vector<QString> paths;
    for (const auto& [path, object] : m_objects)
        paths.push_back(path);
    for (const QString& path : paths)
        Drop(path);
    QCoreApplication::quit();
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
