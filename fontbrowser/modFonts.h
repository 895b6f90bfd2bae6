#pragma once
// The font-family enumeration callback, and the font-change notice to every top-level window.
#include "gdi/Gdi.h"

// Adds the reported family to the colFonts that lParam points at. Always returns 1, so that one
// bad family never stops the enumeration.
int EnumFontFamProc(const gdi::LOGFONTA* lpelf, const gdi::TEXTMETRICA* lpntm, gdi::DWORD FontType, gdi::LPARAM lParam);

// Tells every top-level window that the font table has changed; returns when all have handled it.
void NotifyFontChange();
