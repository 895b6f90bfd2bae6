#include "Toolbar.h"

#include "ImageList.h"
#include "runtime/ErrObject.h"

#include "Event.h"
#include <QAction>
#include <QToolBar>
#include <QToolButton>

namespace ui {

ToolbarButton::ToolbarButton(QString key, QAction* action, ButtonStyle style)
    : m_key(std::move(key))
    , m_action(action)
    , m_style(style)
{
}

std::int32_t ToolbarButton::Value() const
{
    return m_action->isChecked() ? 1 : 0;
}
void ToolbarButton::SetValue(std::int32_t value)
{
    m_settingValue = true;
    m_action->setChecked(value != 0);
    m_settingValue = false;
}
QString ToolbarButton::ToolTipText() const
{
    return m_action->toolTip();
}

Toolbar::Toolbar(const QString& name, QWidget* parent)
    : Control(name, new QToolBar(parent))
    , m_bar(static_cast<QToolBar*>(Widget()))
{
    m_bar->setMovable(false);
    m_bar->setFloatable(false);
    m_bar->setIconSize(QSize(16, 16));
    m_bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The button Qt shows when the bar is too narrow for all of its buttons.
    if (auto* more = m_bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
        more->setAccessibleName(QStringLiteral("More Buttons"));
}

ToolbarButton* Toolbar::AddButton(
    const QString& key, const QString& imageKey, const QString& toolTip, ButtonStyle style)
{
    QAction* action = m_bar->addAction(key);
    action->setObjectName(key);
    action->setToolTip(toolTip);
    action->setCheckable(style == tbrCheck);
    if (m_images && !imageKey.isEmpty())
        action->setIcon(m_images->Item(imageKey));
    // Keyboard users reach each button with Tab and press it with Space, as they do in a dialog.
    if (auto* widget = qobject_cast<QToolButton*>(m_bar->widgetForAction(action))) {
        widget->setFocusPolicy(Qt::TabFocus);
    }
    m_buttons.push_back(std::make_unique<ToolbarButton>(key, action, style));
    ToolbarButton* button = m_buttons.back().get();
    button->m_image = imageKey;
    // A two-state button is clicked whenever it flips but from code: a screen reader's Toggle
    // flips it without triggering it.
    if (style == tbrCheck)
        QObject::connect(action, &QAction::toggled, Life(), [this, button] {
            if (!button->m_settingValue)
                RaiseEvent("ButtonClick", ButtonClick, *button);
        });
    else
        QObject::connect(
            action, &QAction::triggered, Life(), [this, button] { RaiseEvent("ButtonClick", ButtonClick, *button); });
    return button;
}

ToolbarButton& Toolbar::Button(std::int32_t index) const
{
    if (index < 1 || index > ButtonCount())
        rt::Raise(rt::errElementNotFound);
    return *m_buttons[static_cast<std::size_t>(index - 1)];
}

ToolbarButton& Toolbar::Button(const QString& key) const
{
    for (const auto& b : m_buttons)
        if (b->Key() == key)
            return *b;
    rt::Raise(rt::errElementNotFound);
}

} // namespace ui
