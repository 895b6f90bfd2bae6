// The screen's faces' characters, from one fontconfig list.
#include "ScreenCoverage.h"

#include "GdiInternal.h"
#include "fontfacts/FontconfigSets.h"

#include <fontconfig/fontconfig.h>

#include <QHash>

#include <cstdlib>
#include <memory>
#include <vector>

namespace gdi {

namespace {

// Answers which characters and languages a screen face covers, choosing the face by family name,
// bold and italic. The first lookup fills one process-wide list from fontconfig; later lookups
// only search its case-folded name index and score the faces found there. The FaceCoverage objects
// handed out hold bare pointers into the list's font set, so they last only until
// DropScreenCoverage empties the list, which also raises the generation number.
struct ListedFace {
    int weight = FC_WEIGHT_REGULAR;
    int slant = FC_SLANT_ROMAN;
    FaceCoverage coverage;
};

struct CoverageList {
    bool valid = false;
    // Owns the patterns that the FaceCoverage objects in faces point into, so it has to stay for
    // as long as they are used.
    std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> set { nullptr, &FcFontSetDestroy };
    std::vector<ListedFace> faces;
    // Holds positions in faces, not pointers; one face can stand under several names.
    QHash<QString, std::vector<std::size_t>> byFamily; // case-folded name: its faces
};

CoverageList& List()
{
    static CoverageList list;
    return list;
}

std::uint64_t g_generation = 0;

// fontconfig's tag for a font resource's own names, which no other face answers to.
constexpr const char* ResourceNameLanguage = "zxx";

void Load(CoverageList& list)
{
    // Set before the query, so a failed list is kept as empty and not asked for again at each
    // lookup.
    list.valid = true;
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects
        = FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_WEIGHT, FC_SLANT, FC_CHARSET, FC_LANG, nullptr);
    list.set.reset(FcFontList(nullptr, pattern, objects));
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    if (!list.set)
        return;
    list.faces.reserve(static_cast<std::size_t>(list.set->nfont));
    for (int i = 0; i < list.set->nfont; ++i) {
        FcPattern* face = list.set->fonts[i];
        FcCharSet* characters = nullptr;
        if (FcPatternGetCharSet(face, FC_CHARSET, 0, &characters) != FcResultMatch || !characters)
            continue;
        FcLangSet* languages = nullptr;
        if (FcPatternGetLangSet(face, FC_LANG, 0, &languages) != FcResultMatch)
            languages = nullptr;
        ListedFace listed { FC_WEIGHT_REGULAR, FC_SLANT_ROMAN, FaceCoverage(characters, languages) };
        double weight = FC_WEIGHT_REGULAR;
        // A weight readable neither as a double nor as an integer leaves the regular weight set
        // above.
        if (FcPatternGetDouble(face, FC_WEIGHT, 0, &weight) == FcResultMatch)
            listed.weight = static_cast<int>(weight);
        else
            FcPatternGetInteger(face, FC_WEIGHT, 0, &listed.weight);
        FcPatternGetInteger(face, FC_SLANT, 0, &listed.slant);
        const std::size_t at = list.faces.size();
        list.faces.push_back(listed);

        const QString family = detail::StyleLinkedFamily(face);
        if (!family.isEmpty())
            list.byFamily[family.toCaseFolded()].push_back(at);
        FcChar8* name = nullptr;
        FcChar8* lang = nullptr;
        for (int n = 0; FcPatternGetString(face, FC_FAMILY, n, &name) == FcResultMatch; ++n) {
            if (FcPatternGetString(face, FC_FAMILYLANG, n, &lang) == FcResultMatch && lang
                && qstrcmp(reinterpret_cast<const char*>(lang), ResourceNameLanguage) == 0)
                list.byFamily[QString::fromUtf8(reinterpret_cast<const char*>(name)).toCaseFolded()].push_back(at);
        }
    }
}

} // namespace

bool FaceCoverage::Has(char32_t c) const
{
    return FcCharSetHasChar(m_characters, c);
}

QList<char32_t> FaceCoverage::Characters() const
{
    return fontfacts::CharactersOf(m_characters);
}

QStringList FaceCoverage::Languages() const
{
    return fontfacts::LanguagesOf(m_languages);
}

const FaceCoverage* ScreenFaceCoverage(const QString& family, bool bold, bool italic)
{
    CoverageList& list = List();
    if (!list.valid)
        Load(list);
    const auto it = list.byFamily.constFind(family.toCaseFolded());
    if (it == list.byFamily.constEnd() || it->empty())
        return nullptr;
    // As near as a page's match comes: the slant first, then the weight.
    const int weight = bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR;
    const ListedFace* best = nullptr;
    long bestScore = 0;
    for (const std::size_t at : *it) {
        const ListedFace& face = list.faces[at];
        // Any slant but roman counts as italic, and a wrong slant outweighs any weight gap. For
        // bold upright (200), upright faces of weight 80 and 180 score 120 and 20 and an italic of
        // 200 scores 100000, so the 180 face wins; on a tie the first listed stays.
        const long score = ((face.slant != FC_SLANT_ROMAN) != italic ? 100000L : 0L) + std::labs(face.weight - weight);
        if (!best || score < bestScore) {
            best = &face;
            bestScore = score;
        }
    }
    return &best->coverage;
}

std::uint64_t ScreenCoverageGeneration()
{
    return g_generation;
}

void detail::DropScreenCoverage()
{
    CoverageList& list = List();
    // Nothing was read since the last drop, so the generation need not move.
    if (!list.valid)
        return;
    list.byFamily.clear();
    list.faces.clear();
    list.set.reset();
    list.valid = false;
    ++g_generation;
}

} // namespace gdi
