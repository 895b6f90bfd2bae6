#include "WebBrowser.h"

#include "PrintCommand.h"
#include "ScreenReaders.h"
#include "runtime/ErrObject.h"
#include "shell/Shell.h"

#include <QApplication>
#include <QChildEvent>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

#include <memory>
#include <optional>
#include <utility>

namespace ui {

namespace {

// Keeps every page of ours off the network and the file system: markup in a page (an image, a
// frame, a style sheet, a font) loads nothing. The default profile is shared by all our controls,
// and this one interceptor serves them all.
class LocalOnlyInterceptor final : public QWebEngineUrlRequestInterceptor {
public:
    explicit LocalOnlyInterceptor(QObject* parent)
        : QWebEngineUrlRequestInterceptor(parent)
    {
    }
    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        if (!IsLocal(info.requestUrl()))
            info.block(true);
    }
    static bool IsLocal(const QUrl& url)
    {
        // A list of what is allowed, so that a scheme we never heard of is refused too.
        static const QStringList allowed = { QStringLiteral("about"), QStringLiteral("data"), QStringLiteral("qrc"),
            QStringLiteral("chrome"), QStringLiteral("devtools") };
        return allowed.contains(url.scheme().toLower());
    }
};

void KeepLocal(QWebEngineProfile* profile)
{
    if (!profile->findChild<LocalOnlyInterceptor*>(QString(), Qt::FindDirectChildrenOnly))
        profile->setUrlRequestInterceptor(new LocalOnlyInterceptor(profile));
}

} // namespace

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
    // The address Navigate2 asked for, until its navigation request has been seen.
    std::optional<QUrl> expected;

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
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override
    {
        if (type == NavigationTypeLinkClicked) {
            const QString scheme = url.scheme().toLower();
            if (scheme == QLatin1String("http") || scheme == QLatin1String("https")
                || scheme == QLatin1String("mailto"))
                shell::ShellExecuteA(0, "open", url.toEncoded().constData(), nullptr, nullptr, shell::SW_SHOWNORMAL);
            return false;
        }
        // Only the navigation that Navigate2 started moves the control; a page never moves itself.
        // WebEngine hands the address back in its canonical form, which may end in a slash.
        if (!isMainFrame || type == NavigationTypeRedirect || !expected
            || url.adjusted(QUrl::StripTrailingSlash) != expected->adjusted(QUrl::StripTrailingSlash))
            return false;
        expected.reset();
        return true;
    }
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

// Sends the right-button events of the view's input widget through the input window's procedure
// chain, and keeps from the page those that the chain did not pass to its end.
class RightButtonGate final : public QObject {
public:
    RightButtonGate(WebBrowser& browser, QObject* parent)
        : QObject(parent)
        , m_browser(browser)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ChildAdded && watched == m_browser.m_view) {
            if (auto* w = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child());
                w && !qobject_cast<QLabel*>(w)) {
                w->installEventFilter(this);
                user::RebindWindow(m_browser.m_hInput, w); // the widget WebEngine renders into
            }
            return false;
        }
        const QEvent::Type t = event->type();
        if (watched == m_browser.m_view
            || (t != QEvent::MouseButtonPress && t != QEvent::MouseButtonRelease && t != QEvent::MouseButtonDblClick))
            return false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::RightButton)
            return false;
        const user::UINT msg = t == QEvent::MouseButtonPress ? user::WM_RBUTTONDOWN
            : t == QEvent::MouseButtonRelease                ? user::WM_RBUTTONUP
                                                             : user::WM_RBUTTONDBLCLK;
        const QPoint at = mouse->position().toPoint();
        const bool passed = std::exchange(m_browser.m_inputPassed, false);
        user::SendMessage(m_browser.m_hInput, msg, KeyState(*mouse), user::MAKELPARAM(at.x(), at.y()));
        const bool reached = std::exchange(m_browser.m_inputPassed, passed);
        return !reached;
    }

private:
    static user::WPARAM KeyState(const QMouseEvent& e)
    {
        user::WPARAM state = 0;
        const Qt::MouseButtons b = e.buttons();
        state |= (b & Qt::LeftButton) ? user::MK_LBUTTON : 0;
        state |= (b & Qt::RightButton) ? user::MK_RBUTTON : 0;
        state |= (b & Qt::MiddleButton) ? user::MK_MBUTTON : 0;
        state |= (e.modifiers() & Qt::ShiftModifier) ? user::MK_SHIFT : 0;
        state |= (e.modifiers() & Qt::ControlModifier) ? user::MK_CONTROL : 0;
        return state;
    }
    WebBrowser& m_browser;
};

WebBrowser::WebBrowser(const QString& name, QWidget* parent)
    : Control(name, new QWebEngineView(parent))
    , m_view(static_cast<QWebEngineView*>(Widget()))
    , m_bodies(std::make_shared<std::uint64_t>(0))
{
    m_page = NewPage();
    m_view->setPage(m_page);
    SettlePageAccessibility();
    m_pageDrops = PageContentDrops();
    auto* guard = new DropGuard(m_view);
    guard->setObjectName(QStringLiteral("dropGuard"));
    m_view->installEventFilter(guard);
    for (QObject* child : m_view->children())
        child->installEventFilter(guard);
    m_hInput = user::RegisterWindow(
        m_view,
        [this](user::UINT msg, user::WPARAM, user::LPARAM) {
            if (msg == user::WM_RBUTTONDOWN || msg == user::WM_RBUTTONUP || msg == user::WM_RBUTTONDBLCLK)
                m_inputPassed = true;
            return user::LRESULT { 0 };
        },
        false);
    m_gate = new RightButtonGate(*this, Life());
    m_view->installEventFilter(m_gate);
    for (QObject* child : m_view->children())
        if (auto* w = qobject_cast<QWidget*>(child)) {
            w->installEventFilter(m_gate);
            user::RebindWindow(m_hInput, w);
        }
    for (std::int32_t id :
        { DISPID_ADDRESSBAR, DISPID_MENUBAR, DISPID_REGISTERASBROWSER, DISPID_REGISTERASDROPTARGET, DISPID_STATUSBAR })
        m_options[id] = true;
    m_options[DISPID_SILENT] = false;

    QObject::connect(m_view, &QWebEngineView::loadFinished, Life(), [this](bool) {
        m_location = m_page->url().toString();
        if (m_navFlags & navNoHistory)
            m_page->history()->clear();
    });
}

namespace {
const QString DocumentStyleName = QStringLiteral("documentStyle");

// Puts the style sheet in the document's head, or gives the one put there before the new text.
QString DocumentStyleSource(const QString& css)
{
    const QString text = QString::fromUtf8(QJsonDocument(QJsonArray { css }).toJson(QJsonDocument::Compact));
    return QStringLiteral("(function(c){var d=document,s=d.querySelector('style[data-glyphx-document]');"
                          "if(!s){s=d.createElement('style');s.setAttribute('data-glyphx-document','');"
                          "(d.head||d.documentElement).appendChild(s);}s.textContent=c;})(")
        + text.mid(1).chopped(1) + QStringLiteral(");");
}

void SetDocumentStyleOf(QWebEnginePage* page, const QString& css)
{
    const QList<QWebEngineScript> old = page->scripts().find(DocumentStyleName);
    for (const QWebEngineScript& script : old)
        page->scripts().remove(script);
    QWebEngineScript style;
    style.setName(DocumentStyleName);
    style.setInjectionPoint(QWebEngineScript::DocumentReady);
    style.setWorldId(QWebEngineScript::ApplicationWorld);
    style.setSourceCode(DocumentStyleSource(css));
    page->scripts().insert(style);
}
} // namespace

void WebBrowser::SetDocumentStyle(const QString& css)
{
    m_documentStyle = css;
    ApplyDocumentStyle();
}

namespace {
// Runs its function at each palette change of the object it watches.
class PaletteWatch final : public QObject {
public:
    PaletteWatch(QObject* parent, std::function<void()> changed)
        : QObject(parent)
        , m_changed(std::move(changed))
    {
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::PaletteChange)
            m_changed();
        return false;
    }

private:
    std::function<void()> m_changed;
};
} // namespace

void WebBrowser::SetPaletteStyle(std::function<QString(const QPalette&)> style)
{
    m_paletteStyle = std::move(style);
    if (!m_paletteWatch) {
        m_paletteWatch = new PaletteWatch(Life(), [this] { ApplyDocumentStyle(); });
        m_view->installEventFilter(m_paletteWatch);
    }
    ApplyDocumentStyle();
}

QString WebBrowser::DocumentStyle() const
{
    return m_paletteStyle ? m_documentStyle + m_paletteStyle(m_view->palette()) : m_documentStyle;
}

void WebBrowser::ApplyDocumentStyle()
{
    const QString css = DocumentStyle();
    for (SilentPage* page : { m_page, m_spare }) {
        if (!page)
            continue;
        SetDocumentStyleOf(page, css);
        page->runJavaScript(DocumentStyleSource(css), QWebEngineScript::ApplicationWorld);
    }
}

SilentPage* WebBrowser::NewPage()
{
    auto* page = new SilentPage(m_view);
    KeepLocal(page->profile());
    if (m_page)
        page->silent = m_page->silent;
    // Faces off screen are laid out and painted when scrolled to: a page of a few thousand
    // samples, each in a face of its own, is shown at once instead of after every face is loaded.
    // The body's writer puts its nodes in blocks of a few dozen, since the check of what is on
    // screen costs every frame for each block. A block clips what it paints to its box, so each is
    // as wide as its widest face, and its paragraphs wrap at the pane's width (kept in a variable,
    // as no length of the block's own gives it) as they would in the body. Their margins become
    // paddings, which do not collapse across a block's edge. Sizes are not remembered ("auto"),
    // and inline content is never skipped, as either can make the page resize itself in a loop.
    // Paper gets every block laid out, and lines broken at its width.
    QWebEngineScript lazy;
    lazy.setName(QStringLiteral("lazyBlocks"));
    lazy.setInjectionPoint(QWebEngineScript::DocumentReady);
    lazy.setWorldId(QWebEngineScript::ApplicationWorld);
    lazy.setSourceCode(QStringLiteral(
        "(function(){var d=document,s=d.createElement('style'),w=d.createElement('style'),"
        "p='body>glyphx-block>p';"
        "s.textContent='body>glyphx-block{display:block;content-visibility:auto;"
        "contain-intrinsic-block-size:256em;width:fit-content}'+p+'{width:fit-content;min-width:min-content;"
        "max-width:var(--glyphx-pane,none);margin:0;padding:.5em 0}'"
        // Quirks mode drops the top margin of the body's first paragraph.
        "+(d.compatMode==='BackCompat'?'body>glyphx-block:first-child>p:first-child{padding-top:0}':'')"
        "+'@media print{body>glyphx-block{content-visibility:visible}'+p+'{max-width:none}"
        "body{overflow-wrap:anywhere}}';"
        "var h=d.head||d.documentElement;h.appendChild(s);h.appendChild(w);"
        "window.__glyphxPane=function(){var b=d.body;if(!b)return;"
        "var t=':root{--glyphx-pane:'+getComputedStyle(b).width+'}';if(w.textContent!==t)w.textContent=t;};"
        "window.addEventListener('resize',window.__glyphxPane);})();"));
    page->scripts().insert(lazy);
    if (const QString css = DocumentStyle(); !css.isEmpty())
        SetDocumentStyleOf(page, css);
    QWebEngineSettings* s = page->settings();
    s->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    // A renderer that died took the document with it (a page we let go of takes its own along).
    QObject::connect(page, &QWebEnginePage::renderProcessTerminated, Life(), [this, page] {
        if (page == m_page) {
            ++m_generation;
            m_location.clear();
        } else if (page == m_spare) {
            DropSpare();
        }
    });
    return page;
}

namespace {
// The resident memory of a process, from the kernel; 0 when it cannot be read.
qint64 ResidentBytes(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (pid <= 0 || !status.open(QIODevice::ReadOnly))
        return 0;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    return 0;
}
} // namespace

void WebBrowser::PrepareSpare()
{
    const bool staleTree = m_pageDrops != PageContentDrops();
    if (m_spare || m_recycleBound <= 0 || m_location != QLatin1String("about:blank") || !(m_navFlags & navNoHistory)
        || (!staleTree && ResidentBytes(m_page->renderProcessPid()) <= m_recycleBound))
        return;
    // A page of its own starts a renderer of its own, with empty caches; it waits on a blank
    // document of its own for the next body.
    m_spare = NewPage();
    m_spareDrops = PageContentDrops();
    m_spareReady = false;
    QObject::connect(m_spare, &QWebEnginePage::loadFinished, Life(), [this, spare = m_spare](bool ok) {
        if (spare != m_spare)
            return;
        if (ok && spare->url() == QUrl(QStringLiteral("about:blank")))
            m_spareReady = true;
        else
            DropSpare();
    });
    m_spare->expected = QUrl(QStringLiteral("about:blank"));
    m_spare->setUrl(QUrl(QStringLiteral("about:blank")));
}

void WebBrowser::DropSpare()
{
    if (SilentPage* spare = std::exchange(m_spare, nullptr)) {
        spare->disconnect();
        spare->deleteLater();
    }
    m_spareReady = false;
}

// The spare page takes the new body and the old page goes, its renderer with it. Until the new
// renderer has drawn, the view is covered with a picture of the last page, as a navigation keeps
// its last frame: the pane never shows a blank view in between.
void WebBrowser::SwapInSpare()
{
    SilentPage* old = std::exchange(m_page, std::exchange(m_spare, nullptr));
    m_pageDrops = m_spareDrops;
    m_spareReady = false;
    const bool focused = m_view->hasFocus() || m_view->isAncestorOf(QApplication::focusWidget());
    QLabel* cover = nullptr;
    if (m_view->isVisible()) {
        cover = new QLabel(m_view);
        cover->setPixmap(m_view->grab());
        cover->setGeometry(m_view->rect());
        cover->setAttribute(Qt::WA_TransparentForMouseEvents);
        cover->show();
    }
    m_view->setPage(m_page);
    if (cover)
        cover->raise(); // above the widget the new page renders into
    if (focused)
        m_view->setFocus();
    old->disconnect();
    old->deleteLater();
    if (!cover)
        return;
    // The first frame of the new renderer gives the page its size; one more frame puts it on screen.
    QPointer<QLabel> guard(cover);
    auto uncover = [guard] {
        if (guard)
            guard->deleteLater();
    };
    QObject::connect(
        m_page, &QWebEnginePage::contentsSizeChanged, cover,
        [cover, uncover] { QTimer::singleShot(50, cover, uncover); }, Qt::SingleShotConnection);
    QTimer::singleShot(1000, cover, uncover);
}

void WebBrowser::Navigate2(const QString& url, std::int32_t flags)
{
    DropSpare();
    m_tail.clear();
    ++m_generation;
    m_location.clear();
    m_navFlags = flags;
    const QUrl target(url);
    m_page->expected = target;
    m_view->setUrl(target);
}

QWebEnginePage* WebBrowser::Page() const
{
    return m_page;
}

HtmlDocument WebBrowser::Document()
{
    if (m_location.isEmpty())
        rt::Raise(rt::errObjectNotSet);
    return HtmlDocument(*this, m_generation);
}

void WebBrowser::ExecWB(std::int32_t cmdID, std::int32_t cmdexecopt)
{
    if (cmdID != OLECMDID_PRINT)
        rt::Raise(rt::errInvalidProcedureCall);
    const WaitOnPage wait(*this);
    SendTail();
    PrintPage(*m_page, cmdexecopt == OLECMDEXECOPT_PROMPTUSER);
}

WebBrowser::~WebBrowser()
{
    DropSpare();
    user::UnregisterWindow(m_hInput);
}

void WebBrowser::SetProperty(std::int32_t dispId, const QVariant& value)
{
    if (m_options.find(dispId) == m_options.end())
        rt::Raise(rt::errNotSupported);
    const bool on = value.toBool();
    m_options[dispId] = on;
    if (dispId == DISPID_SILENT) {
        m_page->silent = on;
        if (m_spare)
            m_spare->silent = on;
    }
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
