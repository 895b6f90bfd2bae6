/*
 * Shows a widget filled with its back colour, and on the first SetPicture adds a child label that
 * holds the picture.
 */
#include "PictureBox.h"

#include "Accessibility.h"

#include <QLabel>
#include <QPalette>
#include <QWidget>

namespace ui {

PictureBox::PictureBox(const QString& name, QWidget* parent)
    : Control(name, new QWidget(parent))
{
    // Without this Qt would not paint the palette's Window colour that SetBackColor sets.
    Widget()->setAutoFillBackground(true);
}

QColor PictureBox::BackColor() const
{
    return Widget()->palette().color(QPalette::Window);
}

void PictureBox::SetBackColor(const QColor& color)
{
    QPalette p = Widget()->palette();
    p.setColor(QPalette::Window, color);
    Widget()->setPalette(p);
}

void PictureBox::SetPicture(const QPixmap& picture)
{
    auto* shown = Widget()->findChild<QLabel*>(QStringLiteral("picture"));
    if (!shown) {
        shown = new QLabel(Widget());
        shown->setObjectName(QStringLiteral("picture"));
        // Screen readers see the box itself as the image.
        ui::HideFromAccessibility(shown);
        SetAccessibleRole(QAccessible::Graphic);
    }
    shown->setPixmap(picture);
    // No layout manages the label, so it takes the picture's size here; a child added to a visible
    // parent stays hidden until shown.
    shown->resize(picture.size());
    shown->show();
}

} // namespace ui
