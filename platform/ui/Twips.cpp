/*
 * Scales lengths by the screen's twips per pixel, asked for anew on each call.
 */
#include "Twips.h"

#include "runtime/Screen.h"

#include <cmath>

namespace ui {

int PixelsX(double twips)
{
    // Halves round away from zero: at 15 twips per pixel, -22.5 gives -2.
    return static_cast<int>(std::lround(twips / rt::Screen::TwipsPerPixelX()));
}
int PixelsY(double twips)
{
    return static_cast<int>(std::lround(twips / rt::Screen::TwipsPerPixelY()));
}
double TwipsX(int pixels)
{
    return pixels * rt::Screen::TwipsPerPixelX();
}
double TwipsY(int pixels)
{
    return pixels * rt::Screen::TwipsPerPixelY();
}

} // namespace ui
