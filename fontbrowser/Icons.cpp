/*
 * Makes the program's icons, most of them by painting rather than from image files. Window
 * collects PNG files from the built-in resources, and Tree paints once into a fixed 16 by 16
 * pixmap, so its look is settled when it returns. Toolbar wraps a LetterEngine in the icon, which
 * keeps the letter, its style and a palette callback and draws again on request. Within the
 * engine, pixmap goes through scaledPixmap to paint, so both ways of asking give the same picture.
 */
#include "Icons.h"

#include <QApplication>
#include <QFont>
#include <QIconEngine>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <algorithm>
#include <utility>

namespace Icons {

namespace {

QPixmap Blank()
{
    QPixmap p(16, 16);
    // A new QPixmap has undefined contents, so it is cleared before anything is drawn on it.
    p.fill(Qt::transparent);
    return p;
}

// A letter in the toolbar's styles, painted when asked for: in the palette's button text (its
// disabled form for a disabled button) at the device's own pixels.
class LetterEngine final : public QIconEngine {
public:
    LetterEngine(QString text, bool bold, bool italic, bool underline, bool strike, std::function<QPalette()> paletteOf)
        : m_text(std::move(text))
        , m_bold(bold)
        , m_italic(italic)
        , m_underline(underline)
        , m_strike(strike)
        , m_paletteOf(std::move(paletteOf))
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        // The palette is fetched at each paint, so a changed theme shows at the next one. An empty
        // callback must not be called, as std::function would throw.
        const QPalette palette = m_paletteOf ? m_paletteOf() : QApplication::palette();
        const QPalette::ColorGroup group = mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Active;
        // The painter belongs to the caller, so its font, pen and hints are put back at the end.
        painter->save();
        painter->setRenderHint(QPainter::TextAntialiasing);
        QFont f(QStringLiteral("DejaVu Serif"));
        // Integer arithmetic: a height of 16 gives 13 pixels, 24 gives 19. A height of 1 would
        // give 0, which QFont does not accept, hence the floor of 1.
        f.setPixelSize(std::max(1, rect.height() * 13 / 16));
        f.setBold(m_bold);
        f.setItalic(m_italic);
        f.setUnderline(m_underline);
        f.setStrikeOut(m_strike);
        painter->setFont(f);
        painter->setPen(palette.color(group, QPalette::ButtonText));
        painter->drawText(rect, Qt::AlignCenter, m_text);
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    // Qt 6.4 asks with the size in device pixels already (QIcon::pixmap multiplies it by the ratio).
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        QPixmap p(size);
        p.fill(Qt::transparent);
        {
            // The block ends the painter before the pixmap is changed and returned.
            QPainter g(&p);
            paint(&g, QRect(QPoint(0, 0), p.size()), mode, state);
        }
        // Set after painting, so that paint works in device pixels: a 32 by 32 request at scale 2
        // is drawn across all 32 pixels and then shown as 16 by 16.
        p.setDevicePixelRatio(scale);
        return p;
    }

    QIconEngine* clone() const override { return new LetterEngine(*this); }
    QString key() const override { return QStringLiteral("glyphary-letter"); }

private:
    QString m_text;
    bool m_bold, m_italic, m_underline, m_strike;
    // Copied with the engine by clone, so whatever it captures must outlive the icon and its
    // copies.
    std::function<QPalette()> m_paletteOf;
};

QIcon Letter(
    const QString& text, bool bold, bool italic, bool underline, bool strike, std::function<QPalette()> paletteOf)
{
    // QIcon takes ownership of the engine.
    return QIcon(new LetterEngine(text, bold, italic, underline, strike, std::move(paletteOf)));
}

} // namespace

QIcon Window()
{
    QIcon icon;
    for (const int size : { 16, 22, 24, 32, 48, 64, 128, 256 })
        icon.addFile(QStringLiteral(":/program/icons/%1x%1/org.orvane.glyphary.png").arg(size), QSize(size, size));
    return icon;
}

QIcon Tree(const QString& key)
{
    QPixmap p = Blank();
    QPainter g(&p);
    if (key == QLatin1String("Screen")) {
        g.setPen(QColor(40, 40, 40));
        g.setBrush(QColor(90, 160, 230));
        // With a one-pixel pen, drawRect reaches one pixel past the given size: this covers rows 2
        // to 11, so the stand begins at row 12.
        g.drawRect(1, 2, 13, 9);
        g.fillRect(6, 12, 4, 2, QColor(40, 40, 40));
        g.fillRect(4, 14, 8, 1, QColor(40, 40, 40));
    } else if (key == QLatin1String("Printer")) {
        g.setPen(QColor(40, 40, 40));
        g.setBrush(Qt::white);
        g.drawRect(4, 1, 7, 5);
        g.setBrush(QColor(150, 150, 150));
        // The order makes the overlaps: the body covers the lower edge of the sheet behind it, and
        // the sheet drawn next lies over the body from row 10.
        g.drawRect(1, 6, 13, 6);
        g.setBrush(Qt::white);
        g.drawRect(4, 10, 7, 5);
    } else {
        // Font kinds: a letter on a page, coloured by kind.
        g.setPen(QColor(120, 120, 120));
        g.setBrush(Qt::white);
        g.drawRect(2, 0, 11, 15);
        // A key that matches none of the names ends up here as well, with the green ink and the V.
        const QColor ink = key == QLatin1String("Raster") ? QColor(200, 40, 40)
            : key == QLatin1String("TrueType")            ? QColor(30, 100, 200)
                                                          : QColor(30, 150, 60);
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(10);
        f.setBold(true);
        g.setFont(f);
        g.setPen(ink);
        const QString mark = key == QLatin1String("Raster") ? QStringLiteral("a")
            : key == QLatin1String("TrueType")              ? QStringLiteral("T")
                                                            : QStringLiteral("V");
        g.drawText(QRect(2, 0, 12, 16), Qt::AlignCenter, mark);
    }
    return QIcon(p);
}

QIcon Toolbar(const QString& key, std::function<QPalette()> paletteOf)
{
    if (key == QLatin1String("Bold"))
        return Letter(QStringLiteral("B"), true, false, false, false, std::move(paletteOf));
    // A slanted stem one pixel wide is a grey blur at 16 pixels: the I is slanted and heavy.
    if (key == QLatin1String("Italic"))
        return Letter(QStringLiteral("I"), true, true, false, false, std::move(paletteOf));
    if (key == QLatin1String("Underline"))
        return Letter(QStringLiteral("U"), false, false, true, false, std::move(paletteOf));
    // The last case has no test of its own: a key other than the three above gives the struck S.
    return Letter(QStringLiteral("S"), false, false, false, true, std::move(paletteOf));
}

} // namespace Icons
