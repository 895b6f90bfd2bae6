#pragma once
// The common part of every control on a window: its name, place and size in twips relative to the
// window's client area, visibility and tooltip. A control wraps one Qt widget, which its window
// owns; the wrapper never outlives the window that holds it.
#include "Accessibility.h"
#include "Twips.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>

namespace ui {

// Docking of a control to an edge of its window's client area.
enum class Align { None, Top, Bottom };

class Control {
public:
    Control(QString name, QWidget* widget);
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const QString& Name() const { return m_name; }
    QWidget* Widget() const { return m_widget; }

    double Left() const;
    double Top() const;
    double Width() const;
    double Height() const;
    // Raises error 380 (invalid property value) for a negative width or height. Places count from
    // the left; in a window that runs right to left the control shows mirrored, from the right.
    void Move(double left, double top, double width, double height);
    void SetLeft(double left) { Move(left, Top(), Width(), Height()); }

    // Tab order among the controls of a window; the window applies it when shown.
    int TabIndex() const { return m_tabIndex; }
    void SetTabIndex(int index) { m_tabIndex = index; }

    // The control's own setting, whatever its window's visibility.
    bool Visible() const;
    void SetVisible(bool visible);

    QString ToolTipText() const;
    void SetToolTipText(const QString& text);

    // What screen readers call the control and tell of it. Controls with a caption are named
    // after it; the others are unnamed until their window names them.
    QString AccessibleName() const;
    virtual void SetAccessibleName(const QString& name);
    void SetAccessibleDescription(const QString& description);
    // For a control of no standard kind (a plain area such as a splitter): its role, and a value
    // that screen readers read and set.
    void SetAccessibleRole(QAccessible::Role role);
    void SetAccessibleRange(AccessibleRange range);
    // Leaves a helper the user never meets as a control out of the screen readers' view.
    void HideFromAccessibility();

    Align Alignment() const { return m_align; }

protected:
    // Context of the wrapper's connections and parent of its event filters: they end with the
    // wrapper, though its widget may outlive it while the window is torn down.
    QObject* Life() const { return m_life.get(); }

    // Docked controls are kept at their edge of the client area by the window.
    void SetAlignment(Align align);

private:
    class MirrorWatch final : public QObject {
    public:
        MirrorWatch(QObject* parent, Control* control)
            : QObject(parent)
            , m_control(control)
        {
        }
        bool eventFilter(QObject* watched, QEvent* event) override;

    private:
        Control* m_control;
    };
    // Sets the widget's geometry from the place in twips, mirrored in a right-to-left parent.
    void Place();

    std::unique_ptr<QObject> m_life = std::make_unique<QObject>();
    MirrorWatch* m_mirror = nullptr;
    QString m_name;
    QPointer<QWidget> m_widget;
    Align m_align = Align::None;
    TwipsRect m_place;
    int m_tabIndex = -1;
};

} // namespace ui
