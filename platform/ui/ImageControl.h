#pragma once
// An image control without a picture: a transparent area with a mouse pointer of its own.
#include "Control.h"

namespace ui {

enum MousePointerStyle { vbDefault = 0, vbSizeWE = 9 };

class ImageControl : public Control {
public:
    ImageControl(const QString& name, QWidget* parent);
    MousePointerStyle MousePointer() const { return m_pointer; }
    void SetMousePointer(MousePointerStyle pointer);

private:
    MousePointerStyle m_pointer = vbDefault;
};

} // namespace ui
