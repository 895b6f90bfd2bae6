#include "ImageControl.h"

#include "Twips.h"

#include "Event.h"
#include <QMouseEvent>
#include <QWidget>

namespace ui {

namespace {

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

class MouseArea final : public QWidget {
public:
    MouseArea(QWidget* parent, ImageControl& control)
        : QWidget(parent)
        , m_control(control)
    {
        setMouseTracking(true);
    }

protected:
    void mousePressEvent(QMouseEvent* e) override { Report(m_control.MouseDown, ButtonOf(e->button()), e); }
    void mouseMoveEvent(QMouseEvent* e) override { Report(m_control.MouseMove, ButtonOf(e->buttons()), e); }
    void mouseReleaseEvent(QMouseEvent* e) override { Report(m_control.MouseUp, ButtonOf(e->button()), e); }

private:
    void Report(const MouseHandler& handler, int button, QMouseEvent* e)
    {
        const QPointF p = e->position();
        RaiseEvent("Mouse", handler, button, ShiftOf(e->modifiers()), static_cast<float>(p.x() * TwipsX(1)),
            static_cast<float>(p.y() * TwipsY(1)));
    }
    ImageControl& m_control;
};

} // namespace

ImageControl::ImageControl(const QString& name, QWidget* parent)
    : Control(name, new MouseArea(parent, *this))
{
}

void ImageControl::SetMousePointer(MousePointerStyle pointer)
{
    m_pointer = pointer;
    if (pointer == vbSizeWE)
        Widget()->setCursor(Qt::SizeHorCursor);
    else
        Widget()->unsetCursor();
}

} // namespace ui
