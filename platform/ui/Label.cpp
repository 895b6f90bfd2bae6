#include "Label.h"

#include "gdi/Gdi.h"
#include "runtime/ErrObject.h"

#include "Event.h"
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include <optional>

namespace ui {

// Its own class, so that screen readers get our interface for it (a label, or a link).
class LabelWidget final : public QLabel {
    Q_OBJECT
public:
    LabelWidget(QWidget* parent, Label& owner)
        : QLabel(parent)
        , m_owner(&owner)
    {
    }
    // The wrapper goes before its widget when the window is torn down.
    void Release() { m_owner = nullptr; }

    // A label hidden on purpose keeps its font aside until it is shown again: the page of
    // thousands of faces names each one on the hidden test label, and a widget's font change is a
    // round of events. Only setVisible can show such a label.
    const QFont& Font() const { return m_pending ? *m_pending : font(); }
    void SetFont(const QFont& f)
    {
        if (testAttribute(Qt::WA_WState_ExplicitShowHide) && isHidden()) {
            m_pending = f;
        } else {
            m_pending.reset();
            setFont(f);
        }
    }
    void setVisible(bool visible) override
    {
        if (visible)
            ApplyFont();
        QLabel::setVisible(visible);
    }
    QSize sizeHint() const override
    {
        const_cast<LabelWidget*>(this)->ApplyFont();
        return QLabel::sizeHint();
    }
    QSize minimumSizeHint() const override
    {
        const_cast<LabelWidget*>(this)->ApplyFont();
        return QLabel::minimumSizeHint();
    }
    bool IsLink() const { return property("uiLink").toBool(); }

    // A click by keyboard or screen reader.
    Q_INVOKABLE void Activate()
    {
        if (m_owner)
            RaiseEvent("Click", m_owner->Click);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        QLabel::mouseReleaseEvent(e);
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
            Activate();
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        const int key = e->key();
        if (IsLink() && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier
            && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
            e->accept();
            Activate();
            return;
        }
        QLabel::keyPressEvent(e);
    }
    void paintEvent(QPaintEvent* e) override
    {
        QLabel::paintEvent(e);
        if (!IsLink() || !hasFocus())
            return;
        QPainter painter(this);
        QStyleOptionFocusRect frame;
        frame.initFrom(this);
        frame.rect = contentsRect().intersected(QRect(QPoint(0, 0), sizeHint()));
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, &painter, this);
    }

private:
    void ApplyFont()
    {
        if (m_pending) {
            const QFont f = *m_pending;
            m_pending.reset();
            setFont(f);
        }
    }

    Label* m_owner;
    std::optional<QFont> m_pending;
};

Label::Label(const QString& name, QWidget* parent)
    : Control(name, new LabelWidget(parent, *this))
    , m_label(static_cast<LabelWidget*>(Widget()))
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

namespace {
// A font set to what it already is, and set as explicitly, changes nothing: the widget is spared
// the change events and the new font's resolution (a page of thousands of faces sets each face's
// name, size and styles in turn).
template <class Set> void Change(LabelWidget* widget, Set set)
{
    const QFont& now = widget->Font();
    QFont f = now;
    set(f);
    if (f != now || f.resolveMask() != now.resolveMask())
        widget->SetFont(f);
}
} // namespace

QString Label::FontName() const
{
    return m_label->Font().family();
}

void Label::SetFontName(const QString& faceName)
{
    // The screen's text is drawn by the page renderer, so a face it cannot draw is not a screen face.
    if (!gdi::ScreenDrawsFamily(faceName))
        rt::Raise(rt::errInvalidPropertyValue);
    Change(m_label, [&](QFont& f) { f.setFamilies({ faceName }); });
}

float Label::FontSize() const
{
    return static_cast<float>(m_label->Font().pointSizeF());
}

void Label::SetFontSize(float points)
{
    if (!(points >= 1.0f && points <= 2048.0f))
        rt::Raise(rt::errInvalidPropertyValue);
    Change(m_label, [&](QFont& f) { f.setPointSizeF(points); });
}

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

void Label::SetLink()
{
    m_label->setCursor(Qt::PointingHandCursor);
    m_label->setFocusPolicy(Qt::TabFocus);
    m_label->setProperty("uiLink", true);
}

Label::~Label()
{
    if (auto* label = qobject_cast<LabelWidget*>(Widget()))
        label->Release();
}

} // namespace ui

#include "Label.moc"
