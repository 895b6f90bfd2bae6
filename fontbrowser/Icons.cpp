#include "Icons.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>

namespace Icons {

namespace {

QPixmap Blank()
{
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    return p;
}

QIcon Letter(const QString& text, const QColor& color, bool bold, bool italic, bool underline, bool strike)
{
    QPixmap p = Blank();
    QPainter g(&p);
    g.setRenderHint(QPainter::TextAntialiasing);
    QFont f(QStringLiteral("DejaVu Serif"));
    f.setPixelSize(13);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    f.setStrikeOut(strike);
    g.setFont(f);
    g.setPen(color);
    g.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, text);
    return QIcon(p);
}

} // namespace

QIcon Window()
{
    QPixmap p = Blank();
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setBrush(QColor(0x2b, 0x57, 0x9a));
    g.setPen(Qt::NoPen);
    g.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
    g.setPen(Qt::white);
    QFont f(QStringLiteral("DejaVu Serif"));
    f.setPixelSize(12);
    f.setBold(true);
    g.setFont(f);
    g.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("Ag"));
    return QIcon(p);
}

QIcon Tree(const QString& key)
{
    QPixmap p = Blank();
    QPainter g(&p);
    if (key == QLatin1String("Screen")) {
        g.setPen(QColor(40, 40, 40));
        g.setBrush(QColor(90, 160, 230));
        g.drawRect(1, 2, 13, 9);
        g.fillRect(6, 12, 4, 2, QColor(40, 40, 40));
        g.fillRect(4, 14, 8, 1, QColor(40, 40, 40));
    } else if (key == QLatin1String("Printer")) {
        g.setPen(QColor(40, 40, 40));
        g.setBrush(Qt::white);
        g.drawRect(4, 1, 7, 5);
        g.setBrush(QColor(150, 150, 150));
        g.drawRect(1, 6, 13, 6);
        g.setBrush(Qt::white);
        g.drawRect(4, 10, 7, 5);
    } else {
        // Font kinds: a letter on a page, coloured by kind.
        g.setPen(QColor(120, 120, 120));
        g.setBrush(Qt::white);
        g.drawRect(2, 0, 11, 15);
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

QIcon Toolbar(const QString& key)
{
    const QColor ink(20, 20, 20);
    if (key == QLatin1String("Bold"))
        return Letter(QStringLiteral("B"), ink, true, false, false, false);
    if (key == QLatin1String("Italic"))
        return Letter(QStringLiteral("I"), ink, false, true, false, false);
    if (key == QLatin1String("Underline"))
        return Letter(QStringLiteral("U"), ink, false, false, true, false);
    return Letter(QStringLiteral("S"), ink, false, false, false, true);
}

} // namespace Icons
