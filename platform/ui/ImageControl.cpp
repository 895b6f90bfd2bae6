#include "ImageControl.h"

#include <QWidget>

namespace ui {

ImageControl::ImageControl(const QString& name, QWidget* parent)
    : Control(name, new QWidget(parent))
{
}

void ImageControl::SetMousePointer(MousePointerStyle pointer)
{
    m_pointer = pointer;
    if (pointer == vbSizeWE)
        Widget()->setCursor(Qt::SizeHorCursor);
    else
        Widget()->unsetCursor();
}

} // namespace ui
