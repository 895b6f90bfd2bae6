#include "Frame.h"

#include <QGroupBox>
#include <QPainter>
#include <QStyle>

namespace ui {

namespace {

// A frame drawn as forms place their controls in it: the border's top line runs through the middle
// of the caption, so that a control placed just below the caption is inside the border, not on it.
class CaptionedBox final : public QGroupBox {
public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QFontMetrics fm(font());
        // An etched line in the palette's shades, as the classic frame has it.
        const QRect border = rect().adjusted(0, fm.height() / 2, -2, -2);
        p.setPen(palette().color(QPalette::Mid));
        p.drawRect(border);
        p.setPen(palette().color(QPalette::Light));
        p.drawRect(border.translated(1, 1));
        if (title().isEmpty())
            return;
        const int indent = fm.averageCharWidth();
        QRect caption = fm.boundingRect(title()).adjusted(0, 0, 2, 0);
        caption.moveTopLeft(
            QPoint(layoutDirection() == Qt::RightToLeft ? width() - indent - caption.width() : indent, 0));
        caption.setHeight(fm.height());
        p.fillRect(caption, palette().brush(backgroundRole()));
        style()->drawItemText(
            &p, caption, Qt::AlignCenter | Qt::TextShowMnemonic, palette(), isEnabled(), title(), QPalette::WindowText);
    }
};

} // namespace

Frame::Frame(const QString& name, QWidget* parent)
    : Control(name, new CaptionedBox(parent))
{
}

QString Frame::Caption() const
{
    return static_cast<QGroupBox*>(Widget())->title();
}

void Frame::SetCaption(const QString& caption)
{
    static_cast<QGroupBox*>(Widget())->setTitle(caption);
    Widget()->setAccessibleName(caption.trimmed());
}

} // namespace ui
