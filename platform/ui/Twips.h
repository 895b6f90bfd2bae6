#pragma once
#include <QRect>
// Twips against pixels of the screen, rounded to the nearest pixel.

namespace ui {

int PixelsX(double twips);
int PixelsY(double twips);
double TwipsX(int pixels);
double TwipsY(int pixels);

// A place in twips as last set, and the pixel rectangle it gave. While the widget still stands
// at those pixels, the twips read back exactly as set instead of as rounded pixels.
struct TwipsRect {
    double left = 0, top = 0, width = 0, height = 0;
    QRect pixels;
    bool valid = false;
    // False where the window's size limits gave it another width or height than asked.
    bool widthAsAsked = true;
    bool heightAsAsked = true;
};

} // namespace ui
