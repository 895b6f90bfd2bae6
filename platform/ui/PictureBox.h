#pragma once
// A picture box filled with its back colour.
#include "Control.h"

#include <QColor>
#include <QPixmap>

namespace ui {

class PictureBox : public Control {
public:
    PictureBox(const QString& name, QWidget* parent);
    QColor BackColor() const;
    void SetBackColor(const QColor& color);
    // Draws a picture in the box's top left corner.
    void SetPicture(const QPixmap& picture);
};

} // namespace ui
