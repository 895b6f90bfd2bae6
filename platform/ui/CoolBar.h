#pragma once
// A cool bar docked along the top of its window's client area, with one band that holds a child
// control (the toolbar), and optionally a second band at its right end. It is as high as its
// first band's child needs; the second band's child is fitted into that height.
#include "Control.h"

namespace ui {

class CoolBar : public Control {
public:
    CoolBar(const QString& name, QWidget* parent);
    // The widget to create the band's child on.
    QWidget* Band() const { return Widget(); }
    // Makes the control the child of the one band.
    void SetBandChild(Control& child);
    // Makes the control the child of a second band at the bar's right end, this many twips wide.
    void SetEndBandChild(Control& child, double widthTwips);
};

} // namespace ui
