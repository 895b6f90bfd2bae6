/*
 * Draws lines of text from the fixed-size bitmaps in a font file. DrawBitmapLines opens the face,
 * selects a strike and works out the line's measures; DrawLine then lays out the glyphs, paints
 * them on a transparent image and enlarges the result. All measures stay in the strike's own
 * pixels until that last step. DrawLine loads glyphs at whatever size is selected in the face, so
 * the strike must be selected before it runs.
 */
#include "BitmapText.h"

#include "FreeTypeFile.h"

#include <QPainter>

#include <algorithm>
#include <vector>

namespace fontfacts {

namespace {

// A sample line is short; a hostile one is cut rather than drawn a mile wide.
constexpr int MaxCharacters = 1024;
// Compared with the pen before each character, in unenlarged pixels, so the last glyph may reach
// past it; DrawLine allows the image 256 pixels more.
constexpr int MaxWidth = 16384;
// Strikes and glyphs beyond these are a hostile file's, not a face's: not drawn at all.
constexpr int MaxStrike = 512;

// x is the bitmap's left edge counted from the start of the line, top the height of its upper edge
// above the baseline.
struct Glyph {
    QImage coverage; // alpha only, or the colour bitmap itself
    bool colour = false;
    int x = 0, top = 0;
};

// The glyph's bitmap as an image whose alpha is its coverage (or its own colours).
QImage ImageOf(const FT_Bitmap& b, bool& colour)
{
    colour = b.pixel_mode == FT_PIXEL_MODE_BGRA;
    const int w = static_cast<int>(b.width), h = static_cast<int>(b.rows);
    // A space usually has no bitmap: the null image is not drawn, yet DrawLine still advances the
    // pen for it.
    if (w <= 0 || h <= 0 || !b.buffer)
        return {};
    QImage image(w, h, colour ? QImage::Format_ARGB32_Premultiplied : QImage::Format_Alpha8);
    image.fill(Qt::transparent);
    for (int y = 0; y < h; ++y) {
        // pitch is the distance in bytes between rows, which padding can make larger than the
        // pixels need.
        const unsigned char* row = b.buffer + static_cast<std::ptrdiff_t>(y) * b.pitch;
        uchar* out = image.scanLine(y);
        for (int x = 0; x < w; ++x) {
            switch (b.pixel_mode) {
            case FT_PIXEL_MODE_MONO:
                // Eight pixels to a byte, leftmost in the highest bit: x = 10 reads byte 1 with
                // mask 0x20.
                out[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 0xFF : 0;
                break;
            case FT_PIXEL_MODE_GRAY:
                // Stretches the grey levels to 0..255: with 16 levels, 5 becomes 5 * 255 / 15 = 85
                // and 15 becomes 255.
                out[x] = b.num_grays > 1 ? static_cast<uchar>(row[x] * 255 / (b.num_grays - 1)) : row[x];
                break;
            case FT_PIXEL_MODE_BGRA:
                // FreeType stores blue, green, red, alpha with the colours already multiplied by
                // alpha, which is what the premultiplied image format expects.
                reinterpret_cast<QRgb*>(out)[x] = qRgba(row[4 * x + 2], row[4 * x + 1], row[4 * x], row[4 * x + 3]);
                break;
            default:
                return {};
            }
        }
    }
    return image;
}

// A coverage image as ink of the colour.
QImage Tinted(const QImage& coverage, const QColor& ink)
{
    QImage tinted(coverage.size(), QImage::Format_ARGB32_Premultiplied);
    tinted.fill(ink);
    QPainter t(&tinted);
    // DestinationIn keeps the ink already there and multiplies it by the coverage's alpha, so
    // uncovered pixels turn transparent.
    t.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    t.drawImage(0, 0, coverage);
    t.end();
    return tinted;
}

} // namespace

QList<int> BitmapStrikes(const QString& path, int index)
{
    QList<int> strikes;
    const detail::OpenFile file(path);
    detail::Library library;
    detail::Face face;
    // A face that cannot be opened gives the same empty list as a scalable one.
    if (!face.Open(file, library, index) || FT_IS_SCALABLE(face.face))
        return strikes;
    for (FT_Int i = 0; i < face.face->num_fixed_sizes; ++i)
        strikes.append(detail::StrikeHeight(face.face->available_sizes[i]));
    std::sort(strikes.begin(), strikes.end());
    return strikes;
}

namespace {

// The strike chosen for a size, and the face's lines in it.
struct Strike {
    // Heights and baseline are in strike pixels; scale is the whole factor applied to the finished
    // line.
    int chosenHeight, scale, ascender, descender, height, baseline;
};

// Lays out all glyphs before painting, because the image's width is known only once the pen has
// stopped. The face's current strike must be the one described by strike.
QImage DrawLine(FT_Face face, const Strike& strike, const QString& text, const BitmapTextStyle& style)
{
    const int chosenHeight = strike.chosenHeight, scale = strike.scale, ascender = strike.ascender,
              height = strike.height, baseline = strike.baseline;
    std::vector<Glyph> glyphs;
    int pen = 0;
    int taken = 0;
    for (const uint c : text.toUcs4()) {
        // Characters that end up skipped count towards the limit too.
        if (++taken > MaxCharacters || pen > MaxWidth)
            break;
        const FT_UInt gi = FT_Get_Char_Index(face, c);
        // Index 0 means the face lacks the character; it is passed over without moving the pen, so
        // no gap is left.
        if (gi == 0 || FT_Load_Glyph(face, gi, FT_LOAD_DEFAULT | FT_LOAD_RENDER | FT_LOAD_COLOR) != 0)
            continue;
        const FT_GlyphSlot slot = face->glyph;
        if (slot->bitmap.width > static_cast<unsigned>(4 * chosenHeight)
            || slot->bitmap.rows > static_cast<unsigned>(4 * chosenHeight))
            continue;
        Glyph g;
        // The slot is overwritten by the next FT_Load_Glyph, so the pixels are copied out now.
        g.coverage = ImageOf(slot->bitmap, g.colour);
        g.x = pen + slot->bitmap_left;
        g.top = slot->bitmap_top;
        // The advance is in 64ths of a pixel: 512 moves the pen by 8. The clamp keeps the pen from
        // running backwards or leaping ahead.
        pen += static_cast<int>(std::clamp<FT_Pos>(slot->advance.x >> 6, 0, 4 * chosenHeight));
        if (!g.coverage.isNull())
            glyphs.push_back(std::move(g));
    }
    // With an underline or strikeout the line is still drawn, even for text that has no glyphs.
    if (glyphs.empty() && !style.underline && !style.strikeout)
        return {};
    // Room for the furthest shift inside the image: at height 16 this is 4, the same as the top
    // row's shift below.
    const int slant = style.italic ? (height + 3) / 4 : 0;
    const int width = std::clamp(pen + slant + (style.bold ? 1 : 0), 1, MaxWidth + 256);

    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        auto draw = [&](const Glyph& g, int dx) {
            const int y0 = baseline - g.top;
            if (!style.italic) {
                painter.drawImage(g.x + dx, y0, g.colour ? g.coverage : Tinted(g.coverage, style.ink));
                return;
            }
            // Slanted a row at a time: the higher the row, the further right.
            for (int row = 0; row < g.coverage.height(); ++row) {
                const int y = y0 + row;
                // One pixel right for every four rows above the bottom: at height 16, row 0 moves
                // by 4, row 12 by 1 and row 15 by 0.
                const int shift = (height - y) / 4;
                const QImage line = g.coverage.copy(0, row, g.coverage.width(), 1);
                painter.drawImage(g.x + dx + shift, y, g.colour ? line : Tinted(line, style.ink));
            }
        };
        for (const Glyph& g : glyphs) {
            draw(g, 0);
            // The second copy one pixel to the right thickens each stroke; the image's width has a
            // pixel for it.
            if (style.bold)
                draw(g, 1);
        }
        const int thickness = std::max(1, height / 14);
        // The minimum keeps the line inside the image when there is little or no descent: with
        // height 16, baseline 16 and thickness 1 it lands on row 15, not 17.
        if (style.underline)
            painter.fillRect(0, std::min(height - thickness, baseline + 1), width, thickness, style.ink);
        // Sits three tenths of the ascent above the baseline: with ascender 10, baseline 10 and
        // thickness 1, on row 7.
        if (style.strikeout)
            painter.fillRect(0, baseline - std::max(1, ascender * 3 / 10) - thickness / 2, width, thickness, style.ink);
    }
    // The painter's block has closed by now, so the image is complete. The fast transformation
    // repeats pixels instead of blending them, which keeps edges hard.
    if (scale > 1)
        image = image.scaled(
            image.width() * scale, image.height() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return image;
}

} // namespace

QList<QImage> DrawBitmapLines(
    const QString& path, int index, int pixelSize, const QStringList& texts, const BitmapTextStyle& style)
{
    // Locals go in reverse order, so the face is destroyed before the library and the file it was
    // opened from.
    const detail::OpenFile file(path);
    detail::Library library;
    detail::Face holder;
    if (pixelSize <= 0 || !holder.Open(file, library, index))
        return {};
    FT_Face face = holder.face;
    if (FT_IS_SCALABLE(face) || face->num_fixed_sizes <= 0)
        return {};

    // The largest strike not above the size, else the smallest; enlarged by whole pixels beyond the largest.
    int chosen = -1, chosenHeight = 0, smallest = -1, smallestHeight = 0, largestHeight = 0;
    // With strikes 10, 12 and 16, a size of 14 chooses 12, and a size of 8 finds none to choose
    // and falls back to 10.
    for (FT_Int i = 0; i < face->num_fixed_sizes; ++i) {
        const int height = detail::StrikeHeight(face->available_sizes[i]);
        if (height <= 0)
            continue;
        largestHeight = std::max(largestHeight, height);
        if (height <= pixelSize && height > chosenHeight) {
            chosen = i;
            chosenHeight = height;
        }
        if (smallest < 0 || height < smallestHeight) {
            smallest = i;
            smallestHeight = height;
        }
    }
    if (chosen < 0) {
        chosen = smallest;
        chosenHeight = smallestHeight;
    }
    // chosen is still negative when no strike has a positive height.
    if (chosen < 0 || chosenHeight > MaxStrike || FT_Select_Size(face, chosen) != 0)
        return {};
    // Only the largest strike is enlarged: 16 at a size of 40 gives 40 / 16 = 2, so it is drawn 32
    // high. A size below the strike would give 0, which the clamp raises to 1.
    const int scale = chosenHeight == largestHeight ? std::clamp(pixelSize / std::max(1, chosenHeight), 1, 16) : 1;

    // The file's own ascent and descent, kept within reason whatever its header claims.
    const int ascender = static_cast<int>(std::clamp<FT_Pos>(face->size->metrics.ascender >> 6, 0, 2 * chosenHeight));
    // The descender is negative below the baseline. Shifting before negating rounds away from
    // zero: -130 gives -3, so 3 rows are kept.
    const int descender = static_cast<int>(std::clamp<FT_Pos>(-(face->size->metrics.descender >> 6), 0, chosenHeight));
    const int height = std::max(ascender + descender, chosenHeight);
    // Without a usable ascent the glyphs stand on the lower edge of the strike's height.
    const int baseline = ascender > 0 ? ascender : chosenHeight;

    QList<QImage> images;
    for (const QString& text : texts)
        images.append(DrawLine(face, { chosenHeight, scale, ascender, descender, height, baseline }, text, style));
    return images;
}

QImage DrawBitmapText(const QString& path, int index, int pixelSize, const QString& text, const BitmapTextStyle& style)
{
    // value(0) turns the empty list of a failed open into a null image.
    return DrawBitmapLines(path, index, pixelSize, { text }, style).value(0);
}

} // namespace fontfacts
