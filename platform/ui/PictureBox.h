#pragma once
// A picture box filled with its back colour.
#include "Control.h"

#include <QColor>

namespace ui
{

class PictureBox : public Control
{
public:
    PictureBox(const QString& name, QWidget* parent);
    QColor BackColor() const;
    void SetBackColor(const QColor& color);
};

} // namespace ui
