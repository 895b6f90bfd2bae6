/*
 * Gives blocking access to one remote update-check object through generated D-Bus interfaces. The
 * constructor has the factory make the object, then watches the server's name and subscribes to
 * the completion signal. Methods send a call and wait in Value or Done, which turn an error reply
 * into a thrown record. The outcome of a check comes separately, through the signal's slot, to the
 * owner's handler.
 */
#include "UpdateCheckClient.h"

#include "BusErrors.h"
#include "runtime/ErrObject.h"
#include "varelon_proxy.h"

#include <QDBusServiceWatcher>

namespace Varelon {

namespace {

[[noreturn]] void RaiseError(const QDBusError& error)
{
    throw rt::RuntimeError(ErrorRecordOf(error));
}

// The error is tested before the value is taken, since a failed reply would otherwise yield a
// default T, such as 0, that looks like a result.
template <class T> T Value(QDBusPendingReply<T> reply)
{
    reply.waitForFinished();
    if (reply.isError())
        RaiseError(reply.error());
    return reply.value();
}

// For calls without a result: waiting is still needed, because a refusal is known only from the
// reply.
void Done(QDBusPendingReply<> reply)
{
    reply.waitForFinished();
    if (reply.isError())
        RaiseError(reply.error());
}

} // namespace

UpdateCheckClient::UpdateCheckClient(const QDBusConnection& bus)
    : m_bus(bus)
{
    if (!m_bus.isConnected())
        RaiseError(QDBusError(QDBusError::Disconnected, QStringLiteral("No session bus")));
    // The well-known name starts the server; from then on its unique name is what this object lives in.
    OrgOrvaneVarelonFactoryInterface factory(ServiceName, FactoryPath, m_bus);
    QDBusPendingReply<QDBusObjectPath> created = factory.CreateUpdateCheck();
    created.waitForFinished();
    // The destructor does not run when a constructor throws, and at this point there is no object
    // to release.
    if (created.isError())
        RaiseError(created.error());
    m_path = created.value().path();
    // The sender of the reply is the server's unique name, which later calls, the watcher and the
    // release use.
    m_server = created.reply().service();
    m_object = std::make_unique<OrgOrvaneVarelonUpdateCheckInterface>(m_server, m_path, m_bus);
    m_watcher = std::make_unique<QDBusServiceWatcher>(m_server, m_bus, QDBusServiceWatcher::WatchForUnregistration);
    connect(m_watcher.get(), &QDBusServiceWatcher::serviceUnregistered, this, &UpdateCheckClient::OnServerGone);
    // Subscribed before the caller can start a check, so that a quick outcome is not missed.
    m_bus.connect(m_server, m_path, ObjectInterface, QStringLiteral("UpdateCheckComplete"), this,
        SLOT(OnUpdateCheckComplete(int, QString)));
}

UpdateCheckClient::~UpdateCheckClient()
{
    m_bus.disconnect(m_server, m_path, ObjectInterface, QStringLiteral("UpdateCheckComplete"), this,
        SLOT(OnUpdateCheckComplete(int, QString)));
    QDBusMessage release
        = QDBusMessage::createMethodCall(m_server, FactoryPath, FactoryInterface, QStringLiteral("Release"));
    release << QVariant::fromValue(QDBusObjectPath(m_path));
    release.setAutoStartService(false); // a server that has gone is not started again for this
    // Sent with no reply awaited, so a server that hangs does not hold up the destructor.
    m_bus.send(release);
}

// Returns when the server has answered the request, not when the check is finished.
void UpdateCheckClient::StartCheck(const QString& strURL)
{
    Done(m_object->StartCheck(strURL));
}

// Nothing is cached here: this and the readers below each make a blocking round trip and can
// throw.
bool UpdateCheckClient::IsUpgradeAvailable(std::int32_t lMajor, std::int32_t lMinor, std::int32_t lBuild)
{
    return Value(m_object->IsUpgradeAvailable(lMajor, lMinor, lBuild));
}

std::int32_t UpdateCheckClient::Major()
{
    return Value(m_object->Major());
}

std::int32_t UpdateCheckClient::Minor()
{
    return Value(m_object->Minor());
}

std::int32_t UpdateCheckClient::Build()
{
    return Value(m_object->Build());
}

QString UpdateCheckClient::UpdateURL()
{
    return Value(m_object->UpdateURL());
}

QString UpdateCheckClient::VersionHistory()
{
    return Value(m_object->VersionHistory());
}

bool UpdateCheckClient::IsActive()
{
    return Value(m_object->IsActive());
}

void UpdateCheckClient::OnUpdateCheckComplete(int lErrorNumber, const QString& strErrorDescription)
{
    if (!UpdateCheckComplete)
        return;
    const auto handler = UpdateCheckComplete; // the handler may release this proxy
    try {
        handler(lErrorNumber, strErrorDescription);
    } catch (...) {
        // No exception leaves an event of the bus; the handler reports its own failures.
    }
}

void UpdateCheckClient::OnServerGone()
{
    if (!ServerLost)
        return;
    // Copied because the handler may destroy the proxy, and with it the function object that is
    // running.
    const auto handler = ServerLost;
    try {
        handler();
    } catch (...) {
    }
}

} // namespace Varelon
