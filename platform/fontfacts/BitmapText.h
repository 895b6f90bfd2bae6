#pragma once
// Text drawn from a face's own bitmap strikes with FreeType, for faces Qt draws at one strike only
// and the page renderer not at all (bitmap-only faces: PCF, BDF, OpenType bitmap). Each size takes
// the largest strike not above it, and a size beyond the largest strike is that strike enlarged by
// whole pixels, so every glyph stays sharp.
#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>

namespace fontfacts {

struct BitmapTextStyle {
    bool bold = false; // widened by a pixel, as bitmap faces are made bold
    bool italic = false; // slanted by shifting rows
    bool underline = false;
    bool strikeout = false;
    QColor ink = Qt::black;
};

// The text in the face's file at about pixelSize pixels high; a null image where the file holds no
// bitmap face or the text has nothing the face draws. Characters the face lacks are left out.
QImage DrawBitmapText(
    const QString& path, int index, int pixelSize, const QString& text, const BitmapTextStyle& style = {});

// Several texts drawn so, the file read once: one image for each text, in order (null ones among
// them); none where the file holds no bitmap face.
QList<QImage> DrawBitmapLines(
    const QString& path, int index, int pixelSize, const QStringList& texts, const BitmapTextStyle& style = {});

// The strike heights (pixels) the face's file offers, smallest first; empty for a scalable face.
QList<int> BitmapStrikes(const QString& path, int index);

} // namespace fontfacts
