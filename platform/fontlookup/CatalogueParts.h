// What the catalogue snapshot reads ahead for the lookups, and how the lookups take it.
#pragma once

#include <fontconfig/fontconfig.h>

#include <memory>

namespace fontlookup::detail {

// Indexes the configuration's fonts for the matches and sorts (FontMatch.cpp).
void IndexFonts(FcConfig* config);

// Qt's list of the configuration's system fonts, as FontList.cpp makes it; null when fontconfig
// must list them itself.
std::shared_ptr<void> ListSystemFonts(FcConfig* config);

// That list, if the snapshot read it from these fonts of `current` and nobody took it yet.
std::shared_ptr<void> TakeSystemList(FcConfig* current);

} // namespace fontlookup::detail
