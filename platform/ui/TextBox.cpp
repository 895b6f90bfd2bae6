#include "TextBox.h"

#include <QLineEdit>

namespace ui {

TextBox::TextBox(const QString& name, QWidget* parent)
    : Control(name, new QLineEdit(parent))
{
}

QLineEdit* TextBox::Edit() const
{
    return static_cast<QLineEdit*>(Widget());
}
QString TextBox::Text() const
{
    return Edit()->text();
}
void TextBox::SetText(const QString& text)
{
    Edit()->setText(text);
}
int TextBox::MaxLength() const
{
    return Edit()->maxLength() == 32767 ? 0 : Edit()->maxLength();
}
void TextBox::SetMaxLength(int characters)
{
    Edit()->setMaxLength(characters > 0 ? characters : 32767);
}
void TextBox::SetFocus()
{
    Edit()->setFocus(Qt::OtherFocusReason);
}

} // namespace ui
