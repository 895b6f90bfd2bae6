#include "StatusBar.h"

#include "Accessibility.h"
#include "Twips.h"
#include "runtime/ErrObject.h"

#include <QHBoxLayout>
#include <QLabel>

namespace ui {

Panel::Panel(QString key, QLabel* label)
    : m_key(std::move(key))
    , m_label(label)
{
}

QString Panel::Text() const
{
    return m_label->text();
}
void Panel::SetText(const QString& text)
{
    m_label->setText(text);
    if (m_key.isEmpty())
        ui::HideFromAccessibility(m_label, text.isEmpty());
}
QString Panel::ToolTipText() const
{
    return m_label->toolTip();
}
double Panel::Width() const
{
    return TwipsX(m_label->width());
}
void Panel::MakeRoomFor(const QString& word)
{
    if (m_label->sizePolicy().horizontalPolicy() != QSizePolicy::Fixed)
        return; // the springing panel takes what is left
    const QString shown = m_label->text();
    m_label->setText(word);
    const int needed = m_label->sizeHint().width();
    m_label->setText(shown);
    if (needed > m_label->minimumWidth())
        m_label->setMinimumWidth(needed);
}
void Panel::SetAccessibleName(const QString& name)
{
    m_label->setAccessibleName(name);
}
QString Panel::AccessibleName() const
{
    return m_label->accessibleName();
}

StatusBar::StatusBar(const QString& name, QWidget* parent)
    : Control(name, new QWidget(parent))
{
    auto* layout = new QHBoxLayout(Widget());
    layout->setContentsMargins(1, 2, 1, 1);
    layout->setSpacing(2);
    Widget()->resize(Widget()->width(), PixelsY(375)); // the classic status bar height
    SetAlignment(Align::Bottom);
    SetAccessibleRole(QAccessible::StatusBar);
}

Panel* StatusBar::AddPanel(const QString& key, double widthTwips, const QString& toolTip)
{
    auto* label = new QLabel(Widget());
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setTextFormat(Qt::PlainText);
    label->setToolTip(toolTip);
    label->setObjectName(key.isEmpty() ? QStringLiteral("panel%1").arg(m_panels.size() + 1) : key);
    if (key.isEmpty())
        ui::HideFromAccessibility(label);
    auto* layout = static_cast<QHBoxLayout*>(Widget()->layout());
    if (widthTwips > 0) {
        // The given width is a floor: the panel grows to its text's width in the label's own font,
        // so a larger user font does not cut words; and it is always wide enough for its own word,
        // so that the bar does not shift when a panel's word comes and goes.
        label->setText(key);
        label->setMinimumWidth(qMax(PixelsX(widthTwips), label->sizeHint().width()));
        label->clear();
        label->setSizePolicy(QSizePolicy::Fixed, label->sizePolicy().verticalPolicy());
        layout->addWidget(label, 0);
    } else {
        label->setMinimumWidth(0);
        layout->addWidget(label, 1);
    }
    m_panels.push_back(std::make_unique<Panel>(key, label));
    return m_panels.back().get();
}

Panel& StatusBar::Panels(std::int32_t index) const
{
    if (index < 1 || index > PanelCount())
        rt::Raise(rt::errElementNotFound);
    return *m_panels[static_cast<std::size_t>(index - 1)];
}

Panel& StatusBar::Panels(const QString& key) const
{
    for (const auto& p : m_panels)
        if (!key.isEmpty() && p->Key() == key)
            return *p;
    rt::Raise(rt::errElementNotFound);
}

} // namespace ui
