#include "ScreenReaders.h"

#include "shell/Shell.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QPointer>
#include <QVariantMap>

namespace ui {

namespace {

const char* const AlwaysOn = "QT_LINUX_ACCESSIBILITY_ALWAYS_ON";
const char* const PageContent = "QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY";
const QString Service = QStringLiteral("org.a11y.Bus");
const QString Path = QStringLiteral("/org/a11y/bus");
const QString Status = QStringLiteral("org.a11y.Status");
const QString Properties = QStringLiteral("org.freedesktop.DBus.Properties");
// The status is the launcher's answer or nothing: a launcher that hangs is not waited on for long.
constexpr int ReadTimeout = 10000;

bool g_userAlwaysOn = false;
std::uint64_t g_drops = 0;

// Whether a reply to GetAll says a screen reader (or another assistive program) runs. The reply
// comes from whoever owns the name: only booleans count, anything else is "no".
bool SaysOn(const QDBusMessage& reply)
{
    if (reply.type() != QDBusMessage::ReplyMessage || reply.signature() != QLatin1String("a{sv}")
        || reply.arguments().size() != 1)
        return false;
    const QVariant argument = reply.arguments().constFirst();
    if (argument.metaType() != QMetaType::fromType<QDBusArgument>())
        return false;
    QVariantMap values;
    argument.value<QDBusArgument>() >> values;
    const auto on = [&values](const char* name) {
        const QVariant v = values.value(QLatin1String(name));
        return v.metaType() == QMetaType::fromType<bool>() && v.toBool();
    };
    return on("IsEnabled") || on("ScreenReaderEnabled");
}

class StatusFollower final : public QObject, public QAccessible::ActivationObserver {
    Q_OBJECT
public:
    explicit StatusFollower(QObject* parent)
        : QObject(parent)
        , m_bus(QDBusConnection::sessionBus())
        , m_wanted(g_userAlwaysOn)
    {
        QAccessible::installActivationObserver(this);
        if (g_userAlwaysOn || !m_bus.isConnected())
            return;
        auto* names = new QDBusServiceWatcher(Service, m_bus, QDBusServiceWatcher::WatchForOwnerChange, this);
        connect(names, &QDBusServiceWatcher::serviceOwnerChanged, this, &StatusFollower::Read);
        // Only the name's owner is heard: QtDBus matches the sender.
        m_bus.connect(Service, Path, Properties, QStringLiteral("PropertiesChanged"), this,
            SLOT(PropertiesChanged(QDBusMessage)));
        Read();
    }
    ~StatusFollower() override { QAccessible::removeActivationObserver(this); }

    // Tells WebEngine (and any other observer) what the status says, while Qt is on the bus.
    void Apply()
    {
        if (!QAccessible::isActive())
            return;
        m_telling = true;
        QAccessible::setActive(m_wanted);
        m_telling = false;
    }

    // Qt joins the accessibility bus on its own and then tells every observer it is active.
    void accessibilityActiveChanged(bool active) override
    {
        if (!m_telling && active != m_wanted)
            QMetaObject::invokeMethod(this, &StatusFollower::Apply, Qt::QueuedConnection);
    }

private slots:
    void PropertiesChanged(const QDBusMessage& signal)
    {
        // What changed is read again rather than taken from the signal.
        if (signal.arguments().value(0).toString() == Status)
            Read();
    }

private:
    // One call at a time: what comes meanwhile asks for one more read after it.
    void Read()
    {
        if (m_reading) {
            m_again = true;
            return;
        }
        m_reading = true;
        QDBusMessage call = QDBusMessage::createMethodCall(Service, Path, Properties, QStringLiteral("GetAll"));
        call << Status;
        // Asking must not start the launcher when the session has none.
        call.setAutoStartService(false);
        auto* pending = new QDBusPendingCallWatcher(m_bus.asyncCall(call, ReadTimeout), this);
        connect(pending, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* done) {
            done->deleteLater();
            m_reading = false;
            if (m_again) {
                m_again = false;
                Read();
                return;
            }
            const bool wanted = SaysOn(done->reply());
            if (wanted == m_wanted)
                return;
            // Not counted: Qt's own short turn on when it joins the bus, before any page is shown.
            if (m_wanted)
                ++g_drops;
            m_wanted = wanted;
            Apply();
        });
    }

    QDBusConnection m_bus;
    bool m_wanted;
    bool m_telling = false;
    bool m_reading = false;
    bool m_again = false;
};

QPointer<StatusFollower> g_follower;

} // namespace

void PrepareScreenReaders()
{
    shell::KeepFromOpenedPrograms(AlwaysOn);
    shell::KeepFromOpenedPrograms(PageContent);
    g_userAlwaysOn = qEnvironmentVariableIsSet(AlwaysOn);
    if (!g_userAlwaysOn)
        qputenv(AlwaysOn, "1");
    if (!qEnvironmentVariableIsSet(PageContent))
        qputenv(PageContent, "1");
}

void FollowScreenReaders()
{
    if (!g_follower && qApp)
        g_follower = new StatusFollower(qApp);
}

std::uint64_t PageContentDrops()
{
    return g_drops;
}

void SettlePageAccessibility()
{
    static bool settled = false;
    if (settled || !g_follower)
        return;
    settled = true;
    g_follower->Apply();
}

} // namespace ui

#include "ScreenReaders.moc"
