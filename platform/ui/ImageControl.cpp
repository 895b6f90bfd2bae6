/*
 * Turns Qt mouse and key events on a transparent widget into calls of the control's handlers, with
 * classic button, shift and key codes and positions in twips. MouseArea keeps a reference to its
 * ImageControl and looks up the handler at each event, so a handler may be set or replaced at any
 * time.
 */
#include "ImageControl.h"

#include "Twips.h"

#include "Event.h"
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

namespace ui {

namespace {

// Gives a mask: left and right held together make 1 | 2 = 3, and a button outside these three adds
// nothing.
int ButtonOf(Qt::MouseButtons b)
{
    return (b & Qt::LeftButton ? vbLeftButton : 0) | (b & Qt::RightButton ? vbRightButton : 0)
        | (b & Qt::MiddleButton ? vbMiddleButton : 0);
}

int ShiftOf(Qt::KeyboardModifiers m)
{
    return (m & Qt::ShiftModifier ? vbShiftMask : 0) | (m & Qt::ControlModifier ? vbCtrlMask : 0)
        | (m & Qt::AltModifier ? vbAltMask : 0);
}

// 0 means the key is not reported; keyPressEvent relies on no reported code being 0.
int KeyCodeOf(int key)
{
    switch (key) {
    case Qt::Key_PageUp:
        return vbKeyPageUp;
    case Qt::Key_PageDown:
        return vbKeyPageDown;
    case Qt::Key_End:
        return vbKeyEnd;
    case Qt::Key_Home:
        return vbKeyHome;
    case Qt::Key_Left:
        return vbKeyLeft;
    case Qt::Key_Up:
        return vbKeyUp;
    case Qt::Key_Right:
        return vbKeyRight;
    case Qt::Key_Down:
        return vbKeyDown;
    default:
        return 0;
    }
}

class MouseArea final : public QWidget {
public:
    MouseArea(QWidget* parent, ImageControl& control)
        : QWidget(parent)
        , m_control(control)
    {
        // Without tracking, Qt would send moves only while a button is down; a move with none held
        // reports button 0.
        setMouseTracking(true);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        const int code = KeyCodeOf(e->key());
        if (code == 0 || !m_control.KeyDown) {
            QWidget::keyPressEvent(e);
            return;
        }
        e->accept();
        RaiseEvent("KeyDown", m_control.KeyDown, code, ShiftOf(e->modifiers()));
    }
    // The area is transparent; with the focus it is filled, so that the user sees where it went.
    void paintEvent(QPaintEvent*) override
    {
        if (!hasFocus())
            return;
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Highlight));
    }
    void mousePressEvent(QMouseEvent* e) override { Report(m_control.MouseDown, ButtonOf(e->button()), e); }
    // A move has no button of its own, so it reports the set held down, while press and release
    // report the single button that changed.
    void mouseMoveEvent(QMouseEvent* e) override { Report(m_control.MouseMove, ButtonOf(e->buttons()), e); }
    void mouseReleaseEvent(QMouseEvent* e) override { Report(m_control.MouseUp, ButtonOf(e->button()), e); }

private:
    void Report(const MouseHandler& handler, int button, QMouseEvent* e)
    {
        const QPointF p = e->position();
        // From the control's leading edge, as its place counts: mirrored in a right-to-left window.
        const double x = isRightToLeft() ? width() - p.x() : p.x();
        // At 15 twips a pixel, a pointer 150 pixels from the left of a 200 pixel wide control
        // gives X 2250, or 750 when mirrored.
        RaiseEvent("Mouse", handler, button, ShiftOf(e->modifiers()), static_cast<float>(x * TwipsX(1)),
            static_cast<float>(p.y() * TwipsY(1)));
    }
    ImageControl& m_control;
};

} // namespace

// The base is built before the handler members exist, so MouseArea's constructor may only store
// the reference.
ImageControl::ImageControl(const QString& name, QWidget* parent)
    : Control(name, new MouseArea(parent, *this))
{
}

// The widget's focus policy is the sole record of this setting.
bool ImageControl::TabStop() const
{
    return Widget()->focusPolicy() != Qt::NoFocus;
}

void ImageControl::SetTabStop(bool tabStop)
{
    // TabFocus leaves out focus by click, so using the mouse on the control does not move the
    // focus to it.
    Widget()->setFocusPolicy(tabStop ? Qt::TabFocus : Qt::NoFocus);
}

void ImageControl::SetMousePointer(MousePointerStyle pointer)
{
    m_pointer = pointer;
    // Any other style drops the widget's own cursor, and the parent's shows through.
    if (pointer == vbSizeWE)
        Widget()->setCursor(Qt::SizeHorCursor);
    else
        Widget()->unsetCursor();
}

} // namespace ui
