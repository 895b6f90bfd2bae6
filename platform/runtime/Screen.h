#pragma once
// Twips (1440 to the inch) against the screen's pixels.

namespace rt::Screen {

double TwipsPerPixelX();
double TwipsPerPixelY();

} // namespace rt::Screen
