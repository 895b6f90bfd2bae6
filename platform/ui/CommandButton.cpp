/*
 * Wraps a QPushButton so that its clicked signal, from the user or from Press, raises the Click
 * event.
 */
#include "CommandButton.h"

#include "Event.h"
#include <QPushButton>

namespace ui {

CommandButton::CommandButton(const QString& name, QWidget* parent)
    : Control(name, new QPushButton(parent))
{
    QObject::connect(Button(), &QPushButton::clicked, Life(), [this] { RaiseEvent("Click", Click); });
}

QPushButton* CommandButton::Button() const
{
    return static_cast<QPushButton*>(Widget());
}
QString CommandButton::Caption() const
{
    return Button()->text();
}

// Screen readers get the name without the shortcut mark: the button's text stays &Open while its
// accessible name is Open.
void CommandButton::SetCaption(const QString& caption)
{
    Button()->setText(caption);
    Button()->setAccessibleName(QString(caption).remove(QLatin1Char('&')));
}

void CommandButton::SetDefault(bool isDefault)
{
    m_default = isDefault;
    Button()->setDefault(isDefault);
}

void CommandButton::Press()
{
    Button()->click();
}

} // namespace ui
