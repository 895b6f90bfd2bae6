#pragma once
// The page of a face's facts: what its files say of it, its family's styles each drawn in itself,
// as HTML for the program's browser. Every text from a file is shown as text, its controls made
// visible, and a long one cut with the rest behind a "Show all" the reader opens.
#include "fontfacts/FaceFacts.h"
#include "fontfacts/FaceFiles.h"
#include "gdi/Gdi.h"

#include <QList>
#include <QString>

namespace FaceFactsPage {

// Characters of a field shown before the rest is folded away.
inline constexpr int ShownLength = 400;

// The facts of the face's first file, and the list of all its files.
QString FactsHTML(const QString& faceName, const QList<fontfacts::FaceFacts>& files);

// Each style of the family, named and drawn in itself with the sample text.
QString StylesHTML(const QString& family, const QList<fontfacts::FaceFile>& styles, const QString& sample);

// A printer's resident font: what its PPD says of it, or that it says nothing.
QString ResidentFontHTML(
    const QString& printer, const QString& fontName, const std::optional<gdi::ResidentFontFacts>& facts);

// A field as page text: visible, escaped, folded after ShownLength characters.
QString FieldHTML(const QString& text);

} // namespace FaceFactsPage
