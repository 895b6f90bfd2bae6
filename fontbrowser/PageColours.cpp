/*
 * Compares the lightness of the palette's base and text to decide whether a page needs dark
 * colours, and builds the style sheet for them as one string.
 */
#include "PageColours.h"

#include "DrawnSamples.h"

QString PageColours(const QPalette& palette)
{
    const QColor base = palette.color(QPalette::Active, QPalette::Base);
    const QColor text = palette.color(QPalette::Active, QPalette::Text);
    // Equal lightness counts as a light palette.
    if (base.lightnessF() >= text.lightnessF())
        return {};
    // The selector is used twice below: to invert the pictures on screen and to undo that in
    // print.
    const QString drawn = QStringLiteral("img.") + DrawnSamples::PictureClass();
    // The drawn samples are black on nothing: turned, they are white on the base.
    return QStringLiteral("html{background-color:%1;color:%2;color-scheme:dark}a:link{color:%3}a:visited{color:%4}"
                          "%5{filter:invert(1)}"
                          "@media print{html{background-color:#fff;color:#000;color-scheme:light}"
                          "a:link,a:visited{color:#00e}%5{filter:none}}")
        .arg(base.name(), text.name(), palette.color(QPalette::Active, QPalette::Link).name(),
            palette.color(QPalette::Active, QPalette::LinkVisited).name(), drawn);
}
