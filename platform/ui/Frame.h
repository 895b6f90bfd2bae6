#pragma once
// A frame: a captioned box that holds other controls, placed relative to it.
#include "Control.h"

class QGroupBox;

namespace ui {

class Frame : public Control {
public:
    Frame(const QString& name, QWidget* parent);
    QString Caption() const;
    void SetCaption(const QString& caption);
    // The widget to create the frame's controls on.
    QWidget* Inside() const { return Widget(); }
};

} // namespace ui
