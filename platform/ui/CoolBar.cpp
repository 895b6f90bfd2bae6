/*
 * Builds a raised frame with a horizontal row for its children. SetBandChild comes first: it sets
 * the bar's height from the row's size hint and adds the stretch that pushes later children to the
 * right end. SetEndBandChild then limits its child to that height.
 */
#include "CoolBar.h"

#include "Accessibility.h"
#include "Twips.h"

#include <QFrame>
#include <QHBoxLayout>

namespace ui {

CoolBar::CoolBar(const QString& name, QWidget* parent)
    : Control(name, new QFrame(parent))
{
    auto* frame = static_cast<QFrame*>(Widget());
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    auto* layout = new QHBoxLayout(frame);
    layout->setContentsMargins(2, 1, 2, 1);
    layout->setSpacing(0);
    SetAlignment(Align::Top);
    // A panel that holds the band, not a window frame.
    SetAccessibleRole(QAccessible::Pane);
}

void CoolBar::SetBandChild(Control& child)
{
    auto* layout = static_cast<QHBoxLayout*>(Widget()->layout());
    layout->addWidget(child.Widget());
    layout->addStretch(1);
    Widget()->resize(Widget()->width(), Widget()->sizeHint().height());
}

void CoolBar::SetEndBandChild(Control& child, double widthTwips)
{
    auto* layout = static_cast<QHBoxLayout*>(Widget()->layout());
    // A bar 30 pixels high with margins of 1 above and below leaves 28.
    const int room = Widget()->height() - layout->contentsMargins().top() - layout->contentsMargins().bottom();
    QWidget* w = child.Widget();
    w->setFixedWidth(PixelsX(widthTwips));
    // At least one pixel, even when the margins use up the height.
    w->setMaximumHeight(qMax(room, 1));
    w->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    layout->addWidget(w, 0, Qt::AlignVCenter);
    layout->addSpacing(2);
}

} // namespace ui
