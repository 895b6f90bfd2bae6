#pragma once
// Characters by name: each character's Unicode name from ICU, and a search over the characters of
// a face by name, by code point or by the character itself.
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace fontfacts {

// "EURO SIGN"; a control's alias ("BELL"); "<unassigned-E0080>" and the like where there is none.
QString CharacterName(char32_t c);

// "U+20AC", "u+20ac", "0x20AC": that code point; nothing for other text or beyond U+10FFFF.
std::optional<char32_t> CodePointOf(const QString& text);

// The characters of one face, in code point order, with their names made once, on first search.
class CharacterIndex {
public:
    explicit CharacterIndex(QList<char32_t> characters = {});

    const QList<char32_t>& Characters() const { return m_characters; }
    qsizetype Size() const { return m_characters.size(); }
    // Where a character stands in the face's list, or -1.
    qsizetype PositionOf(char32_t c) const;

    // Positions of the characters a query finds, best first: the character a code point ("U+20AC",
    // and a bare hex number such as "20ac") or the query itself names, then every character whose
    // name has each word of the query, in order.
    QList<qsizetype> Find(const QString& query) const;

private:
    QList<char32_t> m_characters;
    mutable QStringList m_names; // made on the first search by name
};

} // namespace fontfacts
