#pragma once
// A cool bar docked along the top of its window's client area, with one band that holds a child
// control (the toolbar). It is as high as its band's child needs.
#include "Control.h"

namespace ui {

class CoolBar : public Control {
public:
    CoolBar(const QString& name, QWidget* parent);
    // The widget to create the band's child on.
    QWidget* Band() const { return Widget(); }
    // Makes the control the child of the one band.
    void SetBandChild(Control& child);
};

} // namespace ui
