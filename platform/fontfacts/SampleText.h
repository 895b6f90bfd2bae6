#pragma once
// Sample text a face can draw itself: whether it has every character of a text, and for a face
// without the letters of the usual samples (one non-Latin script, symbols, emoji), a line of its own.
#include <QList>
#include <QString>
#include <QStringList>

namespace fontfacts {

// Whether the face (its characters, in code point order) has every character of the text that
// draws something: spaces, controls and format characters need no glyph.
bool CoversText(const QList<char32_t>& coverage, const QString& text);

// A line the face draws in its own glyphs: a sample sentence of one of its languages (fontconfig's
// tags) that it covers, else a run of the characters it has, at most maxCharacters of them (its
// letters, digits and symbols where it has any, not its punctuation and modifiers). Empty for a
// face with nothing to draw.
QString OwnSampleLine(const QList<char32_t>& coverage, const QStringList& languages, int maxCharacters = 40);

} // namespace fontfacts
