#pragma once
// A push button. The window's default button is pressed by Enter, its cancel button by Esc.
#include "Control.h"

#include <functional>

class QPushButton;

namespace ui {

class CommandButton : public Control {
public:
    CommandButton(const QString& name, QWidget* parent);
    QString Caption() const;
    void SetCaption(const QString& caption);
    bool Default() const { return m_default; }
    void SetDefault(bool isDefault);
    bool Cancel() const { return m_cancel; }
    void SetCancel(bool isCancel) { m_cancel = isCancel; }
    // Presses the button as the user would.
    void Press();
    QPushButton* Button() const;

    std::function<void()> Click;

private:
    bool m_default = false;
    bool m_cancel = false;
};

} // namespace ui
