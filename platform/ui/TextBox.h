#pragma once
// A single-line text box.
#include "Control.h"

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
    QLineEdit* Edit() const;
};

} // namespace ui
