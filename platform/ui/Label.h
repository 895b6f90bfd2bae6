#pragma once
// A text label.
#include "Control.h"

class QLabel;

namespace ui {

class Label : public Control {
public:
    Label(const QString& name, QWidget* parent);
    QString Caption() const;
    void SetCaption(const QString& caption);

private:
    QLabel* m_label;
};

} // namespace ui
