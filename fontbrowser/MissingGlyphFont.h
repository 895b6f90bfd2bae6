#pragma once
// The font that a sample block falls back to for what its face lacks: a hollow box for every
// character, a blank for the spaces. Made at build time by make_missing_glyph_font.py.

// The family name the page gives it: the program's own, a plain CSS name.
extern const char* const MissingGlyphFontFamily;
// The TrueType file, in base64, for a data URL.
extern const char* const MissingGlyphFontBase64;
