#pragma once
// An image control without a picture: a transparent area with a mouse pointer of its own. As a tab
// stop it takes the focus from the keyboard, shows it filled with the highlight colour, and reports
// the navigation keys.
#include "Control.h"

#include <functional>

namespace ui {

enum MousePointerStyle { vbDefault = 0, vbSizeWE = 9 };

// Mouse buttons and shift keys as the mouse events report them.
enum MouseButtonValue { vbLeftButton = 1, vbRightButton = 2, vbMiddleButton = 4 };
enum ShiftValue { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };

// A mouse event: the button, the shift keys, and the pointer's place in twips relative to the control.
using MouseHandler = std::function<void(int Button, int Shift, float X, float Y)>;

// The keys a key event reports, by their classic codes.
enum KeyCodeValue {
    vbKeyReturn = 13,
    vbKeyEscape = 27,
    vbKeyPageUp = 33,
    vbKeyPageDown = 34,
    vbKeyEnd = 35,
    vbKeyHome = 36,
    vbKeyLeft = 37,
    vbKeyUp = 38,
    vbKeyRight = 39,
    vbKeyDown = 40,
};
// A key pressed while the control has the focus, with the shift keys.
using KeyHandler = std::function<void(int KeyCode, int Shift)>;

class ImageControl : public Control {
public:
    ImageControl(const QString& name, QWidget* parent);
    MousePointerStyle MousePointer() const { return m_pointer; }
    void SetMousePointer(MousePointerStyle pointer);

    // While a button is held the control keeps receiving the moves, wherever the pointer goes.
    MouseHandler MouseDown;
    MouseHandler MouseMove;
    MouseHandler MouseUp;

    // Off by default, as an image control takes no focus; Tab reaches one that is on.
    bool TabStop() const;
    void SetTabStop(bool tabStop);
    // Only the navigation keys are reported; the others go on to the window.
    KeyHandler KeyDown;

private:
    MousePointerStyle m_pointer = vbDefault;
};

} // namespace ui
