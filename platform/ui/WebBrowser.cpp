#include "WebBrowser.h"

#include "runtime/ErrObject.h"

#include <QChildEvent>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace ui {

class SilentPage final : public QWebEnginePage {
public:
    explicit SilentPage(QObject* parent)
        : QWebEnginePage(parent)
    {
        connect(this, &QWebEnginePage::featurePermissionRequested, this,
                [this](const QUrl& origin, QWebEnginePage::Feature feature) {
                    if (silent)
                        setFeaturePermission(origin, feature, QWebEnginePage::PermissionDeniedByUser);
                });
    }
    bool silent = false;

protected:
    void javaScriptAlert(const QUrl& origin, const QString& msg) override
    {
        if (!silent)
            QWebEnginePage::javaScriptAlert(origin, msg);
    }
    bool javaScriptConfirm(const QUrl& origin, const QString& msg) override
    {
        return silent ? false : QWebEnginePage::javaScriptConfirm(origin, msg);
    }
    bool javaScriptPrompt(const QUrl& origin, const QString& msg, const QString& def, QString* result) override
    {
        return silent ? false : QWebEnginePage::javaScriptPrompt(origin, msg, def, result);
    }
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
};

namespace {

// Refuses drops on the view and on the widget WebEngine renders into.
class DropGuard final : public QObject {
public:
    explicit DropGuard(QObject* parent)
        : QObject(parent)
    {
    }
    bool refuse = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::ChildAdded:
            static_cast<QChildEvent*>(event)->child()->installEventFilter(this);
            break;
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            if (refuse) {
                event->ignore();
                return true;
            }
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

WebBrowser::WebBrowser(const QString& name, QWidget* parent)
    : Control(name, new QWebEngineView(parent))
    , m_view(static_cast<QWebEngineView*>(Widget()))
    , m_page(new SilentPage(m_view))
{
    m_view->setPage(m_page);
    QWebEngineSettings* s = m_page->settings();
    s->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    auto* guard = new DropGuard(m_view);
    guard->setObjectName(QStringLiteral("dropGuard"));
    m_view->installEventFilter(guard);
    for (QObject* child : m_view->children())
        child->installEventFilter(guard);
    for (std::int32_t id : {DISPID_ADDRESSBAR, DISPID_MENUBAR, DISPID_REGISTERASBROWSER, DISPID_REGISTERASDROPTARGET,
                            DISPID_STATUSBAR})
        m_options[id] = true;
    m_options[DISPID_SILENT] = false;
}

WebBrowser::~WebBrowser() = default;

void WebBrowser::SetProperty(std::int32_t dispId, const QVariant& value)
{
    if (m_options.find(dispId) == m_options.end())
        rt::Raise(rt::errNotSupported);
    const bool on = value.toBool();
    m_options[dispId] = on;
    if (dispId == DISPID_SILENT)
        m_page->silent = on;
    if (dispId == DISPID_REGISTERASDROPTARGET) {
        m_view->setAcceptDrops(on);
        m_view->findChild<DropGuard*>(QStringLiteral("dropGuard"))->refuse = !on;
    }
}

QVariant WebBrowser::GetProperty(std::int32_t dispId) const
{
    const auto it = m_options.find(dispId);
    if (it == m_options.end())
        rt::Raise(rt::errNotSupported);
    return it->second;
}

} // namespace ui
