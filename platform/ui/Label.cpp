#include "Label.h"

#include "gdi/Gdi.h"
#include "runtime/ErrObject.h"

#include "Event.h"
#include <QLabel>
#include <QMouseEvent>

namespace ui {

namespace {
class ClickableLabel final : public QLabel {
public:
    ClickableLabel(QWidget* parent, Label& owner)
        : QLabel(parent)
        , m_owner(owner)
    {
    }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        QLabel::mouseReleaseEvent(e);
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
            RaiseEvent("Click", m_owner.Click);
    }

private:
    Label& m_owner;
};
} // namespace

Label::Label(const QString& name, QWidget* parent)
    : Control(name, new ClickableLabel(parent, *this))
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
    // The screen's text is drawn by the page renderer, so a face it cannot draw is not a screen face.
    if (!gdi::ScreenDrawsFamily(faceName))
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

namespace {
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

void Label::SetForeColor(const QColor& color)
{
    QPalette p = m_label->palette();
    p.setColor(QPalette::WindowText, color);
    m_label->setPalette(p);
}

void Label::SetLinkPointer()
{
    m_label->setCursor(Qt::PointingHandCursor);
}

} // namespace ui
