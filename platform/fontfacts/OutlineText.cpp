/*
 * Draws lines of text from a scalable face by turning FreeType outlines into a QPainterPath and
 * filling it. DrawOutlineLines opens the face, sets its size and works out one set of line
 * metrics; DrawLine then makes an image per text from that shared state, and DrawOutlineText is
 * the case of a single line. Glyphs are placed by their advances alone, without shaping or
 * kerning. The size must be set before any glyph is loaded.
 */
#include "OutlineText.h"

#include "FreeTypeFile.h"

#include FT_OUTLINE_H

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace fontfacts {

namespace {

// As the bitmap faces' text: a hostile sample is cut rather than drawn a mile wide.
constexpr int MaxCharacters = 1024;
constexpr int MaxWidth = 16384;
constexpr double MaxPixelSize = 1024;
// The slant of a made italic, as FreeType's own oblique.
constexpr double Slant = 0.2;

double Pixels(FT_Pos p)
{
    // FreeType's positions are in 64ths of a pixel: 96 is 1.5.
    return static_cast<double>(p) / 64.0;
}

QPointF At(const FT_Vector* v)
{
    // FreeType's y grows upwards and Qt's downwards, hence the sign.
    return { Pixels(v->x), -Pixels(v->y) };
}

int MoveTo(const FT_Vector* to, void* user)
{
    auto* path = static_cast<QPainterPath*>(user);
    // FreeType announces no end of a contour, so each new one closes the one before; the last is
    // closed after decomposition. Returning 0 here and in the other callbacks lets it go on.
    path->closeSubpath();
    path->moveTo(At(to));
    return 0;
}

int LineTo(const FT_Vector* to, void* user)
{
    static_cast<QPainterPath*>(user)->lineTo(At(to));
    return 0;
}

int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user)
{
    static_cast<QPainterPath*>(user)->quadTo(At(control), At(to));
    return 0;
}

int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user)
{
    static_cast<QPainterPath*>(user)->cubicTo(At(c1), At(c2), At(to));
    return 0;
}

bool OpenScalable(const detail::OpenFile& file, detail::Library& library, detail::Face& face, int index)
{
    return face.Open(file, library, index) && FT_IS_SCALABLE(face.face);
}

// The size chosen, and the face's lines at it.
struct Size {
    double pixelSize, ascent, descent;
    int baseline, height;
    FT_Pos strength;
};

QImage DrawLine(FT_Face face, const Size& size, const QString& text, const BitmapTextStyle& style)
{
    if (text.isEmpty())
        return {};
    const double pixelSize = size.pixelSize, ascent = size.ascent, descent = size.descent;
    const int baseline = size.baseline, height = size.height;
    const FT_Pos strength = size.strength;
    QPainterPath ink;
    const FT_Outline_Funcs funcs { MoveTo, LineTo, ConicTo, CubicTo, 0, 0 };
    double pen = 0;
    int taken = 0;
    bool drawn = false;
    for (const uint c : text.toUcs4()) {
        // Characters the face lacks count towards the limit too, though they are skipped without
        // moving the pen.
        if (++taken > MaxCharacters || pen > MaxWidth)
            break;
        const FT_UInt gi = FT_Get_Char_Index(face, c);
        if (gi == 0 || FT_Load_Glyph(face, gi, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0)
            continue;
        const FT_GlyphSlot slot = face->glyph;
        if (slot->format != FT_GLYPH_FORMAT_OUTLINE)
            continue;
        // Emboldening widens the outline by the strength, and the advance below grows by as much,
        // so bold letters do not close up.
        if (strength > 0)
            FT_Outline_EmboldenXY(&slot->outline, strength, strength);
        QPainterPath glyph;
        if (FT_Outline_Decompose(&slot->outline, &funcs, &glyph) == 0) {
            glyph.closeSubpath();
            if (!glyph.isEmpty()) {
                ink.addPath(glyph.translated(pen, 0));
                drawn = true;
            }
        }
        // The file sets the advance, so it is held between 0 and four times the pixel size: the
        // pen never moves back, and one glyph cannot push it far out.
        pen += std::clamp(Pixels(slot->advance.x + strength), 0.0, pixelSize * 4);
    }
    // Spaces leave no ink but do move the pen, so underlined blanks still get an image with their
    // rule.
    if (!drawn && !style.underline && !style.strikeout)
        return {};
    // Shearing moves the top of the line right by a fifth of its height, so an italic needs that
    // much more width: an ascent of 20 adds 4.
    const int slant = style.italic ? static_cast<int>(std::ceil(ascent * Slant)) : 0;
    const int width = std::clamp(static_cast<int>(std::ceil(pen)) + slant + 1, 1, MaxWidth + 256);

    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(style.ink);
    // The shear gives x - 0.2y: a point 10 above the baseline, at y -10, moves 2 to the right
    // while the baseline stays put.
    if (style.italic)
        painter.setTransform(QTransform(1, 0, -Slant, 1, 0, baseline));
    else
        painter.translate(0, baseline);
    // With the default odd-even fill, overlapping contours or neighbouring glyphs would cut holes
    // in each other.
    ink.setFillRule(Qt::WindingFill);
    painter.drawPath(ink);
    // The rules below are placed in image coordinates and must not be slanted.
    painter.resetTransform();

    const FT_Fixed yScale = face->size->metrics.y_scale;
    // The face's own thickness is in font units and is scaled to pixels, at most a sixth of the
    // size; a face without one gets a fourteenth. Neither goes below one pixel.
    const double thickness = std::max(1.0,
        face->underline_thickness > 0 ? std::min(Pixels(FT_MulFix(face->underline_thickness, yScale)), pixelSize / 6)
                                      : pixelSize / 14);
    const int rule = static_cast<int>(std::lround(thickness));
    if (style.underline) {
        const double below = face->underline_position < 0
            ? std::min(-Pixels(FT_MulFix(face->underline_position, yScale)), descent)
            : std::max(1.0, descent / 2);
        // Keeps the rule within the image's bottom edge, and the fill below keeps it from starting
        // above the top.
        const int y = std::min(height - rule, baseline + static_cast<int>(std::lround(below)) - rule / 2);
        painter.fillRect(0, std::max(0, y), width, rule, style.ink);
    }
    if (style.strikeout)
        painter.fillRect(
            0, baseline - static_cast<int>(std::lround(pixelSize * 0.28)) - rule / 2, width, rule, style.ink);
    return image;
}

} // namespace

bool IsScalableFace(const QString& path, int index)
{
    const detail::OpenFile file(path);
    detail::Library library;
    detail::Face face;
    return OpenScalable(file, library, face, index);
}

QList<QImage> DrawOutlineLines(
    const QString& path, int index, double pixelSize, const QStringList& texts, const BitmapTextStyle& style)
{
    // Written as a negation so that NaN, which fails every comparison, is refused too.
    if (!(pixelSize >= 1 && pixelSize <= MaxPixelSize))
        return {};
    const detail::OpenFile file(path);
    detail::Library library;
    detail::Face holder;
    if (!OpenScalable(file, library, holder, index))
        return {};
    FT_Face face = holder.face;
    // At 72 dpi a point is a pixel, and the size is given in 64ths: 12.5 becomes 800.
    if (FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(pixelSize * 64)), 72, 72) != 0)
        return {};

    // The face's own ascent and descent, kept within reason whatever its header claims.
    const double ascent = std::clamp(Pixels(face->size->metrics.ascender), pixelSize * 0.5, pixelSize * 2);
    // FreeType's descender is negative below the baseline; it is turned positive here.
    const double descent = std::clamp(-Pixels(face->size->metrics.descender), 0.0, pixelSize);
    const int baseline = static_cast<int>(std::ceil(ascent));
    const int height = std::max(1, baseline + static_cast<int>(std::ceil(descent)));
    // In 64ths of a pixel: size 24 gives 64, one whole pixel, and small sizes get at least a
    // quarter.
    const FT_Pos strength = style.bold ? std::max<FT_Pos>(16, std::lround(pixelSize * 64 / 24)) : 0;

    QList<QImage> images;
    // A text that draws nothing still adds a null image, so images and texts keep the same
    // positions.
    for (const QString& text : texts)
        images.append(DrawLine(face, { pixelSize, ascent, descent, baseline, height, strength }, text, style));
    return images;
}

QImage DrawOutlineText(
    const QString& path, int index, double pixelSize, const QString& text, const BitmapTextStyle& style)
{
    // value(0) gives a null image when the list is empty because the face or the size was refused.
    return DrawOutlineLines(path, index, pixelSize, { text }, style).value(0);
}

} // namespace fontfacts
