#pragma once
// A face's sample block shows the face's own glyphs only. A face without the letters and digits
// of the usual lines (a face for one non-Latin script, symbols, emoji) gets a line it draws itself,
// and every character a face lacks shows as a box rather than in another face under its heading.
// A face that draws all of its lines gets neither: its block stays as it always was.
#include <QString>

namespace OwnGlyphs {

struct Additions {
    bool lacking = false; // some letter, digit, mark or symbol of the lines is not the face's
    QString ownLine; // plain text the face draws; only for a face without the usual letters and digits
};

// For a screen face (or a font resource's own name for one) in the style, with the user's own
// text (markup) as the block shows it. Nothing for a family fontconfig does not know.
Additions ForFace(const QString& family, bool bold, bool italic, const QString& customText);

// The family that a lacking face's attribute names after the face's own.
QString FallbackFamily();

// The style sheet that defines that family, for the head of each document of a preview.
QString FallbackFontStyle();

} // namespace OwnGlyphs
