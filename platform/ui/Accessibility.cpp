#include "Accessibility.h"

#include "MultiSelectableAccessible.h"

#include <QAccessibleValueChangeEvent>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QApplication>
#include <QEvent>
#include <QFocusFrame>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace ui {

namespace {

const char* const HiddenProperty = "uiAccessibleHidden";
const char* const RoleProperty = "uiAccessibleRole";
const QString RangeName = QStringLiteral("uiAccessibleRange");

// Keeps a control's range with its widget, and tells screen readers when the widget moves (the
// value of a splitter is its place).
class RangeHolder final : public QObject {
public:
    RangeHolder(QWidget* widget, QObject* life, AccessibleRange range)
        : QObject(widget)
        , m_life(life)
        , m_range(std::move(range))
    {
        setObjectName(RangeName);
        widget->installEventFilter(this);
    }
    const AccessibleRange* Range() const { return m_life ? &m_range : nullptr; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Move && m_life && QAccessible::isActive() && m_range.current) {
            try {
                QAccessibleValueChangeEvent change(watched, m_range.current());
                QAccessible::updateAccessibility(&change);
            } catch (...) {
                // A value that cannot be read is not announced.
            }
        }
        return false;
    }

private:
    QPointer<QObject> m_life;
    AccessibleRange m_range;
};

const AccessibleRange* RangeOf(const QWidget* widget)
{
    auto* holder = dynamic_cast<RangeHolder*>(widget->findChild<QObject*>(RangeName, Qt::FindDirectChildrenOnly));
    return holder ? holder->Range() : nullptr;
}

QVariant Read(const std::function<double()>& f)
{
    try {
        return f ? QVariant(f()) : QVariant();
    } catch (...) {
        return QVariant();
    }
}

// The children Qt itself shows (no windows, menus or focus frames), less the hidden helpers.
QList<QWidget*> ShownChildren(const QWidget* parent)
{
    QList<QWidget*> shown;
    for (QObject* o : parent->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow() || qobject_cast<QFocusFrame*>(w) || qobject_cast<QMenu*>(w)
            || HiddenFromAccessibility(w))
            continue;
        const QString name = w->objectName();
        if (name == QLatin1String("qt_rubberband") || name == QLatin1String("qt_spinbox_lineedit"))
            continue;
        shown << w;
    }
    return shown;
}

// A window, a client area, a plain control (bar, splitter, picture) or a frame.
class WidgetAccessible final : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    WidgetAccessible(QWidget* widget, QAccessible::Role role)
        : QAccessibleWidget(widget, role)
    {
    }

    QAccessible::Role role() const override
    {
        const QWidget* w = widget();
        if (w->isWindow())
            return w->windowType() == Qt::Dialog || w->isModal() ? QAccessible::Dialog : QAccessible::Window;
        const QVariant role = w->property(RoleProperty);
        return role.isValid() ? static_cast<QAccessible::Role>(role.toInt()) : QAccessibleWidget::role();
    }

    int childCount() const override { return static_cast<int>(ShownChildren(widget()).size()); }
    QAccessibleInterface* child(int index) const override
    {
        const QList<QWidget*> children = ShownChildren(widget());
        return index >= 0 && index < children.size() ? QAccessible::queryAccessibleInterface(children[index]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child)
            return -1;
        return static_cast<int>(ShownChildren(widget()).indexOf(qobject_cast<QWidget*>(child->object())));
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface && RangeOf(widget()))
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QVariant currentValue() const override { return Value(&AccessibleRange::current); }
    QVariant minimumValue() const override { return Value(&AccessibleRange::minimum); }
    QVariant maximumValue() const override { return Value(&AccessibleRange::maximum); }
    QVariant minimumStepSize() const override { return QVariant(1.0); }
    void setCurrentValue(const QVariant& value) override
    {
        const AccessibleRange* range = RangeOf(widget());
        bool isNumber = false;
        const double number = value.toDouble(&isNumber);
        if (!range || !range->set || !isNumber)
            return;
        try {
            range->set(number);
        } catch (...) {
            // The setter reports its own failures.
        }
    }

private:
    QVariant Value(std::function<double()> AccessibleRange::*which) const
    {
        const AccessibleRange* range = RangeOf(widget());
        return range ? Read(range->*which) : QVariant();
    }
};

// A label of ours: static text, or a link that can be pressed.
class LabelAccessible final : public QAccessibleWidget {
public:
    explicit LabelAccessible(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::StaticText)
    {
    }

    bool IsLink() const { return widget()->property("uiLink").toBool(); }

    QAccessible::Role role() const override { return IsLink() ? QAccessible::Link : QAccessible::StaticText; }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<const QLabel*>(widget())->text();
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (IsLink())
            names.prepend(pressAction());
        return names;
    }

    void doAction(const QString& action) override
    {
        // Queued: the click may open a window of its own, which must not run inside the bus's call.
        if (action == pressAction() && IsLink())
            QMetaObject::invokeMethod(widget(), "Activate", Qt::QueuedConnection);
        else
            QAccessibleWidget::doAction(action);
    }
};

// The application's windows are its widget windows: the web renderer's offscreen scene is not one
// the user can see.
class ApplicationAccessible final : public QAccessibleApplication {
public:
    int childCount() const override { return static_cast<int>(Windows().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const QList<QAccessibleInterface*> windows = Windows();
        return index >= 0 && index < windows.size() ? windows[index] : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return static_cast<int>(Windows().indexOf(const_cast<QAccessibleInterface*>(child)));
    }

private:
    static QList<QAccessibleInterface*> Windows()
    {
        QList<QAccessibleInterface*> windows;
        for (QWindow* w : QGuiApplication::topLevelWindows()) {
            if (w->type() == Qt::Popup || w->type() == Qt::Desktop)
                continue;
            QAccessibleInterface* root = w->accessibleRoot();
            if (root && qobject_cast<QWidget*>(root->object()) && !windows.contains(root))
                windows << root;
        }
        return windows;
    }
};

// Asked for each class of an object, the most derived first, before Qt's own factories. Qt asks
// for WebEngine's objects too, whose type information that library keeps to itself, so the
// sanitizer's type check cannot follow the cast (a false report).
__attribute__((no_sanitize("vptr"))) QAccessibleInterface* Factory(const QString& className, QObject* object)
{
    if (object == qApp && className == QLatin1String("QApplication"))
        return new ApplicationAccessible;
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (className == QLatin1String("QWidget") || className == QLatin1String("ui::FormClient")
        || className == QLatin1String("ui::FormWindow"))
        return new WidgetAccessible(widget, QAccessible::Client);
    if (className == QLatin1String("QFrame"))
        return new WidgetAccessible(widget, QAccessible::Border);
    if (className == QLatin1String("ui::LabelWidget"))
        return new LabelAccessible(widget);
    return MultiSelectableAccessible(className, widget);
}

} // namespace

void InstallAccessibility()
{
    static bool installed = false;
    // Qt's widget factory is installed with the QApplication; ours must come after it to be asked first.
    if (installed || !qApp)
        return;
    installed = true;
    QAccessible::installFactory(&Factory);
}

void HideFromAccessibility(QWidget* widget, bool hidden)
{
    widget->setProperty(HiddenProperty, hidden);
}

bool HiddenFromAccessibility(const QWidget* widget)
{
    return widget->property(HiddenProperty).toBool();
}

void SetAccessibleRole(QWidget* widget, QAccessible::Role role)
{
    widget->setProperty(RoleProperty, static_cast<int>(role));
}

void SetAccessibleRange(QWidget* widget, QObject* life, AccessibleRange range)
{
    delete widget->findChild<QObject*>(RangeName, Qt::FindDirectChildrenOnly);
    new RangeHolder(widget, life, std::move(range));
}

} // namespace ui
