// Font lookups that cost the fonts that decide them, not every installed font.
//
// What they replace: the program's executable defines fontconfig's FcFontMatch, FcFontSort,
// FcFontList and FcConfigAppFontClear (Replacements.cpp, exported on purpose by
// Replacements.exports), so every fontconfig caller in its process binds to them: Qt, the page
// renderer's font service, the platform's screen fonts. fontconfig scores every installed font
// for each match or sort; with ten thousand fonts that is milliseconds a lookup, and the page
// renderer asks once or twice for each face it draws. Qt's font database is made from a list of
// every font that fontconfig builds value by value.
//
// What they give: the answer fontconfig's own function gives for the same arguments, found among
// the fonts that decide it, or the fonts' own patterns where a copy would hold the same values.
//
// When they step aside (call fontconfig's own function, found with dlsym(RTLD_NEXT)):
//   - under any fontconfig but the versions they are tested against (2.14, Debian 12's);
//   - when the environment holds GLYPHARY_FONT_LOOKUPS=fontconfig (read once, at the first lookup);
//   - for any request whose answer cannot be known from the fonts they look at: each Quick
//     function below returns nullptr then, and for a request that runs out of memory.
//
// Threads: any. The page renderer looks fonts up on threads of its own; the index of the fonts is
// one per process, behind a lock.
#pragma once

#include <fontconfig/fontconfig.h>

namespace fontlookup {

// Whether the quick lookups answer at all: a tested fontconfig, and not turned off.
bool Enabled();

// Whether a fontconfig version (as FcGetVersion gives it, 21401 for 2.14.1) is one they are
// tested against.
bool TestedVersion(int version);

// Adds the font to the set, which holds a reference of its own.
void AddReferenced(FcFontSet* set, FcPattern* font);

// fontconfig's own functions, past the program's replacements. Without them (no fontconfig
// below the program) a match or sort gives no font and a list nullptr.
FcPattern* RealFontMatch(FcConfig* config, FcPattern* p, FcResult* result);
FcFontSet* RealFontSort(FcConfig* config, FcPattern* p, FcBool trim, FcCharSet** csp, FcResult* result);
FcFontSet* RealFontList(FcConfig* config, FcPattern* p, FcObjectSet* os);
void RealAppFontClear(FcConfig* config);

// The match fontconfig would give, found among the fonts of the pattern's first family (or its
// file) alone; nullptr when that cannot be known to be the same, and the caller asks fontconfig.
FcPattern* QuickMatch(FcConfig* config, FcPattern* p, FcResult* result);

// The sorted list fontconfig would give, trimmed or not as asked: trimmed, from the fonts of the
// pattern's families and the fonts that cover what those do not; whole, as the fonts of the first
// family followed by the rest in an order kept for requests alike but for that family. nullptr
// when that cannot be known to be the same.
FcFontSet* QuickSort(FcConfig* config, FcPattern* p, FcBool trim, FcCharSet** csp, FcResult* result);

// The list of every font that Qt's font database is made from, with the fonts' own patterns in
// place of copies wherever a copy would hold the same; nullptr for any other list.
FcFontSet* QuickList(FcConfig* config, FcPattern* p, FcObjectSet* os);

// Before fontconfig's application fonts are cleared: each gets a reference of the process's own,
// kept to the end, as the page renderer's lookups on their own threads may read a font's names
// after letting go of it (safe while something holds it). Qt and the program drop every
// application font whenever one goes, as fontconfig cannot drop one. It changes no answer, so
// its replacement of FcConfigAppFontClear does not step aside. Never throws.
void KeepApplicationFonts(FcConfig* config) noexcept;

// After the configuration's system fonts were built again (FcConfigBuildFonts, inside an
// AppFontsChange): the lookups' index of them is made afresh. Never throws.
void SystemFontsRebuilt() noexcept;

// The configuration's application fonts change only while no lookup of the process reads them:
// fontconfig neither locks nor copies that set, and the page renderer looks fonts up on threads of
// its own, so a font added (the set's array grown) or the set cleared would pull memory from under
// them. Every replacement holds an AppFontsRead for its whole call, fontconfig's own function
// included; whoever adds or clears application fonts, Qt's registration of them included, holds an
// AppFontsChange. A lookup made inside a change, on the changing thread, goes on without waiting.
class AppFontsRead {
public:
    AppFontsRead() noexcept;
    ~AppFontsRead();
    AppFontsRead(const AppFontsRead&) = delete;
    AppFontsRead& operator=(const AppFontsRead&) = delete;

private:
    bool locked_ = false;
};

class AppFontsChange {
public:
    AppFontsChange() noexcept;
    ~AppFontsChange();
    AppFontsChange(const AppFontsChange&) = delete;
    AppFontsChange& operator=(const AppFontsChange&) = delete;

private:
    bool locked_ = false;
};

} // namespace fontlookup
