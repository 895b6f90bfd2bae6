/*
 * Fits a form's menu bar and client area into its top-level window and passes window events on to
 * the Form. A resize runs through QWidget, then LayoutFrame, then OnResized, so the form hears of
 * it after menu bar and client have their new places. The client in turn docks its children
 * whenever it is resized or one of them is shown or hidden.
 */
#include "FormWindow.h"

#include "Accessibility.h"
#include "Control.h"
#include "Form.h"

#include <QChildEvent>
#include <QCloseEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenuBar>

namespace ui {

namespace {
Align DockOf(const QObject* child)
{
    return static_cast<Align>(child->property("uiAlign").toInt());
}
} // namespace

FormClient::FormClient(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("client"));
}

// Children are taken in children() order, so of two docked to the same edge the earlier lies
// nearer to it: top bars 30 and 20 high land at y 0 and 30. Each keeps its height and gets the
// full width; hidden ones take no room.
void FormClient::LayoutDocked()
{
    int top = 0;
    int bottom = height();
    for (QObject* o : children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isHidden())
            continue;
        const int h = w->height();
        if (DockOf(w) == Align::Top) {
            w->setGeometry(0, top, width(), h);
            top += h;
        } else if (DockOf(w) == Align::Bottom) {
            // Subtracted first because setGeometry wants the upper edge: in a client 400 high, a
            // bar of 20 goes to y 380.
            bottom -= h;
            w->setGeometry(0, bottom, width(), h);
        }
    }
}

void FormClient::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayoutDocked();
}

bool FormClient::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
        LayoutDocked();
    return QWidget::eventFilter(watched, event);
}

void FormClient::childEvent(QChildEvent* event)
{
    // The child may still be under construction here, so it is treated as a plain QObject;
    // LayoutDocked checks for widgets later.
    if (event->added())
        event->child()->installEventFilter(this);
    QWidget::childEvent(event);
}

FormWindow::FormWindow(Form& form)
    : m_form(form)
    , m_menuBar(new QMenuBar(this))
    , m_client(new FormClient(this))
{
    m_menuBar->hide(); // shown once a menu is added
    HideFromAccessibility(m_menuBar);
}

int FormWindow::MenuHeight() const
{
    // isHidden() is already false for a menu bar shown inside a window not yet on screen, so its
    // height counts before the first show.
    if (m_menuBar->isHidden())
        return 0;
    return m_menuBar->heightForWidth(width()) > 0 ? m_menuBar->heightForWidth(width()) : m_menuBar->sizeHint().height();
}

void FormWindow::LayoutFrame()
{
    const int mh = MenuHeight();
    if (!m_menuBar->isHidden())
        m_menuBar->setGeometry(0, 0, width(), mh);
    // In a window shorter than its menu bar the client gets height 0, not a negative one.
    m_client->setGeometry(0, mh, width(), qMax(0, height() - mh));
}

void FormWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayoutFrame();
    m_form.OnResized();
}

void FormWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    m_form.OnMoved();
}

void FormWindow::closeEvent(QCloseEvent* event)
{
    // The window goes through Unload, which hides it; Qt must not close it behind our back.
    event->ignore();
    m_form.OnCloseRequested();
}

void FormWindow::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // The keypad's Enter comes marked as a keypad key; it is Enter all the same.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    // Shift+Enter, or a key for which OnDialogKey presses nothing, takes the ordinary QWidget
    // route.
    if ((enter || key == Qt::Key_Escape) && plain && m_form.OnDialogKey(enter)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void FormWindow::dragEnterEvent(QDragEnterEvent* event)
{
    m_form.OnDragEnterOrMove(event, true);
}

void FormWindow::dragMoveEvent(QDragMoveEvent* event)
{
    m_form.OnDragEnterOrMove(event, false);
}

void FormWindow::dragLeaveEvent(QDragLeaveEvent* event)
{
    m_form.OnDragLeave();
    QWidget::dragLeaveEvent(event);
}

void FormWindow::dropEvent(QDropEvent* event)
{
    m_form.OnDrop(event);
}

} // namespace ui
