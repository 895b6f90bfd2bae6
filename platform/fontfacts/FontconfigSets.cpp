/*
 * Copies fontconfig's bitmap charsets and language sets into Qt lists that no longer depend on
 * them. A null set gives an empty list.
 */
#include "FontconfigSets.h"

#include <algorithm>

namespace fontfacts {

QList<char32_t> CharactersOf(const FcCharSet* characters)
{
    QList<char32_t> out;
    if (!characters)
        return out;
    out.reserve(static_cast<qsizetype>(std::min<FcChar32>(FcCharSetCount(characters), 0x110000)));
    FcChar32 map[FC_CHARSET_MAP_SIZE];
    FcChar32 next = 0;
    for (FcChar32 base = FcCharSetFirstPage(characters, map, &next); base != FC_CHARSET_DONE;
         base = FcCharSetNextPage(characters, map, &next)) {
        for (int word = 0; word < FC_CHARSET_MAP_SIZE; ++word) {
            // Each pass takes the lowest set bit and clears it, so characters come out ascending:
            // base 0x400, word 2, bit 5 gives 0x400 + 64 + 5 = 0x445.
            for (FcChar32 bits = map[word]; bits; bits &= bits - 1) {
                const FcChar32 c = base + static_cast<FcChar32>(word) * 32 + static_cast<FcChar32>(__builtin_ctz(bits));
                if (c <= 0x10FFFF)
                    out.push_back(c);
            }
        }
    }
    return out;
}

QStringList LanguagesOf(const FcLangSet* languages)
{
    QStringList out;
    if (!languages)
        return out;
    // This set is newly made for the caller, unlike the language set itself, and is destroyed
    // below after its strings are copied.
    FcStrSet* tags = FcLangSetGetLangs(languages);
    if (!tags)
        return out;
    if (FcStrList* it = FcStrListCreate(tags)) {
        while (FcChar8* tag = FcStrListNext(it))
            out.push_back(QString::fromUtf8(reinterpret_cast<const char*>(tag)));
        FcStrListDone(it);
    }
    FcStrSetDestroy(tags);
    out.sort();
    return out;
}

} // namespace fontfacts
