#pragma once
// Texts from font files, made safe to show: nothing in them can act on the page or the terminal
// they are shown in, and a long one shows its head with the rest on demand.
#include <QString>

namespace fontfacts {

// Control characters shown as their visible symbols (U+2400 and on), other format characters that
// could reorder or hide what follows (bidirectional overrides and isolates, zero-width marks) as
// "<U+202E>", lone surrogates and noncharacters as U+FFFD. Line breaks become the return symbol.
QString Visible(const QString& text);

struct Shown {
    QString head; // the first characters, cut at a character boundary
    QString rest; // the remainder, empty when the text fits
};
// Splits a text at most headLength characters in (never inside a surrogate pair).
Shown Split(const QString& text, int headLength);

// "Chinese (Taiwan)" for fontconfig's "zh-tw": the language's English name, the tag itself where
// none is known.
QString LanguageName(const QString& fontconfigTag);

} // namespace fontfacts
