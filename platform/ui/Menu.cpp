/*
 * Wraps Qt's menus and actions so that an item's check follows the program's own state instead of
 * Qt's toggling. A menu makes its items through AddItem and owns them; the actions and the
 * drop-down belong to Qt's widgets and are not deleted here. A choice travels from the action's
 * triggered signal, through a lambda, to the item's Click handler.
 */
#include "Menu.h"

#include "Event.h"
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace ui {

MenuItem::MenuItem(QString name, const QString& caption, QMenu* menu)
    : m_name(std::move(name))
{
    if (caption == QLatin1String("-")) {
        m_action = menu->addSeparator();
    } else {
        m_action = menu->addAction(caption);
        QObject::connect(m_action, &QAction::triggered, m_life.get(), [this] {
            // Undo Qt's own toggle: the handler decides the check.
            m_action->setChecked(m_checked);
            // The mark is restored before the handler runs, so one that calls
            // SetChecked(!Checked()) makes exactly one change.
            RaiseEvent("Click", Click);
        });
    }
    m_action->setObjectName(m_name);
}

QString MenuItem::Caption() const
{
    return IsSeparator() ? QStringLiteral("-") : m_action->text();
}

void MenuItem::SetChecked(bool checked)
{
    m_checked = checked;
    // Checkable comes first, as Qt shows no check on an action without it.
    m_action->setCheckable(true);
    m_action->setChecked(checked);
}

bool MenuItem::Enabled() const
{
    return m_action->isEnabled();
}
void MenuItem::SetEnabled(bool enabled)
{
    m_action->setEnabled(enabled);
}
bool MenuItem::Visible() const
{
    return m_action->isVisible();
}
void MenuItem::SetVisible(bool visible)
{
    m_action->setVisible(visible);
}
bool MenuItem::IsSeparator() const
{
    return m_action->isSeparator();
}
QString MenuItem::Shortcut() const
{
    return m_action->shortcut().toString(QKeySequence::PortableText);
}
void MenuItem::SetShortcut(const QString& keys)
{
    m_action->setShortcut(QKeySequence(keys, QKeySequence::PortableText));
}

Menu::Menu(QString name, const QString& caption, QMenuBar* bar)
    : m_name(std::move(name))
    , m_menu(bar->addMenu(caption))
{
    m_menu->setObjectName(m_name);
    // The drop-down reads as the menu it belongs to.
    m_menu->setAccessibleName(QString(caption).remove(QLatin1Char('&')));
}

QString Menu::Caption() const
{
    return m_menu->title();
}

MenuItem* Menu::AddItem(const QString& name, const QString& caption)
{
    // Held by unique_ptr, so the pointer returned stays good when the vector grows.
    m_items.push_back(std::make_unique<MenuItem>(name, caption, m_menu));
    return m_items.back().get();
}

} // namespace ui
