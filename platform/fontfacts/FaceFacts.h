#pragma once
// What a font file says of one of its faces: its names, its kind, its axes, its characters and
// languages, its layout features. Everything here comes from the file and is outside input: read
// with bounds, each text capped (ShownText.h makes it safe to show).
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace fontfacts {

struct Axis {
    QString tag; // "wght"
    QString name; // "Weight", from the name table where it has one
    double minimum = 0, standard = 0, maximum = 0;
};

struct FaceFacts {
    bool read = false; // false: the file holds no such face; why says what went wrong
    QString why;

    QString path;
    int index = 0; // within a collection
    int faces = 1; // faces the file holds
    QString format; // "TrueType", "OpenType CFF", "Type 1", "Bitmap (PCF)", ...
    QList<int> bitmapSizes; // pixel heights of the strikes, for bitmap faces

    QString family, style, fullName, postScriptName, version, designer, designerUrl, vendor, vendorUrl, copyright,
        trademark, licence, licenceUrl, description;
    QString vendorId; // OS/2 achVendID

    QList<Axis> axes;
    QStringList instances; // named instances of a variable face
    QStringList colourFormats; // "COLR", "CBDT", "sbix", "SVG"
    std::int64_t glyphs = 0;
    std::int64_t characters = 0;
    QStringList languages; // fontconfig's language tags
    QStringList features; // OpenType feature tags, sorted, once each
};

// Each text taken from a file is cut at this many characters: a name table can hold megabytes.
inline constexpr int MaxFieldLength = 16 * 1024;
// Tables read whole for their feature lists are taken up to this size.
inline constexpr std::int64_t MaxLayoutTableBytes = 16 * 1024 * 1024;

FaceFacts ReadFaceFacts(const QString& path, int index = 0);

// The characters a face covers, in order; empty when the file cannot be read.
QList<char32_t> ReadCoverage(const QString& path, int index = 0);

} // namespace fontfacts
