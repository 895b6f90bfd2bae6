#pragma once
// fontconfig's sets as lists: what a face's charset and language set hold.
#include <QList>
#include <QStringList>

#include <fontconfig/fontconfig.h>

namespace fontfacts {

// Every character of the set, in order.
QList<char32_t> CharactersOf(const FcCharSet* characters);

// The set's language tags ("de", "zh-tw"), sorted; none for a null set.
QStringList LanguagesOf(const FcLangSet* languages);

} // namespace fontfacts
