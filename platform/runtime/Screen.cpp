/*
 * Turns the primary screen's logical DPI into twips per pixel, per axis; with no screen or a DPI
 * of zero, 96 is assumed, giving 1440 / 96 = 15.
 */
#include "Screen.h"

#include <QGuiApplication>
#include <QScreen>

namespace rt::Screen {

namespace {
double TwipsPerPixel(bool horizontal)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? (horizontal ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY()) : 96.0;
    return 1440.0 / (dpi > 0 ? dpi : 96.0);
}
} // namespace

double TwipsPerPixelX()
{
    return TwipsPerPixel(true);
}
double TwipsPerPixelY()
{
    return TwipsPerPixel(false);
}

} // namespace rt::Screen
