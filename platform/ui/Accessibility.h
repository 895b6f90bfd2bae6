#pragma once
// What screen readers see of our windows, through Qt's accessibility (AT-SPI on this platform).
// Qt's own interfaces serve the standard widgets; ours serve what Qt cannot know: a window is a frame,
// or a dialog when it is modal or has a dialog frame; a plain area (a bar, a splitter, a picture) has
// the role its control gives it; a helper widget the user never meets (a hidden test label, a drag
// bar) is left out of the tree; only the program's own windows are the application's children (not
// the web renderer's offscreen scene). Interfaces read the widgets as they are each time they are
// asked, so a role or name set after the widget was made still counts.
//
// Install runs once per process, after the QApplication exists and before any window is made; every
// Form does it.
#include <QAccessible>
#include <functional>

class QWidget;

namespace ui {

void InstallAccessibility();

// Leaves the widget (and all it holds) out of its parent's accessible children, or brings it back.
void HideFromAccessibility(QWidget* widget, bool hidden = true);
bool HiddenFromAccessibility(const QWidget* widget);

// An item view that takes several rows at once, as screen readers are to be told.
void SetAccessibleMultiSelectable(QWidget* view);

// The role of a plain widget or frame (not of Qt's standard widgets, which keep their own).
void SetAccessibleRole(QWidget* widget, QAccessible::Role role);

// A value that screen readers read and may set, such as a splitter's place, in the control's own
// units. Set acts as the user would; it must not throw.
struct AccessibleRange {
    std::function<double()> current;
    std::function<double()> minimum;
    std::function<double()> maximum;
    std::function<void(double)> set;
};
// The range lives as long as the widget and stops answering once life (the control's wrapper) is gone.
void SetAccessibleRange(QWidget* widget, QObject* life, AccessibleRange range);

} // namespace ui
