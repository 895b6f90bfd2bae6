#pragma once
// Text drawn from a scalable face's own outlines with FreeType, for faces the page renderer refuses
// (Type 1 and the like). Only the file's own glyphs are drawn: no other face stands in for a
// character it lacks, which is left out.
#include "BitmapText.h"

#include <QImage>
#include <QString>
#include <QStringList>

namespace fontfacts {

// The text in the face's file at pixelSize pixels to the em, antialiased, on a transparent image
// whose height is the face's ascent and descent. Bold and italic are made from the outlines (the
// caller picks the family's own bold or italic face where it has one). A null image where the file
// holds no scalable face or the text has nothing the face draws.
QImage DrawOutlineText(
    const QString& path, int index, double pixelSize, const QString& text, const BitmapTextStyle& style = {});

// Several texts drawn so, the file read once: one image for each text, in order (null ones among
// them); none where the file holds no scalable face.
QList<QImage> DrawOutlineLines(
    const QString& path, int index, double pixelSize, const QStringList& texts, const BitmapTextStyle& style = {});

// Whether the face in the file is scalable; false where it cannot be read.
bool IsScalableFace(const QString& path, int index);

} // namespace fontfacts
