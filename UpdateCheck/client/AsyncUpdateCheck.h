#pragma once
// A proxy of one UpdateCheck of Varelon, over the session bus, that never waits on the server.
// Making one asks the server for a new object and returns at once (the bus starts the server when it
// is not running); StartCheck sends the check as soon as the object is there. When the server
// raises UpdateCheckComplete, the proxy first reads the object's published values and only then
// raises its own UpdateCheckComplete: in its handler and after, IsUpgradeAvailable, Major, Minor,
// Build, UpdateURL and VersionHistory answer from what was read, without a call (or raise the
// error of that read). Each answer of the server is awaited at most the reply deadline; one that
// does not come in time fails as 462 with the bus's "Did not receive a reply" message.
//
// Events come from the event loop, never from inside a call of the owner, and once a handler
// returns the proxy touches nothing of itself: a handler may destroy the proxy, also from inside a
// nested event loop that it runs (a modal window). At most one of StartFailed, UpdateCheckComplete
// and ServerLost follows each StartCheck. Use on one thread, with its event loop running.
#include "ObjectProxy.h"
#include "Varelon.h"
#include "runtime/ErrObject.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QDBusPendingCall;
class QDBusPendingCallWatcher;
class QDBusServiceWatcher;

namespace Varelon {

// ServerLost comes only for a check that had started.
class AsyncUpdateCheck final : public QObject, public ObjectProxy {
    Q_OBJECT
public:
    static constexpr int DefaultReplyDeadlineMs = 10000;

    // Raises only when the bus cannot be reached at all.
    explicit AsyncUpdateCheck(
        const QDBusConnection& bus = QDBusConnection::sessionBus(), int replyDeadlineMs = DefaultReplyDeadlineMs);
    // Releases the object without waiting; one still being made is released when it comes.
    ~AsyncUpdateCheck() override;
    AsyncUpdateCheck(const AsyncUpdateCheck&) = delete;
    AsyncUpdateCheck& operator=(const AsyncUpdateCheck&) = delete;

    // Returns at once. Raises uceBusy while a check is under way; that the object could not be made
    // or the check not started comes as StartFailed.
    void StartCheck(const QString& strURL);
    // From StartCheck until its outcome is in (or the check failed).
    bool IsActive() const;

    // The published values as read with the last outcome: those of a fresh object (0 and empty)
    // before any. They raise uceBusy while a check is active, and the error that kept them from
    // being read, or that ended the check.
    bool IsUpgradeAvailable(std::int32_t lMajor, std::int32_t lMinor, std::int32_t lBuild) const;
    std::int32_t Major() const;
    std::int32_t Minor() const;
    std::int32_t Build() const;
    QString UpdateURL() const;
    QString VersionHistory() const;

    // The object could not be made, or StartCheck failed or was not answered in time.
    std::function<void(const rt::ErrRecord& error)> StartFailed;

private Q_SLOTS:
    void OnUpdateCheckComplete(int lErrorNumber, const QString& strErrorDescription);
    void OnServerGone();

private:
    enum class Stage { Creating, Created, Starting, Checking, Reading, Done, Ended };
    struct Published {
        std::int32_t major = 0, minor = 0, build = 0;
        QString updateURL, history;
    };

    QDBusPendingCallWatcher* Watch(const QDBusPendingCall& call);
    QDBusMessage Method(const QString& method) const;
    // Sends a call to the object; answered runs with its answer, or its failure at the deadline.
    void Call(const QDBusMessage& message, std::function<void(QDBusPendingCallWatcher&)> answered);
    void OnCreated(QDBusPendingCallWatcher& answer);
    void SendStart();
    void ReadValues();
    void ValuesRead();
    void Deliver(const std::optional<rt::ErrRecord>& readError);
    // Ends the check: nothing more comes of it, and the reads raise the error.
    void End(const rt::ErrRecord& error);
    const Published& Values() const;

    QDBusConnection m_bus;
    int m_deadlineMs;
    Stage m_stage = Stage::Creating;
    QString m_url;
    bool m_startWanted = false;
    QDBusPendingCallWatcher* m_creating = nullptr;
    std::unique_ptr<QDBusServiceWatcher> m_watcher;
    bool m_connected = false;
    Published m_values;
    std::optional<rt::ErrRecord> m_valuesError;
    // The outcome being read.
    std::int32_t m_eventNumber = 0;
    QString m_eventDescription;
    Published m_reading;
    std::optional<rt::ErrRecord> m_readingError;
    int m_readsPending = 0;
};

} // namespace Varelon
