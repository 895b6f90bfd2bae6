#include "Frame.h"

#include <QGroupBox>

namespace ui {

Frame::Frame(const QString& name, QWidget* parent)
    : Control(name, new QGroupBox(parent))
{
}

QString Frame::Caption() const
{
    return static_cast<QGroupBox*>(Widget())->title();
}

void Frame::SetCaption(const QString& caption)
{
    static_cast<QGroupBox*>(Widget())->setTitle(caption);
    Widget()->setAccessibleName(caption.trimmed());
}

} // namespace ui
