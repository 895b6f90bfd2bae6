#include "Control.h"

#include "Twips.h"
#include "runtime/ErrObject.h"

namespace ui {

Control::Control(QString name, QWidget* widget)
    : m_name(std::move(name))
    , m_widget(widget)
{
    m_widget->setObjectName(m_name);
}

namespace {
bool Kept(const TwipsRect& place, const QWidget* w)
{
    return place.valid && place.pixels == w->geometry();
}
} // namespace

double Control::Left() const
{
    return Kept(m_place, m_widget) ? m_place.left : TwipsX(m_widget->x());
}
double Control::Top() const
{
    return Kept(m_place, m_widget) ? m_place.top : TwipsY(m_widget->y());
}
double Control::Width() const
{
    return Kept(m_place, m_widget) ? m_place.width : TwipsX(m_widget->width());
}
double Control::Height() const
{
    return Kept(m_place, m_widget) ? m_place.height : TwipsY(m_widget->height());
}

void Control::Move(double left, double top, double width, double height)
{
    if (width < 0 || height < 0)
        rt::Raise(rt::errInvalidPropertyValue);
    m_widget->setGeometry(PixelsX(left), PixelsY(top), PixelsX(width), PixelsY(height));
    m_place = { left, top, width, height, m_widget->geometry(), true };
}

bool Control::Visible() const
{
    return !m_widget->isHidden();
}
void Control::SetVisible(bool visible)
{
    m_widget->setVisible(visible);
}

QString Control::ToolTipText() const
{
    return m_widget->toolTip();
}
void Control::SetToolTipText(const QString& text)
{
    m_widget->setToolTip(text);
}

QString Control::AccessibleName() const
{
    return m_widget->accessibleName();
}
void Control::SetAccessibleName(const QString& name)
{
    m_widget->setAccessibleName(name);
}
void Control::SetAccessibleDescription(const QString& description)
{
    m_widget->setAccessibleDescription(description);
}
void Control::SetAccessibleRole(QAccessible::Role role)
{
    ui::SetAccessibleRole(m_widget, role);
}
void Control::SetAccessibleRange(AccessibleRange range)
{
    ui::SetAccessibleRange(m_widget, Life(), std::move(range));
}
void Control::HideFromAccessibility()
{
    ui::HideFromAccessibility(m_widget);
}

void Control::SetAlignment(Align align)
{
    m_align = align;
    m_widget->setProperty("uiAlign", static_cast<int>(align));
}

} // namespace ui
