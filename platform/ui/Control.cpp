/*
 * Wraps a Qt widget and gives its place in twips. Move stores the asked twips and Place turns them
 * into pixels, noting the geometry that resulted. While the widget still has that geometry, the
 * getters return the twips exactly as asked; otherwise they convert the current pixels. An event
 * filter on the parent places the control again when its mirroring changes.
 */
#include "Control.h"

#include "Twips.h"
#include "runtime/ErrObject.h"

#include <QEvent>

namespace ui {

Control::Control(QString name, QWidget* widget)
    : m_name(std::move(name))
    , m_widget(widget)
{
    m_widget->setObjectName(m_name);
}

namespace {
// Pixels are whole numbers, so converting them back could lose part of the asked twips.
bool Kept(const TwipsRect& place, const QWidget* w)
{
    return place.valid && place.pixels == w->geometry();
}
} // namespace

double Control::Left() const
{
    if (Kept(m_place, m_widget))
        return m_place.left;
    // Undoes the mirroring in Place: in a parent 400 pixels wide, a control spanning 280 to 379
    // has a left of 400 - 379 - 1 = 20.
    const QWidget* parent = m_widget->parentWidget();
    // Places are read as written, from the left, whichever way the window runs.
    if (parent && parent->isRightToLeft())
        return TwipsX(parent->width() - m_widget->geometry().right() - 1);
    return TwipsX(m_widget->x());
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
    // The pixels stay empty here until Place fills them in.
    m_place = { left, top, width, height, {}, true };
    Place();
    if (!m_mirror) {
        // A window that runs right to left shows its controls mirrored: placed again whenever the
        // width they are mirrored in, or the direction, changes.
        if (QWidget* parent = m_widget->parentWidget()) {
            // Created once, on the first Move that finds a parent; Life() owns it, so the filter
            // ends with the wrapper.
            m_mirror = new MirrorWatch(Life(), this);
            parent->installEventFilter(m_mirror);
        }
    }
}

void Control::Place()
{
    QRect r(PixelsX(m_place.left), PixelsY(m_place.top), PixelsX(m_place.width), PixelsY(m_place.height));
    if (const QWidget* parent = m_widget->parentWidget(); parent && parent->isRightToLeft())
        r.moveLeft(parent->width() - r.width() - r.left());
    m_widget->setGeometry(r);
    // Read back rather than copied from r, because the widget's size limits may have changed what
    // was set.
    m_place.pixels = m_widget->geometry();
}

bool Control::MirrorWatch::eventFilter(QObject*, QEvent* event)
{
    // A widget whose geometry was changed by other means is left where it is.
    if ((event->type() == QEvent::Resize || event->type() == QEvent::LayoutDirectionChange)
        && Kept(m_control->m_place, m_control->m_widget))
        m_control->Place();
    return false;
}

bool Control::Visible() const
{
    // Not isVisible(), which is also false while the parent is hidden.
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
