/*
 * Fills a FaceFacts from one face of a font file and, through a second entry point, lists the
 * characters a face covers. ReadFaceFacts opens the file once and lets FreeType and fontconfig
 * read it through the descriptor's name, so the OpenFile must stay alive for both. FreeType's
 * general values come first; an sfnt name table, Type 1 font info or BDF properties then replace
 * or add to them, and axes, languages and the character count come last. Once the face opens, read
 * is true, and a later step that finds nothing shows only as an empty or default field.
 */
#include "FaceFacts.h"

#include "FontconfigSets.h"
#include "FreeTypeFile.h"
#include "LayoutFeatures.h"

#include <QFile>
#include <QStringDecoder>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BDF_H
#include FT_FONT_FORMATS_H
#include FT_MULTIPLE_MASTERS_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H
#include FT_TYPE1_TABLES_H

#include <fontconfig/fontconfig.h>
// after FreeType's and fontconfig's own headers
#include <fontconfig/fcfreetype.h>

#include <algorithm>
#include <cstring>
#include <map>

namespace fontfacts {

namespace {

using detail::Face;
using detail::Library;
using detail::OpenFile;

QString Capped(QString text)
{
    // When the last unit kept would be a high surrogate, the cut falls one unit earlier, after
    // 16383 instead of 16384, so that no pair loses its second half.
    if (text.size() > MaxFieldLength)
        text.truncate(QChar::isHighSurrogate(text[MaxFieldLength - 1].unicode()) ? MaxFieldLength - 1 : MaxFieldLength);
    return text;
}

QString Latin1Capped(const char* text)
{
    if (!text)
        return {};
    // strnlen stops at the cap, so an overlong string is neither scanned to its end nor converted
    // whole.
    return Capped(QString::fromLatin1(text, static_cast<qsizetype>(::strnlen(text, MaxFieldLength))));
}

QString Utf16BE(const FT_SfntName& n)
{
    // string_len counts bytes and two make a unit, so an odd last byte is dropped: 7 bytes give 3
    // units. The string has no terminator to rely on.
    const qsizetype units = std::min<qsizetype>(n.string_len / 2, MaxFieldLength);
    QString out(units, Qt::Uninitialized);
    for (qsizetype i = 0; i < units; ++i)
        out[i] = QChar(static_cast<char16_t>((n.string[2 * i] << 8) | n.string[2 * i + 1]));
    return out;
}

QString MacRoman(const FT_SfntName& n)
{
    const QByteArray bytes(reinterpret_cast<const char*>(n.string), std::min<qsizetype>(n.string_len, MaxFieldLength));
    QStringDecoder decoder("macintosh");
    // Without a converter for this charset the bytes are taken as Latin-1, which keeps ASCII right
    // but not the upper half.
    if (decoder.isValid())
        return decoder.decode(bytes);
    return QString::fromLatin1(bytes);
}

// How well a name record suits an English reader; 0 where it cannot be decoded.
int Rank(const FT_SfntName& n)
{
    // The low byte 0x09 marks English of any region: 0x0409 ranks 6, 0x0809 ranks 5 and German
    // 0x0407 ranks 3, below the 4 of a Macintosh English record.
    if (n.platform_id == TT_PLATFORM_MICROSOFT
        && (n.encoding_id == TT_MS_ID_UNICODE_CS || n.encoding_id == TT_MS_ID_UCS_4
            || n.encoding_id == TT_MS_ID_SYMBOL_CS))
        return n.language_id == TT_MS_LANGID_ENGLISH_UNITED_STATES ? 6 : (n.language_id & 0xFF) == 0x09 ? 5 : 3;
    if (n.platform_id == TT_PLATFORM_APPLE_UNICODE)
        return 2;
    if (n.platform_id == TT_PLATFORM_MACINTOSH && n.encoding_id == TT_MAC_ID_ROMAN)
        return n.language_id == TT_MAC_LANGID_ENGLISH ? 4 : 1;
    return 0;
}

// Relies on Rank having turned away other encodings: a Macintosh record that gets here is Roman,
// and the rest are UTF-16BE.
QString Decode(const FT_SfntName& n)
{
    return n.platform_id == TT_PLATFORM_MACINTOSH ? MacRoman(n) : Utf16BE(n);
}

// Every name of the table, best record per name id.
class Names {
public:
    explicit Names(FT_Face face)
    {
        // The count is 0 for a face that is not sfnt, so Names may be built for any face and then
        // answers every id with an empty string.
        const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
        for (FT_UInt i = 0; i < count; ++i) {
            FT_SfntName n {};
            if (FT_Get_Sfnt_Name(face, i, &n) != 0)
                continue;
            const int rank = Rank(n);
            if (rank == 0)
                continue;
            auto& best = m_best[n.name_id];
            // A new entry starts at rank 0, so the first decodable record always enters; after
            // that only a strictly better one replaces it, and among equals the first in the table
            // stays.
            if (rank > best.rank)
                best = { rank, n };
        }
    }
    QString Get(FT_UShort id) const
    {
        const auto it = m_best.find(id);
        return it == m_best.end() ? QString() : Decode(it->second.name);
    }

private:
    // The record's string points into memory the face owns and is decoded only in Get, so a Names
    // must not be used after its face is closed.
    struct Best {
        int rank = 0;
        FT_SfntName name {};
    };
    std::map<FT_UShort, Best> m_best;
};

bool HasTable(FT_Face face, FT_ULong tag)
{
    // With no buffer and a length of 0, FreeType reports the table's size without loading it. A
    // table that is present but empty counts as absent.
    FT_ULong length = 0;
    return FT_Load_Sfnt_Table(face, tag, 0, nullptr, &length) == 0 && length > 0;
}

QByteArray Table(FT_Face face, FT_ULong tag)
{
    // Asks for the size first, so that a table over the limit is refused before memory is set
    // aside for it. Every failure gives an empty array, from which FeatureTags reads no tags.
    FT_ULong length = 0;
    if (FT_Load_Sfnt_Table(face, tag, 0, nullptr, &length) != 0 || length == 0
        || static_cast<std::int64_t>(length) > MaxLayoutTableBytes)
        return {};
    QByteArray table(static_cast<qsizetype>(length), Qt::Uninitialized);
    if (FT_Load_Sfnt_Table(face, tag, 0, reinterpret_cast<FT_Byte*>(table.data()), &length) != 0)
        return {};
    return table;
}

QString TagText(FT_ULong tag)
{
    QString text;
    // Takes the bytes from the highest down: 0x77676874 gives "wght". A byte outside printable
    // ASCII becomes "?", so the text is always four characters long.
    for (int shift = 24; shift >= 0; shift -= 8) {
        const auto c = static_cast<char>((tag >> shift) & 0xFF);
        text += c >= 0x20 && c < 0x7F ? QLatin1Char(c) : QLatin1Char('?');
    }
    return text;
}

QString FormatOf(FT_Face face)
{
    const QString format = QString::fromLatin1(FT_Get_Font_Format(face));
    const bool sfnt = FT_IS_SFNT(face);
    // FreeType says "CFF" both for a bare CFF font and for one wrapped in sfnt; the wrapper and
    // the CFF2 table tell the three cases apart.
    if (format == QLatin1String("CFF"))
        return sfnt ? (HasTable(face, TTAG_CFF2) ? QStringLiteral("OpenType CFF2") : QStringLiteral("OpenType CFF"))
                    : QStringLiteral("CFF");
    if (format == QLatin1String("BDF") || format == QLatin1String("PCF") || format == QLatin1String("Windows FNT"))
        return QStringLiteral("Bitmap (%1)").arg(format);
    // An sfnt face with strikes but no outlines would otherwise be named after the outline format
    // of the driver that opened it.
    if (sfnt && !FT_IS_SCALABLE(face))
        return QStringLiteral("Bitmap (OpenType)");
    return format;
}

void ReadBdfProperties(FT_Face face, FaceFacts& facts)
{
    auto text = [face](const char* name) {
        // Only string properties are taken; a missing one, an integer, or a face that has no BDF
        // properties gives an empty string.
        BDF_PropertyRec p {};
        if (FT_Get_BDF_Property(face, name, &p) != 0 || p.type != BDF_PROPERTY_TYPE_ATOM)
            return QString();
        return Latin1Capped(p.u.atom);
    };
    facts.vendor = text("FOUNDRY");
    facts.copyright = text("COPYRIGHT");
    if (facts.copyright.isEmpty())
        facts.copyright = text("NOTICE");
    facts.version = text("FONT_VERSION");
}

void ReadVariations(FT_Library library, FT_Face face, const Names& names, FaceFacts& facts)
{
    // FreeType allocates this description and FT_Done_MM_Var releases it, so no path between the
    // two may return early.
    FT_MM_Var* mm = nullptr;
    if (!FT_HAS_MULTIPLE_MASTERS(face) || FT_Get_MM_Var(face, &mm) != 0 || !mm)
        return;
    const bool sfnt = FT_IS_SFNT(face);
    for (FT_UInt i = 0; i < mm->num_axis; ++i) {
        const FT_Var_Axis& a = mm->axis[i];
        Axis axis;
        axis.tag = TagText(a.tag);
        // In an sfnt face strid is a name table id; other faces carry only the name FreeType
        // gives, which also fills in when the table has no record.
        axis.name = sfnt ? names.Get(static_cast<FT_UShort>(a.strid)) : Latin1Capped(a.name);
        if (axis.name.isEmpty())
            axis.name = Latin1Capped(a.name);
        // Axis values are 16.16 fixed point: 26214400 / 65536 is 400.
        axis.minimum = a.minimum / 65536.0;
        axis.standard = a.def / 65536.0;
        axis.maximum = a.maximum / 65536.0;
        facts.axes.append(axis);
    }
    if (sfnt)
        for (FT_UInt i = 0; i < mm->num_namedstyles; ++i)
            if (const QString name = names.Get(static_cast<FT_UShort>(mm->namedstyle[i].strid)); !name.isEmpty())
                facts.instances.append(name);
    FT_Done_MM_Var(library, mm);
}

void ReadFontconfig(FT_Face face, const QByteArray& file, int index, FaceFacts& facts)
{
    FcPattern* pattern = FcFreeTypeQueryFace(face, reinterpret_cast<const FcChar8*>(file.constData()), index, nullptr);
    if (!pattern)
        return;
    // The language set, like the charset below, belongs to the pattern, so both are turned into
    // plain values before the pattern is destroyed.
    FcLangSet* langs = nullptr;
    if (FcPatternGetLangSet(pattern, FC_LANG, 0, &langs) == FcResultMatch && langs)
        facts.languages = LanguagesOf(langs);
    FcCharSet* chars = nullptr;
    if (FcPatternGetCharSet(pattern, FC_CHARSET, 0, &chars) == FcResultMatch && chars)
        facts.characters = FcCharSetCount(chars);
    FcPatternDestroy(pattern);
}

} // namespace

FaceFacts ReadFaceFacts(const QString& path, int index)
{
    FaceFacts facts;
    facts.path = path;
    facts.index = index;
    const OpenFile file(path);
    if (!file.Ok()) {
        facts.why = file.Why();
        return facts;
    }
    // Declared after the file and before the face because destruction runs backwards: the face has
    // to go before its library, and both before the descriptor closes.
    Library library;
    Face face;
    if (!face.Open(file, library, index)) {
        facts.why = QStringLiteral("not a font file this program reads");
        return facts;
    }
    FT_Face f = face.face;
    facts.read = true;
    facts.faces = static_cast<int>(std::max<FT_Long>(f->num_faces, 1));
    facts.format = FormatOf(f);
    for (FT_Int i = 0; i < f->num_fixed_sizes; ++i)
        facts.bitmapSizes.append(detail::StrikeHeight(f->available_sizes[i]));
    facts.glyphs = f->num_glyphs;
    facts.family = Latin1Capped(f->family_name);
    facts.style = Latin1Capped(f->style_name);
    facts.postScriptName = Latin1Capped(FT_Get_Postscript_Name(f));

    const Names names(f);
    if (FT_IS_SFNT(f)) {
        auto take = [&names](FT_UShort id, QString& field) {
            // An empty name leaves the field alone, so what FreeType gave above survives where the
            // table has no usable record.
            if (QString value = Capped(names.Get(id)); !value.isEmpty())
                field = value;
        };
        // Order matters: the typographic names are taken after the plain ones and win where
        // present. Family "Sample Light" with style "Regular" thus becomes "Sample" with "Light".
        take(TT_NAME_ID_FONT_FAMILY, facts.family);
        take(TT_NAME_ID_FONT_SUBFAMILY, facts.style);
        take(TT_NAME_ID_TYPOGRAPHIC_FAMILY, facts.family);
        take(TT_NAME_ID_TYPOGRAPHIC_SUBFAMILY, facts.style);
        take(TT_NAME_ID_FULL_NAME, facts.fullName);
        take(TT_NAME_ID_PS_NAME, facts.postScriptName);
        take(TT_NAME_ID_VERSION_STRING, facts.version);
        take(TT_NAME_ID_DESIGNER, facts.designer);
        take(TT_NAME_ID_DESIGNER_URL, facts.designerUrl);
        take(TT_NAME_ID_MANUFACTURER, facts.vendor);
        take(TT_NAME_ID_VENDOR_URL, facts.vendorUrl);
        take(TT_NAME_ID_COPYRIGHT, facts.copyright);
        take(TT_NAME_ID_TRADEMARK, facts.trademark);
        take(TT_NAME_ID_LICENSE, facts.licence);
        take(TT_NAME_ID_LICENSE_URL, facts.licenceUrl);
        take(TT_NAME_ID_DESCRIPTION, facts.description);
        // FreeType marks a missing OS/2 table with version 0xFFFF, hence the second test.
        if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2));
            os2 && os2->version != 0xFFFF) {
            QString id;
            for (const FT_Char c : os2->achVendID)
                if (c >= 0x21 && c < 0x7F)
                    id += QLatin1Char(c);
            facts.vendorId = id;
        }
        static constexpr struct {
            FT_ULong tag;
            const char* name;
        } colour[] = { { FT_MAKE_TAG('C', 'O', 'L', 'R'), "COLR" }, { FT_MAKE_TAG('C', 'B', 'D', 'T'), "CBDT" },
            { FT_MAKE_TAG('s', 'b', 'i', 'x'), "sbix" }, { FT_MAKE_TAG('S', 'V', 'G', ' '), "SVG" } };
        for (const auto& c : colour)
            if (HasTable(f, c.tag))
                facts.colourFormats.append(QLatin1String(c.name));
        // One tag can stand several times in a table and in both tables. Sorting groups the
        // repeats and gives the list its promised order.
        QStringList features = FeatureTags(Table(f, TTAG_GSUB)) + FeatureTags(Table(f, TTAG_GPOS));
        features.sort();
        features.removeDuplicates();
        facts.features = features;
    } else if (PS_FontInfoRec info {}; FT_Get_PS_Font_Info(f, &info) == 0) {
        // The family is replaced only when the font info has one, to keep FreeType's; the other
        // three have no earlier value to lose.
        if (info.family_name)
            facts.family = Latin1Capped(info.family_name);
        facts.fullName = Latin1Capped(info.full_name);
        facts.version = Latin1Capped(info.version);
        facts.copyright = Latin1Capped(info.notice);
    } else {
        ReadBdfProperties(f, facts);
    }
    ReadVariations(library.ft, f, names, facts);
    ReadFontconfig(f, file.Name(), index, facts);
    return facts;
}

QList<char32_t> ReadCoverage(const QString& path, int index)
{
    QList<char32_t> coverage;
    const OpenFile file(path);
    // The index is tested here because this path does not go through Face::Open, which refuses
    // negative ones for ReadFaceFacts.
    if (!file.Ok() || index < 0)
        return coverage;
    int count = 0;
    FcPattern* pattern
        = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(file.Name().constData()), index, nullptr, &count);
    if (!pattern)
        return coverage;
    // The charset is the pattern's, so its characters are copied out before the pattern is
    // destroyed.
    FcCharSet* chars = nullptr;
    if (FcPatternGetCharSet(pattern, FC_CHARSET, 0, &chars) == FcResultMatch && chars)
        coverage = CharactersOf(chars);
    FcPatternDestroy(pattern);
    return coverage;
}

} // namespace fontfacts
