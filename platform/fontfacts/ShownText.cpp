/*
 * Turns strings into display text one code point at a time: line ends, controls and code points
 * that hide or reorder text are replaced by something visible, and the rest is copied. Language
 * tags are resolved through QLocale, and a tag or region it does not know goes through the same
 * replacement before it is shown. Splitting works on UTF-16 units and replaces nothing, so a text
 * that needs both has to be passed through each.
 */
#include "ShownText.h"

#include <QLocale>

namespace fontfacts {

namespace {

// Pads to four hex digits at least and cuts nothing: 0x85 gives "<U+0085>", 0xE0001 gives
// "<U+E0001>".
QString CodePoint(char32_t c)
{
    return QStringLiteral("<U+") + QString::number(static_cast<uint>(c), 16).toUpper().rightJustified(4, u'0')
        + QLatin1Char('>');
}

// Characters that change how the text around them is laid out, or hide themselves.
bool Invisible(char32_t c)
{
    // U+115F, U+1160, U+3164 and U+FFA0 are Hangul fillers: letters by category, yet blank, so a
    // test of categories would miss them.
    return c == 0x061C || c == 0x115F || c == 0x1160 || c == 0x180E || (c >= 0x200B && c <= 0x200F)
        || (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) || c == 0x3164 || c == 0xFEFF || c == 0xFFA0
        || (c >= 0xFFF9 && c <= 0xFFFB) || (c >= 0xE0000 && c <= 0xE0FFF);
}

bool Noncharacter(char32_t c)
{
    // The mask drops the plane and the lowest bit, so the last two code points of each plane
    // match: 0x1FFFE and 0x1FFFF both give 0xFFFE.
    return (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE;
}

} // namespace

QString Visible(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        } else if (QChar::isSurrogate(c)) {
            out += QChar(QChar::ReplacementCharacter);
            continue;
        }
        if (c == u'\n' || c == u'\r') {
            // "\r\n" is one line end and gives one symbol; "\n\r" gives two.
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            out += QChar(0x23CE); // the return symbol: a field stays on its line
        } else if (c < 0x20) {
            out += QChar(static_cast<char16_t>(0x2400 + c));
        } else if (c == 0x7F) {
            // Adding 0x2400 would give U+247F, outside the control pictures.
            out += QChar(0x2421);
        } else if (c >= 0x80 && c < 0xA0) {
            out += CodePoint(c);
        } else if (c == 0x2028 || c == 0x2029) {
            out += QChar(0x23CE);
        } else if (Invisible(c)) {
            out += CodePoint(c);
        } else if (Noncharacter(c)) {
            out += QChar(QChar::ReplacementCharacter);
        } else {
            out += QString::fromUcs4(&c, 1);
        }
    }
    return out;
}

Shown Split(const QString& text, int headLength)
{
    if (headLength < 0)
        headLength = 0;
    if (text.size() <= headLength)
        return { text, QString() };
    qsizetype cut = headLength;
    // text[cut] exists, as the text is longer than the head. A pair at the very start with
    // headLength 1 leaves the head empty and everything in the rest.
    if (cut > 0 && text[cut - 1].isHighSurrogate() && text[cut].isLowSurrogate())
        --cut;
    return { text.left(cut), text.mid(cut) };
}

QString LanguageName(const QString& fontconfigTag)
{
    const QString tag = fontconfigTag.toLower();
    // fontconfig's tags for what is not a language.
    if (tag == QLatin1String("und-zmth"))
        return QStringLiteral("Mathematical notation");
    if (tag == QLatin1String("und-zsye"))
        return QStringLiteral("Emoji");
    const qsizetype dash = tag.indexOf(QLatin1Char('-'));
    const QStringView code = dash < 0 ? QStringView(tag) : QStringView(tag).left(dash);
    const QLocale::Language language = QLocale::codeToLanguage(code);
    // The tag is shown as it was given, not lowered.
    if (language == QLocale::AnyLanguage || language == QLocale::C)
        return Visible(fontconfigTag);
    QString shown = QLocale::languageToString(language);
    if (dash > 0) {
        const QStringView region = QStringView(tag).mid(dash + 1);
        const QLocale::Territory territory = QLocale::codeToTerritory(region);
        shown += QStringLiteral(" (")
            + (territory != QLocale::AnyTerritory ? QLocale::territoryToString(territory) : Visible(region.toString()))
            + QLatin1Char(')');
    }
    return shown;
}

} // namespace fontfacts
