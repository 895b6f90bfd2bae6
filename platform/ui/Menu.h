#pragma once
// Menus: a top-level menu of a window's menu bar and the items under it. An item's check is its
// own state: choosing an item does not change its check, its Click handler does.
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;

namespace ui {

class MenuItem {
public:
    // A caption of "-" makes a separator.
    MenuItem(QString name, const QString& caption, QMenu* menu);
    MenuItem(const MenuItem&) = delete;
    MenuItem& operator=(const MenuItem&) = delete;

    const QString& Name() const { return m_name; }
    QString Caption() const;
    bool Checked() const { return m_checked; }
    void SetChecked(bool checked);
    bool Enabled() const;
    void SetEnabled(bool enabled);
    bool Visible() const;
    void SetVisible(bool visible);
    bool IsSeparator() const;
    // The key that chooses the item from anywhere in its window, in portable form ("Ctrl+O");
    // the menu shows it beside the caption. Empty for none.
    QString Shortcut() const;
    void SetShortcut(const QString& keys);

    QAction* Action() const { return m_action; }
    // Runs when the user chooses the item (or a test triggers its action).
    std::function<void()> Click;

private:
    // Context of the action's connection: a menu bar torn down after the item cannot reach it.
    std::unique_ptr<QObject> m_life = std::make_unique<QObject>();
    QString m_name;
    QAction* m_action;
    bool m_checked = false;
};

class Menu {
public:
    Menu(QString name, const QString& caption, QMenuBar* bar);
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    const QString& Name() const { return m_name; }
    QString Caption() const;
    MenuItem* AddItem(const QString& name, const QString& caption);
    const std::vector<std::unique_ptr<MenuItem>>& Items() const { return m_items; }
    QMenu* Popup() const { return m_menu; }

private:
    QString m_name;
    QMenu* m_menu;
    std::vector<std::unique_ptr<MenuItem>> m_items;
};

} // namespace ui
