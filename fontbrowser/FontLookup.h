// Font lookups by family or file that cost the fonts of that family, not every installed font.
// fontconfig scores every installed font for each match or sort; with ten thousand fonts that is
// milliseconds a lookup, and the page renderer asks once or twice for each face it draws.
#pragma once

#include <fontconfig/fontconfig.h>

namespace fontlookup {

// Whether the lookups know how this fontconfig ranks fonts and names: they step aside otherwise.
bool KnownVersion();

// Adds the font to the set, which holds a reference of its own.
void AddReferenced(FcFontSet* set, FcPattern* font);

// fontconfig's own functions, past the program's replacements.
FcPattern* RealFontMatch(FcConfig* config, FcPattern* p, FcResult* result);
FcFontSet* RealFontSort(FcConfig* config, FcPattern* p, FcBool trim, FcCharSet** csp, FcResult* result);
FcFontSet* RealFontList(FcConfig* config, FcPattern* p, FcObjectSet* os);

// Starts indexing the current configuration's fonts on a thread of its own.
void IndexAhead();

// The match fontconfig would give, found among the fonts of the pattern's first family (or its
// file) alone; nullptr when that cannot be known to be the same, and the caller asks fontconfig.
FcPattern* QuickMatch(FcConfig* config, FcPattern* p, FcResult* result);

// The trimmed sorted list fontconfig would give, from the fonts of the pattern's families and the
// fonts that cover what those do not; nullptr when that cannot be known to be the same.
FcFontSet* QuickSort(FcConfig* config, FcPattern* p, FcBool trim, FcCharSet** csp, FcResult* result);

// A sorted list whose first readable font is the one fontconfig's full sort would put first;
// nullptr when that cannot be known. Only for callers that take the first readable font.
FcFontSet* QuickSortHead(FcConfig* config, FcPattern* p, FcBool trim, FcCharSet** csp, FcResult* result);

// Starts making Qt's list of every font on a thread of its own.
void ListAhead();

// The list of every font that Qt's font database is made from, with the fonts' own patterns in
// place of copies wherever a copy would hold the same; nullptr for any other list.
FcFontSet* QuickList(FcConfig* config, FcPattern* p, FcObjectSet* os);

} // namespace fontlookup
