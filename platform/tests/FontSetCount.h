// The font sets made through fontconfig's FcFontSetCreate and not yet destroyed, counted in a test
// program that defines (and exports, FontSetCount.exports) both functions over fontconfig's own.
// Sets that fontconfig makes for itself are not counted.
#pragma once

#include <cstddef>

std::size_t LiveFontSets();
