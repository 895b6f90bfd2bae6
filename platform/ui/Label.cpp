#include "Label.h"

#include "gdi/Gdi.h"
#include "runtime/ErrObject.h"

#include <QLabel>

namespace ui
{

Label::Label(const QString& name, QWidget* parent)
    : Control(name, new QLabel(parent))
    , m_label(static_cast<QLabel*>(Widget()))
{
    m_label->setTextFormat(Qt::PlainText);
}

QString Label::Caption() const
{
    return m_label->text();
}
void Label::SetCaption(const QString& caption)
{
    m_label->setText(caption);
    m_label->setAccessibleName(caption);
}

QString Label::FontName() const
{
    return m_label->font().family();
}

void Label::SetFontName(const QString& faceName)
{
    if (!gdi::ScreenHasFamily(faceName))
        rt::Raise(rt::errInvalidPropertyValue);
    QFont f = m_label->font();
    f.setFamilies({ faceName });
    m_label->setFont(f);
}

float Label::FontSize() const
{
    return static_cast<float>(m_label->font().pointSizeF());
}

void Label::SetFontSize(float points)
{
    if (!(points >= 1.0f && points <= 2048.0f))
        rt::Raise(rt::errInvalidPropertyValue);
    QFont f = m_label->font();
    f.setPointSizeF(points);
    m_label->setFont(f);
}

namespace
{
template <class Set> void Change(QLabel* label, Set set)
{
    QFont f = label->font();
    set(f);
    label->setFont(f);
}
} // namespace

void Label::SetFontBold(bool bold)
{
    Change(m_label, [&](QFont& f) { f.setBold(bold); });
}
void Label::SetFontItalic(bool italic)
{
    Change(m_label, [&](QFont& f) { f.setItalic(italic); });
}
void Label::SetFontUnderline(bool underline)
{
    Change(m_label, [&](QFont& f) { f.setUnderline(underline); });
}
void Label::SetFontStrikethru(bool strikethru)
{
    Change(m_label, [&](QFont& f) { f.setStrikeOut(strikethru); });
}

} // namespace ui
