#pragma once
// A single-line text box. Change runs whenever its text changes, typed or set from code. KeyDown
// reports Enter, Esc and the Up and Down arrows before the box acts on them; a handler that sets
// the key code to 0 keeps the key from the box and the window.
#include "Control.h"
#include "ImageControl.h"

#include <functional>

class QLineEdit;

namespace ui {

class TextBox : public Control {
public:
    TextBox(const QString& name, QWidget* parent);
    QString Text() const;
    void SetText(const QString& text);
    // The most characters the user can enter; 0 for no limit.
    int MaxLength() const;
    void SetMaxLength(int characters);
    void SetFocus();
    bool HasFocus() const;
    // Selects the whole text, so that typing replaces it.
    void SelectAll();
    QLineEdit* Edit() const;

    // A grey hint shown while the box is empty.
    void SetPlaceholderText(const QString& text);
    // A button in the box that empties it, named for screen readers.
    void SetClearButton(bool shown, const QString& name);

    std::function<void()> Change;
    std::function<void(int& KeyCode, int Shift)> KeyDown;
    // The focus came to the box, or left it.
    std::function<void()> GotFocus;
    std::function<void()> LostFocus;
};

} // namespace ui
