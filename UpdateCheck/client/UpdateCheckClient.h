#pragma once
// The client's proxy of one UpdateCheck of Varelon, over the session bus (generated from the
// interface definition). Making one asks the server for a new object, and the bus starts the server
// when it is not running; the object is the caller's alone and goes when this proxy does. Failed
// calls raise rt::RuntimeError with the server's number, source and description; errors of the bus
// itself come as 462 (the server is not available), 70 (permission denied) or 440 (automation
// error), with the bus's message. Use on one thread, with its event loop running for the event.
// Every call waits for the server's answer (up to the bus's 25 seconds), so a user-interface thread
// uses AsyncUpdateCheck instead.
#include "ObjectProxy.h"
#include "Varelon.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class OrgOrvaneVarelonUpdateCheckInterface;
class QDBusServiceWatcher;

namespace Varelon {

// ServerLost: every call fails from then on.
class UpdateCheckClient final : public QObject, public ObjectProxy {
    Q_OBJECT
public:
    // Raises when the server cannot be started or refuses the object.
    explicit UpdateCheckClient(const QDBusConnection& bus = QDBusConnection::sessionBus());
    // Releases the object without waiting for the server.
    ~UpdateCheckClient() override;

    void StartCheck(const QString& strURL);
    bool IsUpgradeAvailable(std::int32_t lMajor, std::int32_t lMinor, std::int32_t lBuild);
    std::int32_t Major();
    std::int32_t Minor();
    std::int32_t Build();
    QString UpdateURL();
    QString VersionHistory();
    bool IsActive();

private Q_SLOTS:
    void OnUpdateCheckComplete(int lErrorNumber, const QString& strErrorDescription);
    void OnServerGone();

private:
    QDBusConnection m_bus;
    std::unique_ptr<OrgOrvaneVarelonUpdateCheckInterface> m_object;
    std::unique_ptr<QDBusServiceWatcher> m_watcher;
};

} // namespace Varelon
