/*
 * Names characters through ICU and searches a fixed set of them by code point, by the character
 * itself or by words of the name. CharacterIndex keeps its characters sorted and its names in the
 * same order, so one position serves both lists, and Find returns such positions. Exact matches
 * come ahead of name matches, and the names are looked up only when a search first needs them.
 */
#include "CharacterNames.h"

#include <unicode/uchar.h>

#include <algorithm>

namespace fontfacts {

namespace {

QString IcuName(char32_t c, UCharNameChoice choice)
{
    char buffer[128];
    UErrorCode error = U_ZERO_ERROR;
    const int32_t length = u_charName(static_cast<UChar32>(c), choice, buffer, sizeof buffer, &error);
    // A name too long for the buffer is reported as a failure and so gives an empty string.
    if (U_FAILURE(error) || length <= 0)
        return {};
    return QString::fromLatin1(buffer, std::min<int32_t>(length, sizeof buffer - 1));
}

bool IsHex(QStringView text)
{
    // Six digits at most, so the value always fits in a uint; Hex then refuses what lies above
    // 0x10FFFF.
    return !text.isEmpty() && text.size() <= 6 && std::all_of(text.begin(), text.end(), [](QChar c) {
        return c.isDigit() || (c.toLower() >= u'a' && c.toLower() <= u'f');
    });
}

std::optional<char32_t> Hex(QStringView text)
{
    if (!IsHex(text))
        return std::nullopt;
    // isDigit also accepts digits of other scripts, which toUInt does not convert, so ok must
    // still be checked.
    bool ok = false;
    const uint value = text.toUInt(&ok, 16);
    if (!ok || value > 0x10FFFF)
        return std::nullopt;
    return static_cast<char32_t>(value);
}

// Whether a word of the name begins with the query's word ("EUR" finds "EURO SIGN").
bool HasWordStarting(const QString& name, const QString& word)
{
    // A hit inside a word does not end the search: in "NEUR EURO", "EUR" is passed over at 1 and
    // accepted at 5.
    for (qsizetype at = name.indexOf(word); at >= 0; at = name.indexOf(word, at + 1))
        if (at == 0 || name[at - 1] == u' ' || name[at - 1] == u'-')
            return true;
    return false;
}

} // namespace

QString CharacterName(char32_t c)
{
    if (c > 0x10FFFF)
        return {};
    QString name = IcuName(c, U_UNICODE_CHAR_NAME);
    if (name.isEmpty())
        name = IcuName(c, U_CHAR_NAME_ALIAS);
    // The extended choice comes last because it makes up a label for code points that have no name
    // of their own, such as control characters.
    if (name.isEmpty())
        name = IcuName(c, U_EXTENDED_CHAR_NAME);
    return name;
}

std::optional<char32_t> CodePointOf(const QString& text)
{
    const QString t = text.trimmed();
    // A bare "U+" has no digits and yields nothing, as does hex without a prefix, which Find tries
    // separately.
    if (t.size() > 2
        && (t.startsWith(QLatin1String("U+"), Qt::CaseInsensitive)
            || t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)))
        return Hex(QStringView(t).mid(2));
    return std::nullopt;
}

CharacterIndex::CharacterIndex(QList<char32_t> characters)
    : m_characters(std::move(characters))
{
    // PositionOf's binary search needs the order, and unique removes only neighbouring duplicates,
    // so sorting comes first.
    std::sort(m_characters.begin(), m_characters.end());
    m_characters.erase(std::unique(m_characters.begin(), m_characters.end()), m_characters.end());
}

qsizetype CharacterIndex::PositionOf(char32_t c) const
{
    const auto it = std::lower_bound(m_characters.begin(), m_characters.end(), c);
    return it != m_characters.end() && *it == c ? it - m_characters.begin() : -1;
}

QList<qsizetype> CharacterIndex::Find(const QString& query) const
{
    QList<qsizetype> found;
    const QString q = query.trimmed();
    if (q.isEmpty())
        return found;
    // What the query names as one character comes first, once.
    QList<qsizetype> exact;
    auto add = [&exact](qsizetype at) {
        if (at >= 0 && !exact.contains(at))
            exact.append(at);
    };
    if (const auto code = CodePointOf(q)) {
        add(PositionOf(*code)); // a code point asked for as one is nothing else
        // Returns even when empty: "U+41" finds nothing if the set lacks that character, rather
        // than falling through to names.
        return exact;
    }
    // Plain hex stays ambiguous, so the search goes on: "A" can match U+000A here, U+0041 as a
    // pasted letter, and then names with a word starting with A.
    if (const auto code = Hex(q))
        add(PositionOf(*code));
    const QList<uint> ucs4 = q.toUcs4(); // a letter pasted in, an emoji
    if (ucs4.size() == 1)
        add(PositionOf(ucs4[0]));
    found = exact;

    const QStringList words = q.toUpper().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Filled once and kept for later searches, one name for each character, since the loop below
    // uses i as a position in both lists.
    if (m_names.isEmpty()) {
        m_names.reserve(m_characters.size());
        for (const char32_t c : m_characters)
            m_names.append(CharacterName(c));
    }
    for (qsizetype i = 0; i < m_names.size(); ++i) {
        const QString& name = m_names[i];
        // Every word of the query must start some word of the name, in any order. Positions
        // already in exact are left out so that none appears twice.
        if (!exact.contains(i)
            && std::all_of(words.begin(), words.end(), [&name](const QString& w) { return HasWordStarting(name, w); }))
            found.append(i);
    }
    return found;
}

} // namespace fontfacts
