#include "OwnGlyphs.h"

#include "MissingGlyphFont.h"
#include "fontfacts/SampleText.h"
#include "fontfacts/ShownText.h"
#include "gdi/ScreenCoverage.h"

#include <QHash>
#include <QTextDocumentFragment>

#include <algorithm>
#include <vector>

namespace OwnGlyphs {

namespace {

// The letters and digits of the lines every block shows.
const QString UsualLines = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
// The user's markup looked at for its characters: a settings file may hold megabytes of it.
constexpr qsizetype MaxCustomMarkup = 64 * 1024;
// Longest own line, in UTF-16 units: a run of a face's characters is capped by count already.
constexpr int MaxOwnLine = 160;

// What a face must draw itself for its block to be its own: letters, marks, digits and symbols.
// Punctuation and spaces another face may lend, as it always has.
bool NeedsTheFace(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
    case QChar::Symbol_Other:
        return true;
    default:
        return false;
    }
}

// The characters of a text the face must have, once each.
std::vector<char32_t> Needed(const QString& text)
{
    std::vector<char32_t> out;
    for (const char32_t c : text.toUcs4())
        if (NeedsTheFace(c))
            out.push_back(c);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

bool HasAll(const gdi::FaceCoverage& face, const std::vector<char32_t>& characters)
{
    return std::all_of(characters.begin(), characters.end(), [&face](char32_t c) { return face.Has(c); });
}

// Worked out once a face, style and text, until the fonts or the text change.
struct Cache {
    std::uint64_t generation = 0;
    QString customText;
    std::vector<char32_t> usual = Needed(UsualLines);
    std::vector<char32_t> custom;
    QHash<QString, Additions> faces;
};

Cache& TheCache()
{
    static Cache cache;
    return cache;
}

} // namespace

Additions ForFace(const QString& family, bool bold, bool italic, const QString& customText)
{
    Cache& cache = TheCache();
    if (cache.generation != gdi::ScreenCoverageGeneration() || cache.customText != customText) {
        cache.faces.clear();
        cache.generation = gdi::ScreenCoverageGeneration();
        if (cache.customText != customText) {
            cache.customText = customText;
            // The text the user's markup shows, not its tags.
            cache.custom = customText.isEmpty()
                ? std::vector<char32_t> {}
                : Needed(QTextDocumentFragment::fromHtml(customText.left(MaxCustomMarkup)).toPlainText());
        }
    }
    // A device page asks for thousands of faces, each by its name as the tree has it.
    QString key = family;
    key += QChar(bold ? u'B' : u'-');
    key += QChar(italic ? u'I' : u'-');
    if (const auto it = cache.faces.constFind(key); it != cache.faces.constEnd())
        return *it;

    Additions made;
    if (const gdi::FaceCoverage* face = gdi::ScreenFaceCoverage(family, bold, italic)) {
        const bool usual = HasAll(*face, cache.usual);
        made.lacking = !usual || !HasAll(*face, cache.custom);
        if (!usual)
            made.ownLine
                = fontfacts::Split(fontfacts::OwnSampleLine(face->Characters(), face->Languages()), MaxOwnLine).head;
    }
    cache.faces.insert(key, made);
    return made;
}

QString FallbackFamily()
{
    return QString::fromLatin1(MissingGlyphFontFamily);
}

QString FallbackFontStyle()
{
    // Blocked until loaded, which a data URL is at once: the lines never show another face first.
    return QStringLiteral("@font-face { font-family: \"%1\"; font-display: block; src: url(data:font/ttf;base64,%2) }")
        .arg(FallbackFamily(), QString::fromLatin1(MissingGlyphFontBase64));
}

} // namespace OwnGlyphs
