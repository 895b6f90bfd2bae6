#include "Label.h"

#include <QLabel>

namespace ui {

Label::Label(const QString& name, QWidget* parent)
    : Control(name, new QLabel(parent))
    , m_label(static_cast<QLabel*>(Widget()))
{
    m_label->setTextFormat(Qt::PlainText);
}

QString Label::Caption() const { return m_label->text(); }
void Label::SetCaption(const QString& caption)
{
    m_label->setText(caption);
    m_label->setAccessibleName(caption);
}

} // namespace ui
