#pragma once
// The program in the user's language: Qt's own texts (its dialogs and standard buttons) from Qt's
// translations, and the program's from the catalogues built into it (translations/*.ts). A
// language without a catalogue, or a text without a translation, stays in English, the texts'
// own language. A right-to-left language turns every window right to left.
#include <QLocale>

// Replaces the translations installed before, if any; a locale of English or C installs none.
void InstallTranslations(const QLocale& locale = QLocale());
