/*
 * Drives one remote update-check object through asynchronous D-Bus calls, with m_stage deciding
 * which answers still count. The constructor asks the factory for the object, OnCreated stores its
 * address, and SendStart goes out from there or from StartCheck, whichever comes later. The
 * server's signal leads through ReadValues and ValuesRead to Deliver, while failures go through
 * End or OnServerGone. Owner events are queued after the state is settled, so a handler finds the
 * proxy idle and may start another check.
 */
#include "AsyncUpdateCheck.h"

#include "BusErrors.h"
#include "Varelon.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QMetaObject>

namespace Varelon {

namespace {

const QString BusyText = QStringLiteral("This object is already processing a request. New request rejected.");
const QString EventName = QStringLiteral("UpdateCheckComplete");

rt::ErrRecord BusyRecord()
{
    return { uceBusy, BusyText, ErrorSource, {}, 0 };
}

// Built here because a server that has ended sends no error of its own to convert.
rt::ErrRecord ServerEndedRecord()
{
    return { rt::errServerUnavailable,
        rt::StandardDescription(rt::errServerUnavailable) + QStringLiteral(": the update-check server has ended"),
        ServiceName, {}, 0 };
}

// Uses nothing of the proxy, because the watcher left behind by the destructor calls it after the
// proxy is gone.
void SendRelease(QDBusConnection bus, const QString& server, const QString& path)
{
    QDBusMessage release
        = QDBusMessage::createMethodCall(server, FactoryPath, FactoryInterface, QStringLiteral("Release"));
    // Wrapped so that the argument is marshalled as a D-Bus object path; a plain QString would
    // give the call a different signature.
    release << QVariant::fromValue(QDBusObjectPath(path));
    release.setAutoStartService(false); // a server that has gone is not started again for this
    bus.send(release);
}

// Runs an event's handler, a copy of it: the handler may destroy the proxy, and with it the
// original; nothing of the proxy is touched after it.
template <class Handler, class... Args> void RunHandler(const Handler handler, const Args&... args)
{
    if (!handler)
        return;
    try {
        handler(args...);
    } catch (...) {
        // No exception leaves an event; the handler reports its own failures.
    }
}

} // namespace

// A deadline of 0 or less falls back to the default: -5 gives 10000 ms, 300 stays 300. A failure
// to create the object is not thrown here but arrives in OnCreated.
AsyncUpdateCheck::AsyncUpdateCheck(const QDBusConnection& bus, int replyDeadlineMs)
    : m_bus(bus)
    , m_deadlineMs(replyDeadlineMs > 0 ? replyDeadlineMs : DefaultReplyDeadlineMs)
{
    if (!m_bus.isConnected())
        throw rt::RuntimeError(NoBusRecord());
    // The well-known name starts the server; from then on its unique name is what the object lives in.
    const QDBusMessage create = QDBusMessage::createMethodCall(
        ServiceName, FactoryPath, FactoryInterface, QStringLiteral("CreateUpdateCheck"));
    m_creating = Watch(m_bus.asyncCall(create, m_deadlineMs));
    connect(m_creating, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* answer) {
        // Deletion is deferred because the watcher is still emitting its signal and OnCreated
        // still reads it.
        answer->deleteLater();
        OnCreated(*answer);
    });
}

AsyncUpdateCheck::~AsyncUpdateCheck()
{
    if (m_connected)
        m_bus.disconnect(m_server, m_path, ObjectInterface, EventName, this, SLOT(OnUpdateCheckComplete(int, QString)));
    // m_creating is set only until OnCreated runs, so it tells a pending creation from a finished
    // one.
    if (m_creating) {
        // The object comes after its client has gone: it is let go of as soon as it is there.
        QDBusPendingCallWatcher* creating = m_creating;
        // Cuts the constructor's lambda, which would call into the destroyed proxy.
        creating->disconnect(this);
        // Without this the QObject destructor would delete the watcher as a child, and the path of
        // the new object would never be learned.
        creating->setParent(nullptr);
        QObject::connect(creating, &QDBusPendingCallWatcher::finished, [bus = m_bus](QDBusPendingCallWatcher* answer) {
            const QDBusPendingReply<QDBusObjectPath> made = *answer;
            if (!made.isError())
                SendRelease(bus, made.reply().service(), made.value().path());
            answer->deleteLater();
        });
    } else if (!m_path.isEmpty()) {
        // The path stays empty after a failed creation and is cleared after a rejected one, so
        // neither sends a release.
        SendRelease(m_bus, m_server, m_path);
    }
}

// Watchers are children of the proxy: those still pending when it is destroyed go with it and
// their answers are dropped, except the creation watcher that the destructor detaches.
QDBusPendingCallWatcher* AsyncUpdateCheck::Watch(const QDBusPendingCall& call)
{
    return new QDBusPendingCallWatcher(call, this);
}

// Usable only once OnCreated has stored the server and path. Auto-start is off so that a call to
// an ended server fails instead of asking the bus to start one.
QDBusMessage AsyncUpdateCheck::Method(const QString& method) const
{
    QDBusMessage message = QDBusMessage::createMethodCall(m_server, m_path, ObjectInterface, method);
    message.setAutoStartService(false);
    return message;
}

// The proxy is the connection's context, so answered does not run after its destruction. The
// callbacks passed in check m_stage themselves, because an answer can come after the check has
// moved on.
void AsyncUpdateCheck::Call(const QDBusMessage& message, std::function<void(QDBusPendingCallWatcher&)> answered)
{
    QDBusPendingCallWatcher* watcher = Watch(m_bus.asyncCall(message, m_deadlineMs));
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
        [answered = std::move(answered)](QDBusPendingCallWatcher* answer) {
            answer->deleteLater();
            answered(*answer);
        });
}

void AsyncUpdateCheck::OnCreated(QDBusPendingCallWatcher& answer)
{
    m_creating = nullptr;
    const QDBusPendingReply<QDBusObjectPath> made = answer;
    if (made.isError()) {
        // Raises StartFailed only if StartCheck was already called; otherwise the error is kept
        // for the next StartCheck or read.
        End(ErrorRecordOf(made.error()));
        return;
    }
    m_path = made.value().path();
    // The sender of the reply is the server's unique name, such as :1.42, although the call went
    // to the well-known name.
    m_server = made.reply().service();
    if (!m_server.startsWith(QLatin1Char(':')) || !m_path.startsWith(ObjectPathPrefix)) {
        m_path.clear(); // nothing of ours to let go of there
        End({ rt::errAutomation, rt::StandardDescription(rt::errAutomation) + QStringLiteral(": an unexpected object"),
            ServiceName, {}, 0 });
        return;
    }
    // Follows the unique name, since a restarted server gets a new one and does not hold this
    // object.
    m_watcher = std::make_unique<QDBusServiceWatcher>(m_server, m_bus, QDBusServiceWatcher::WatchForUnregistration);
    connect(m_watcher.get(), &QDBusServiceWatcher::serviceUnregistered, this, &AsyncUpdateCheck::OnServerGone);
    // Subscribed before any start is sent, or a quick outcome could be missed.
    m_connected
        = m_bus.connect(m_server, m_path, ObjectInterface, EventName, this, SLOT(OnUpdateCheckComplete(int, QString)));
    m_stage = Stage::Created;
    if (m_startWanted)
        SendStart();
}

// In Creating the request is only recorded, in Ended it fails with the kept error, and in Created
// or Done it is sent now. Starting, Checking and Reading never reach the switch, because
// m_startWanted is true throughout them.
void AsyncUpdateCheck::StartCheck(const QString& strURL)
{
    if (IsActive())
        throw rt::RuntimeError(BusyRecord());
    m_url = strURL;
    m_startWanted = true;
    switch (m_stage) {
    case Stage::Creating:
        break; // sent once the object is there
    case Stage::Ended:
        // m_startWanted was just set, so End queues StartFailed. The error is present in this
        // stage because both End and OnServerGone fill it.
        End(*m_valuesError);
        break;
    default:
        SendStart();
        break;
    }
}

void AsyncUpdateCheck::SendStart()
{
    // Set before the call goes out, since the server's signal may overtake the answer to the call.
    m_stage = Stage::Starting;
    QDBusMessage start = Method(QStringLiteral("StartCheck"));
    start << m_url;
    Call(start, [this](QDBusPendingCallWatcher& answer) {
        if (m_stage != Stage::Starting)
            return; // the outcome came first, or the check has ended
        if (answer.isError())
            End(ErrorRecordOf(answer.error()));
        else
            m_stage = Stage::Checking;
    });
}

// Tests the flag rather than the stage, so a check requested while the object is still being made
// counts as active.
bool AsyncUpdateCheck::IsActive() const
{
    return m_startWanted;
}

void AsyncUpdateCheck::OnUpdateCheckComplete(int lErrorNumber, const QString& strErrorDescription)
{
    if (m_stage != Stage::Starting && m_stage != Stage::Checking)
        return; // one outcome for each check
    // Held back until the values are read; Deliver passes them on.
    m_eventNumber = lErrorNumber;
    m_eventDescription = strErrorDescription;
    ReadValues();
}

// Sends five reads at once and counts them down; the last answer, good or bad, calls ValuesRead.
// Results gather in m_reading, so m_values is untouched until Deliver. Watchers signal from the
// event loop, so the count reaches 5 before the first answer lowers it.
void AsyncUpdateCheck::ReadValues()
{
    m_stage = Stage::Reading;
    m_reading = {};
    m_readingError.reset();
    m_readsPending = 0;
    const auto read = [this](const char* method, auto store) {
        ++m_readsPending;
        Call(Method(QString::fromLatin1(method)), [this, store](QDBusPendingCallWatcher& answer) {
            if (m_stage != Stage::Reading)
                return;
            store(answer);
            if (--m_readsPending == 0)
                ValuesRead();
        });
    };
    // The first failure to arrive is the one reported; later ones are dropped.
    const auto noteError = [this](const QDBusError& error) {
        if (!m_readingError)
            m_readingError = ErrorRecordOf(error);
    };
    // The callback keeps a reference to a field of m_reading, valid because that is a member and
    // the callback goes with the proxy's watcher. noteError is copied in, as the local ends with
    // this function.
    const auto number = [noteError](std::int32_t& into) {
        return [&into, noteError](QDBusPendingCallWatcher& answer) {
            const QDBusPendingReply<int> value = answer;
            if (value.isError())
                noteError(value.error());
            else
                into = value.value();
        };
    };
    const auto text = [noteError](QString& into) {
        return [&into, noteError](QDBusPendingCallWatcher& answer) {
            const QDBusPendingReply<QString> value = answer;
            if (value.isError())
                noteError(value.error());
            else
                into = value.value();
        };
    };
    read("Major", number(m_reading.major));
    read("Minor", number(m_reading.minor));
    read("Build", number(m_reading.build));
    read("UpdateURL", text(m_reading.updateURL));
    read("VersionHistory", text(m_reading.history));
}

void AsyncUpdateCheck::ValuesRead()
{
    if (!m_readingError) {
        Deliver(std::nullopt);
        return;
    }
    // A read that failed because the server went is the end of the check, not its outcome.
    QDBusMessage ask = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
        QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("org.freedesktop.DBus"),
        QStringLiteral("NameHasOwner"));
    // The bus itself answers this question, so it works even when the server is gone.
    ask << m_server;
    QDBusPendingCallWatcher* watcher = Watch(m_bus.asyncCall(ask, m_deadlineMs));
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* answer) {
        answer->deleteLater();
        // OnServerGone may have ended the check while the question was pending.
        if (m_stage != Stage::Reading)
            return;
        const QDBusPendingReply<bool> owned = *answer;
        // Only a clear answer that the name has no owner counts as a lost server; if the question
        // itself fails, the read error is delivered.
        if (!owned.isError() && !owned.value())
            OnServerGone();
        else
            Deliver(m_readingError);
    });
}

// Publishes the reading even when part of it failed; the stored error then makes Values throw,
// while UpdateCheckComplete still carries the number and text of the server's event.
void AsyncUpdateCheck::Deliver(const std::optional<rt::ErrRecord>& readError)
{
    m_values = m_reading;
    m_valuesError = readError;
    m_stage = Stage::Done;
    m_startWanted = false;
    // The number and text are captured by value, because the members may be overwritten before the
    // queued call runs.
    QMetaObject::invokeMethod(
        this,
        [this, number = m_eventNumber, description = m_eventDescription] {
            RunHandler(UpdateCheckComplete, number, description);
        },
        Qt::QueuedConnection);
}

void AsyncUpdateCheck::End(const rt::ErrRecord& error)
{
    // Saved before the flag is cleared, as it decides whether anyone is waiting for StartFailed.
    const bool started = m_startWanted;
    m_stage = Stage::Ended;
    m_valuesError = error;
    m_startWanted = false;
    if (started)
        QMetaObject::invokeMethod(
            this, [this, error] { RunHandler(StartFailed, error); }, Qt::QueuedConnection);
}

// Reached from the name watcher and from ValuesRead; a second call finds Ended and does nothing.
// In Created no check is waiting, so End only keeps the error; in Starting it also raises
// StartFailed.
void AsyncUpdateCheck::OnServerGone()
{
    switch (m_stage) {
    case Stage::Checking:
    case Stage::Reading:
        m_stage = Stage::Ended;
        m_valuesError = ServerEndedRecord();
        m_startWanted = false;
        QMetaObject::invokeMethod(
            this, [this] { RunHandler(ServerLost); }, Qt::QueuedConnection);
        break;
    case Stage::Created:
    case Stage::Starting:
        End(ServerEndedRecord());
        break;
    default:
        break; // an outcome that is in stays readable; a new StartCheck fails
    }
}

const AsyncUpdateCheck::Published& AsyncUpdateCheck::Values() const
{
    // Tested first, because m_valuesError may still hold the error of the previous check while a
    // new one runs.
    if (IsActive())
        throw rt::RuntimeError(BusyRecord());
    if (m_valuesError)
        throw rt::RuntimeError(*m_valuesError);
    return m_values;
}

bool AsyncUpdateCheck::IsUpgradeAvailable(std::int32_t lMajor, std::int32_t lMinor, std::int32_t lBuild) const
{
    const Published& v = Values();
    return lMajor != v.major || lMinor != v.minor || lBuild != v.build;
}

std::int32_t AsyncUpdateCheck::Major() const
{
    return Values().major;
}

std::int32_t AsyncUpdateCheck::Minor() const
{
    return Values().minor;
}

std::int32_t AsyncUpdateCheck::Build() const
{
    return Values().build;
}

QString AsyncUpdateCheck::UpdateURL() const
{
    return Values().updateURL;
}

QString AsyncUpdateCheck::VersionHistory() const
{
    return Values().history;
}

} // namespace Varelon
