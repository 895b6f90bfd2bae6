#pragma once
// An image control without a picture: a transparent area with a mouse pointer of its own.
#include "Control.h"

#include <functional>

namespace ui {

enum MousePointerStyle { vbDefault = 0, vbSizeWE = 9 };

// Mouse buttons and shift keys as the mouse events report them.
enum MouseButtonValue { vbLeftButton = 1, vbRightButton = 2, vbMiddleButton = 4 };
enum ShiftValue { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };

// A mouse event: the button, the shift keys, and the pointer's place in twips relative to the control.
using MouseHandler = std::function<void(int Button, int Shift, float X, float Y)>;

class ImageControl : public Control {
public:
    ImageControl(const QString& name, QWidget* parent);
    MousePointerStyle MousePointer() const { return m_pointer; }
    void SetMousePointer(MousePointerStyle pointer);

    // While a button is held the control keeps receiving the moves, wherever the pointer goes.
    MouseHandler MouseDown;
    MouseHandler MouseMove;
    MouseHandler MouseUp;

private:
    MousePointerStyle m_pointer = vbDefault;
};

} // namespace ui
