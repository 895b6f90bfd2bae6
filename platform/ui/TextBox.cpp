/*
 * Wraps a line edit and turns its text, key and focus events into the box's callbacks. Text
 * changes arrive by signal; keys and focus changes pass through an event filter, which sees them
 * before the edit does. Both hang on Life(), so neither calls into the box once that object is
 * gone.
 */
#include "TextBox.h"

#include "Event.h"
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

namespace ui {

namespace {

// 0 marks a key that is not reported; both Enter keys give the same code.
int KeyCodeOf(int key)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return vbKeyReturn;
    case Qt::Key_Escape:
        return vbKeyEscape;
    case Qt::Key_Up:
        return vbKeyUp;
    case Qt::Key_Down:
        return vbKeyDown;
    default:
        return 0;
    }
}

int ShiftOf(Qt::KeyboardModifiers m)
{
    return (m & Qt::ShiftModifier ? vbShiftMask : 0) | (m & Qt::ControlModifier ? vbCtrlMask : 0)
        | (m & Qt::AltModifier ? vbAltMask : 0);
}

class KeyWatcher final : public QObject {
public:
    KeyWatcher(QObject* parent, TextBox& box)
        : QObject(parent)
        , m_box(box)
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::FocusIn) {
            RaiseEvent("GotFocus", m_box.GotFocus);
            return false;
        }
        if (e->type() == QEvent::FocusOut) {
            RaiseEvent("LostFocus", m_box.LostFocus);
            return false;
        }
        // With no KeyDown handler set, the key goes straight on to the edit.
        if (e->type() != QEvent::KeyPress || !m_box.KeyDown)
            return false;
        auto* key = static_cast<QKeyEvent*>(e);
        // A local the handler can change: its value after the call decides whether the key goes
        // on.
        int code = KeyCodeOf(key->key());
        if (code == 0)
            return false;
        RaiseEvent("KeyDown", m_box.KeyDown, code, ShiftOf(key->modifiers()));
        // True ends the event here, so neither the edit nor its parents get the key.
        return code == 0;
    }

private:
    TextBox& m_box;
};

} // namespace

TextBox::TextBox(const QString& name, QWidget* parent)
    : Control(name, new QLineEdit(parent))
{
    Edit()->installEventFilter(new KeyWatcher(Life(), *this));
    QObject::connect(Edit(), &QLineEdit::textChanged, Life(), [this] { RaiseEvent("Change", Change); });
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
    // 32767 is the line edit's own default and stands for no limit: SetMaxLength(0) stores 32767,
    // which reads back as 0.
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
bool TextBox::HasFocus() const
{
    return Edit()->hasFocus();
}
void TextBox::SelectAll()
{
    Edit()->selectAll();
}
void TextBox::SetPlaceholderText(const QString& text)
{
    Edit()->setPlaceholderText(text);
}
void TextBox::SetClearButton(bool shown, const QString& name)
{
    Edit()->setClearButtonEnabled(shown);
    // The edit makes its clear button when enabled above, so the search must come after.
    for (QToolButton* button : Edit()->findChildren<QToolButton*>())
        button->setAccessibleName(name);
}

} // namespace ui
