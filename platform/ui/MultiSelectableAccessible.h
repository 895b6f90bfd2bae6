#pragma once
// A view that takes several rows at once says so to screen readers (the multiselectable state),
// which Qt's own interface for item views never does: ours stands in front of Qt's and passes
// everything else on to it.
#include <QAccessible>

class QObject;

namespace ui {

// For the accessibility factory: an interface for the view when it is marked multiselectable
// (SetAccessibleMultiSelectable), else nullptr. Qt's own interface is made behind it.
QAccessibleInterface* MultiSelectableAccessible(const QString& className, QObject* object);

} // namespace ui
