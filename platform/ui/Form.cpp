#include "Form.h"

#include "Accessibility.h"
#include "CommandButton.h"
#include "Control.h"
#include "FormWindow.h"
#include "Menu.h"
#include "Twips.h"
#include "runtime/ErrObject.h"

#include <QApplication>
#include <QDropEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdio>

namespace ui {

Form::Form(QString name)
    : m_name(std::move(name))
    // Our accessible interfaces must be in place before the first widget asks for one.
    , m_window((InstallAccessibility(), new FormWindow(*this)))
{
    m_window->setObjectName(m_name);
}

Form::~Form()
{
    if (m_loaded) {
        rt::Forms::Remove(this);
        user::UnregisterWindow(m_hWnd);
    }
    if (m_modalLoop)
        m_modalLoop->quit();
    // The wrappers go first and take their connections and event filters with them: nothing the
    // widgets emit while they are torn down reaches a freed wrapper.
    m_controls.clear();
    m_menus.clear();
    delete m_window;
}

void Form::Load()
{
    if (m_loaded)
        return;
    m_unloadedWhileLoading = false;
    m_loaded = true;
    rt::Forms::Add(this);
    m_hWnd = user::RegisterWindow(m_window, [this](user::UINT m, user::WPARAM w, user::LPARAM l) {
        try {
            return WindowMessage(m, w, l);
        } catch (...) {
            return user::LRESULT { 0 }; // nothing escapes a window procedure
        }
    });
    // A load that waits (for a blank page) runs other events meanwhile; one of them may unload it.
    struct Loading {
        int& depth;
        explicit Loading(int& d)
            : depth(d)
        {
            ++depth;
        }
        ~Loading() { --depth; }
    } loading(m_loading);
    Form_Load();
}

void Form::Show(ShowMode mode, Form* owner)
{
    // A window closed while it loaded (its owner unloaded it, say) stays closed.
    if (m_unloadedWhileLoading)
        return;
    if (!m_loaded)
        Load();
    if (!m_loaded)
        return;
    if (owner && owner->Window()) {
        m_window->winId();
        owner->Window()->winId();
        m_window->windowHandle()->setTransientParent(owner->Window()->windowHandle());
    }
    PlaceAtStart(owner);
    if (mode == vbModal) {
        m_window->setWindowModality(Qt::ApplicationModal);
        ShowWindow();
        QEventLoop loop;
        m_modalLoop = &loop;
        // The window may be destroyed while its loop runs: then nothing of it is touched after.
        const std::weak_ptr<bool> alive = m_alive;
        if (m_loaded)
            loop.exec();
        if (!alive.expired())
            m_modalLoop = nullptr;
    } else {
        ShowWindow();
    }
}

void Form::ShowWindow()
{
    ApplyTabOrder();
    QuerySizeLimits();
    m_window->show();
    // The frame is known only once the window is on screen: keep the outer size that was asked for.
    if (m_place.valid && m_window->frameGeometry() != m_place.pixels)
        Move(m_place.left, m_place.top, m_place.width, m_place.height);
}

void Form::Unload()
{
    if (!m_loaded || m_unloading)
        return;
    m_unloading = true;
    if (m_loading > 0)
        m_unloadedWhileLoading = true;
    int cancel = 0;
    try {
        Form_Unload(cancel);
    } catch (...) {
        // An unload always goes ahead.
    }
    m_window->hide();
    rt::Forms::Remove(this);
    user::UnregisterWindow(m_hWnd);
    m_hWnd = 0;
    m_loaded = false;
    m_unloading = false;
    if (m_modalLoop)
        m_modalLoop->quit();
    if (rt::Forms::Count() == 0)
        QCoreApplication::quit(); // the process ends with its last window
}

QString Form::Caption() const
{
    return m_window->windowTitle();
}
void Form::SetCaption(const QString& caption)
{
    m_window->setWindowTitle(caption);
}
void Form::SetIcon(const QIcon& icon)
{
    m_window->setWindowIcon(icon);
}

namespace {
bool Kept(const TwipsRect& place, const QWidget* w)
{
    return place.valid && place.pixels == w->frameGeometry();
}
} // namespace

double Form::Left() const
{
    return Kept(m_place, m_window) ? m_place.left : TwipsX(m_window->frameGeometry().x());
}
double Form::Top() const
{
    return Kept(m_place, m_window) ? m_place.top : TwipsY(m_window->frameGeometry().y());
}
double Form::Width() const
{
    return Kept(m_place, m_window) && m_place.widthAsAsked ? m_place.width : TwipsX(m_window->frameGeometry().width());
}
double Form::Height() const
{
    return Kept(m_place, m_window) && m_place.heightAsAsked ? m_place.height
                                                            : TwipsY(m_window->frameGeometry().height());
}

namespace {
// The screens' available areas; empty without a screen.
QList<QRect> ScreenAreas()
{
    QList<QRect> areas;
    for (const QScreen* s : QGuiApplication::screens())
        areas << s->availableGeometry();
    return areas;
}

// An outer rectangle fitted to the screens: no bigger than the available virtual desktop (a size
// beyond it breaks the renderers), and, where no part lies on any screen, moved onto the nearest.
QRect FitToScreens(QRect outer)
{
    const QList<QRect> areas = ScreenAreas();
    if (areas.isEmpty())
        return outer;
    QRect all;
    for (const QRect& a : areas)
        all |= a;
    outer.setSize(outer.size().boundedTo(all.size()));
    for (const QRect& a : areas)
        if (a.intersects(outer))
            return outer;
    auto distance = [&](const QRect& a) {
        const qint64 dx = qMax(0, qMax(a.left() - outer.right(), outer.left() - a.right()));
        const qint64 dy = qMax(0, qMax(a.top() - outer.bottom(), outer.top() - a.bottom()));
        return dx * dx + dy * dy;
    };
    const QRect nearest = *std::min_element(
        areas.begin(), areas.end(), [&](const QRect& a, const QRect& b) { return distance(a) < distance(b); });
    outer.moveLeft(qMax(nearest.left(), qMin(outer.left(), nearest.right() + 1 - outer.width())));
    outer.moveTop(qMax(nearest.top(), qMin(outer.top(), nearest.bottom() + 1 - outer.height())));
    return outer;
}
} // namespace

void Form::Move(double left, double top, double width, double height)
{
    if (width < 0 || height < 0)
        rt::Raise(rt::errInvalidPropertyValue);
    const QSize extra = FrameExtra();
    QuerySizeLimits();
    const QRect asked(PixelsX(left), PixelsY(top), qMax(1 + extra.width(), PixelsX(width)),
        qMax(1 + extra.height(), PixelsY(height)));
    const QRect fitted = FitToScreens(asked);
    m_window->move(fitted.topLeft());
    m_window->resize(fitted.size() - extra);
    m_window->LayoutFrame();
    // What the screens or the limits changed is not kept: the window reports what it really has.
    const QRect now = m_window->frameGeometry();
    m_place = { fitted.x() == asked.x() ? left : TwipsX(now.x()), fitted.y() == asked.y() ? top : TwipsY(now.y()),
        width, height, now, true, now.width() == asked.width(), now.height() == asked.height() };
    m_placeInner = m_window->geometry();
}

double Form::ScaleWidth() const
{
    return TwipsX(m_window->width());
}
double Form::ScaleHeight() const
{
    return TwipsY(qMax(0, m_window->height() - m_window->MenuHeight()));
}

WindowStateValue Form::WindowState() const
{
    const Qt::WindowStates s = m_window->windowState();
    if (s & Qt::WindowMinimized)
        return vbMinimized;
    if (s & Qt::WindowMaximized)
        return vbMaximized;
    return vbNormal;
}

void Form::SetWindowState(WindowStateValue state)
{
    switch (state) {
    case vbMinimized:
        m_window->setWindowState(Qt::WindowMinimized);
        break;
    case vbMaximized:
        m_window->setWindowState(Qt::WindowMaximized);
        break;
    default:
        m_window->setWindowState(Qt::WindowNoState);
        break;
    }
}

QWidget* Form::Window() const
{
    return m_window;
}
QWidget* Form::Client() const
{
    return m_window->Client();
}
QMenuBar* Form::MenuBar() const
{
    return m_window->MenuBar();
}

Menu* Form::AddMenu(const QString& name, const QString& caption)
{
    m_menus.push_back(std::make_unique<Menu>(name, caption, m_window->MenuBar()));
    m_window->MenuBar()->show();
    HideFromAccessibility(m_window->MenuBar(), false);
    m_window->LayoutFrame();
    return m_menus.back().get();
}

void Form::SetClientSize(double width, double height)
{
    m_window->resize(PixelsX(width), PixelsY(height) + m_window->MenuHeight());
    m_window->LayoutFrame();
    m_place.valid = false;
}

void Form::SetBorderStyle(BorderStyleValue style)
{
    m_border = style;
    if (style == vbFixedDialog)
        m_window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
            | Qt::MSWindowsFixedSizeDialogHint);
    else
        m_window->setWindowFlags(Qt::Window);
}

void Form::PlaceAtStart(Form* owner)
{
    if (m_border == vbFixedDialog)
        m_window->setFixedSize(m_window->size());
    if (m_startUp != vbStartUpOwner)
        return;
    // Without an owner named, the window the user is working in owns it.
    QWidget* over = owner ? owner->Window() : QApplication::activeWindow();
    if (!over)
        for (std::int32_t i = rt::Forms::Count() - 1; i >= 0 && !over; --i)
            if (auto* f = dynamic_cast<Form*>(&rt::Forms::Item(i)); f && f != this && f->Window()->isVisible())
                over = f->Window();
    QRect area;
    if (over)
        area = over->frameGeometry();
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (area.isValid())
        m_window->move(
            area.center() - QPoint(m_window->frameGeometry().width() / 2, m_window->frameGeometry().height() / 2));
    m_place.valid = false;
}

bool Form::OnDialogKey(bool enter)
{
    // Enter on a focused button acts on that button, as the user chose it.
    if (enter) {
        const QWidget* focused = m_window->focusWidget();
        for (const auto& c : m_controls) {
            auto* button = dynamic_cast<CommandButton*>(c.get());
            if (button && button->Widget() == focused && button->Widget()->isEnabled()) {
                button->Press();
                return true;
            }
        }
    }
    for (const auto& c : m_controls) {
        auto* button = dynamic_cast<CommandButton*>(c.get());
        if (button && button->Widget()->isEnabled() && (enter ? button->Default() : button->Cancel())) {
            button->Press();
            return true;
        }
    }
    return false;
}

void Form::ApplyTabOrder()
{
    std::vector<Control*> ordered;
    for (const auto& c : m_controls)
        if (c->TabIndex() >= 0)
            ordered.push_back(c.get());
    if (ordered.empty())
        return;
    std::stable_sort(
        ordered.begin(), ordered.end(), [](Control* a, Control* b) { return a->TabIndex() < b->TabIndex(); });
    for (std::size_t i = 1; i < ordered.size(); ++i)
        QWidget::setTabOrder(ordered[i - 1]->Widget(), ordered[i]->Widget());
    // Focus starts in the first control in tab order that takes it.
    for (Control* c : ordered)
        if (c->Widget()->focusPolicy() & Qt::TabFocus) {
            c->Widget()->setFocus(Qt::TabFocusReason);
            break;
        }
}

void Form::AddControl(std::unique_ptr<Control> control)
{
    m_controls.push_back(std::move(control));
}

user::LRESULT Form::WindowMessage(user::UINT, user::WPARAM, user::LPARAM)
{
    return 0;
}

QSize Form::FrameExtra() const
{
    return m_window->frameGeometry().size() - m_window->size();
}

void Form::QuerySizeLimits()
{
    if (!m_loaded || m_border != vbSizable || !m_hWnd)
        return;
    // What the platform itself would allow: Qt's own minimum, and the screen's available area.
    const QSize extra = FrameExtra();
    m_limitsFrame = extra;
    const QScreen* screen = m_window->screen() ? m_window->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1 << 15, 1 << 15);
    const QRect all = screen ? screen->availableVirtualGeometry() : area;
    const QSize ownMin = QSize(0, 0) + extra;
    const QSize ownMax = all.size() + extra;
    user::MINMAXINFO info {};
    info.ptMaxSize = { area.width(), area.height() };
    info.ptMaxPosition = { area.x(), area.y() };
    info.ptMinTrackSize = { ownMin.width(), ownMin.height() };
    info.ptMaxTrackSize = { ownMax.width(), ownMax.height() };
    const user::MINMAXINFO asked = info;
    user::SendMessage(m_hWnd, user::WM_GETMINMAXINFO, 0, reinterpret_cast<user::LPARAM>(&info));
    if (!m_loaded)
        return; // the chain unloaded the window

    // The answer is of the outer size; Qt's limits are of the window inside its frame. A value the
    // chain left as it was keeps Qt's own, unlimited, behaviour.
    const bool minChanged
        = info.ptMinTrackSize.x != asked.ptMinTrackSize.x || info.ptMinTrackSize.y != asked.ptMinTrackSize.y;
    const bool maxChanged
        = info.ptMaxTrackSize.x != asked.ptMaxTrackSize.x || info.ptMaxTrackSize.y != asked.ptMaxTrackSize.y;
    const QSize minimum = minChanged
        ? QSize(qMax(0, info.ptMinTrackSize.x - extra.width()), qMax(0, info.ptMinTrackSize.y - extra.height()))
        : QSize(0, 0);
    QSize maximum(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (maxChanged)
        maximum = QSize(qBound(minimum.width(), info.ptMaxTrackSize.x - extra.width(), QWIDGETSIZE_MAX),
            qBound(minimum.height(), info.ptMaxTrackSize.y - extra.height(), QWIDGETSIZE_MAX));
    if (m_window->minimumSize() != minimum)
        m_window->setMinimumSize(minimum);
    if (m_window->maximumSize() != maximum)
        m_window->setMaximumSize(maximum);
}

void Form::OnMoved()
{
    // The window manager's frame is known only once the window is on screen: the limits count it
    // from then on, and the outer size last asked for is worked out again with it, so that the
    // frame does not come on top of it (which would grow the window at every start).
    if (!m_loaded || FrameExtra() == m_limitsFrame)
        return;
    QuerySizeLimits();
    if (m_place.valid && m_window->size() == m_placeInner.size())
        Move(m_place.left, m_place.top, m_place.width, m_place.height);
}

void Form::OnResized()
{
    if (!m_loaded)
        return;
    QuerySizeLimits();
    try {
        Form_Resize();
    } catch (...) {
        // A resize handler reports its own failures; nothing crosses the event.
    }
}

void Form::OnCloseRequested()
{
    Unload();
}

namespace {

// The copy or link that a file drop asks its source for; false if it offers neither.
bool AskCopyOrLink(QDropEvent* event)
{
    const Qt::DropActions offered = event->possibleActions();
    if (offered & Qt::CopyAction)
        event->setDropAction(Qt::CopyAction);
    else if (offered & Qt::LinkAction)
        event->setDropAction(Qt::LinkAction);
    else
        return false;
    return true;
}

} // namespace

void Form::SetAcceptsFileDrops(bool on)
{
    m_acceptsFileDrops = on;
    m_window->setAcceptDrops(on);
}

void Form::OnDragEnterOrMove(QDragMoveEvent* event, bool entering)
{
    // The list is read once per drag, not on every move of the pointer.
    if (entering)
        m_dragHasFiles = m_acceptsFileDrops && ReadFileDrop(event->mimeData()).HasFiles();
    if (m_dragHasFiles && AskCopyOrLink(event))
        event->accept();
    else
        event->ignore();
}

void Form::OnDrop(QDropEvent* event)
{
    m_dragHasFiles = false;
    FileDrop drop = m_acceptsFileDrops ? ReadFileDrop(event->mimeData()) : FileDrop {};
    if (!drop.HasFiles() || !AskCopyOrLink(event)) {
        event->ignore();
        return;
    }
    event->accept();
    // The source waits for the drop to return: the files are handled afterwards, from the event
    // loop. Gone with the window, the call is never made.
    QTimer::singleShot(0, m_window, [this, drop = std::move(drop)] {
        if (!m_loaded)
            return;
        try {
            Form_FilesDropped(drop);
        } catch (...) {
            const rt::ErrRecord e = rt::CurrentError();
            std::fprintf(stderr, "glyphary: an error left the FilesDropped event: %d %s\n", e.Number,
                e.Description.toLocal8Bit().constData());
        }
    });
}

} // namespace ui
