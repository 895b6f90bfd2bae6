/*
 * Runs one UpdateCheck on a thread of its own and carries bus traffic to and from it. Post queues
 * a call on m_context, which lives on this thread; Execute then sends one reply, built by Answer,
 * or an error if the call threw or the object is released. Completion of a check leaves as a
 * signal addressed to the owner alone. m_released is shared between threads: Release sets it, and
 * Execute, the event and the download's abort check read it.
 */
#include "ObjectThread.h"

#include "UpdateCheck.h"
#include "inet/Inet.h"
#include "runtime/ErrObject.h"
#include "runtime/ThreadOrder.h"

#include <QCoreApplication>
#include <QDBusError>

ObjectThread::ObjectThread(const QDBusConnection& bus, QString owner, QString client, QString path)
    : m_bus(bus)
    , m_owner(std::move(owner))
    , m_client(std::move(client))
    , m_path(std::move(path))
    , m_context(std::make_unique<QObject>())
{
    // Queued calls run on the thread their context object belongs to; without this move they would
    // run on the thread that made the object. Calls posted before the event loop starts wait in
    // the queue until it does.
    m_context->moveToThread(this);
}

ObjectThread::~ObjectThread()
{
    Release();
    wait();
    rt::OrderedAfter(this);
}

void ObjectThread::run()
{
    // A download blocks this thread, so quit() cannot interrupt it; the abort check sees the flag
    // that Release sets.
    inet::SetAbortCheck([this] { return m_released.load(); });
    m_object = std::make_unique<UpdateCheck>();
    m_object->UpdateCheckComplete = [this](std::int32_t number, const QString& description) {
        if (m_released)
            return; // a released object raises nothing
        QDBusMessage event = QDBusMessage::createTargetedSignal(
            m_owner, m_path, Varelon::ObjectInterface, QStringLiteral("UpdateCheckComplete"));
        event << number << description;
        m_bus.send(event);
    };
    exec();
    // Calls still queued are answered, as for an object that is gone, so that no caller waits out
    // its time-out.
    QCoreApplication::sendPostedEvents(m_context.get());
    m_object.reset(); // its timers belong to this thread
    inet::SetAbortCheck({});
    rt::OrderedBefore(this); // before wait() returns, by a lock of Qt's
}

// Must stay in step with Answer: the server refuses a call that is not listed here before it is
// posted. Names and signatures match exactly, so StartCheck passes with "s" but not with "".
bool ObjectThread::Takes(const QString& member, const QString& signature)
{
    static const std::pair<QLatin1String, QLatin1String> methods[] = {
        { QLatin1String("StartCheck"), QLatin1String("s") },
        { QLatin1String("IsUpgradeAvailable"), QLatin1String("iii") },
        { QLatin1String("Major"), QLatin1String("") },
        { QLatin1String("Minor"), QLatin1String("") },
        { QLatin1String("Build"), QLatin1String("") },
        { QLatin1String("UpdateURL"), QLatin1String("") },
        { QLatin1String("VersionHistory"), QLatin1String("") },
        { QLatin1String("IsActive"), QLatin1String("") },
    };
    for (const auto& [name, wanted] : methods)
        if (member == name && signature == wanted)
            return true;
    return false;
}

void ObjectThread::Post(const QDBusMessage& call)
{
    // Counted before queuing, so that the decrement cannot come first and a waiting call counts
    // towards the server's limits.
    ++m_calls;
    QMetaObject::invokeMethod(
        m_context.get(),
        [this, call] {
            Execute(call);
            --m_calls;
        },
        Qt::QueuedConnection);
}

void ObjectThread::Release()
{
    // The flag is set before the loop is told to end, so that calls drained after exec() find it
    // set and get the error reply.
    m_released = true;
    quit();
}

void ObjectThread::Execute(const QDBusMessage& call)
{
    if (m_released) {
        m_bus.send(call.createErrorReply(QDBusError::UnknownObject, QStringLiteral("No such object: ") + m_path));
        return;
    }
    QDBusMessage reply;
    try {
        reply = Answer(call);
    } catch (...) {
        const rt::ErrRecord e = rt::CurrentError();
        // The number becomes eight upper-case hexadecimal digits of its unsigned form: 5 gives
        // 00000005, and -2147220991 gives 80040201. In the text, the source stands before the
        // first line break and the description after it.
        reply = call.createErrorReply(Varelon::ErrorNamePrefix
                + QStringLiteral("%1").arg(static_cast<quint32>(e.Number), 8, 16, QLatin1Char('0')).toUpper(),
            e.Source + QLatin1Char('\n') + e.Description);
    }
    m_bus.send(reply);
}

QDBusMessage ObjectThread::Answer(const QDBusMessage& call)
{
    const QString member = call.member();
    const QString signature = call.signature();
    const QVariantList args = call.arguments();
    // A matching signature is what guarantees that the arguments indexed below exist.
    const auto expects = [&](const char* wanted) { return signature == QLatin1String(wanted); };
    if (member == QLatin1String("StartCheck") && expects("s")) {
        m_object->StartCheck(args[0].toString());
        return call.createReply();
    }
    if (member == QLatin1String("IsUpgradeAvailable") && expects("iii"))
        return call.createReply(m_object->IsUpgradeAvailable(args[0].toInt(), args[1].toInt(), args[2].toInt()));
    if (expects("")) {
        if (member == QLatin1String("Major"))
            return call.createReply(m_object->Major());
        if (member == QLatin1String("Minor"))
            return call.createReply(m_object->Minor());
        if (member == QLatin1String("Build"))
            return call.createReply(m_object->Build());
        if (member == QLatin1String("UpdateURL"))
            return call.createReply(m_object->UpdateURL());
        if (member == QLatin1String("VersionHistory"))
            return call.createReply(m_object->VersionHistory());
        if (member == QLatin1String("IsActive"))
            return call.createReply(m_object->IsActive());
    }
    return call.createErrorReply(QDBusError::UnknownMethod,
        QStringLiteral("No method %1 with signature \"%2\" in %3").arg(member, signature, Varelon::ObjectInterface));
}
