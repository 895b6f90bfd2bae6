#include "Toolbar.h"

#include "ImageList.h"
#include "runtime/ErrObject.h"

#include "Event.h"
#include <QAction>
#include <QToolBar>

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
    m_action->setChecked(value != 0);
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
    m_buttons.push_back(std::make_unique<ToolbarButton>(key, action, style));
    ToolbarButton* button = m_buttons.back().get();
    button->m_image = imageKey;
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
