#pragma once
// The characters of the screen's faces as fontconfig has them, for a page that must know whether a
// face draws its text itself. One list of every face, made when first asked for and kept until the
// fonts change: a device page asks for each of thousands of families.
//
// Everything here runs on the user-interface thread.
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

struct _FcCharSet;
struct _FcLangSet;

namespace gdi {

// One face's characters and fontconfig's languages for them. Owned by the list: valid until the
// fonts change (ScreenFontsChanged).
class FaceCoverage {
public:
    FaceCoverage(_FcCharSet* characters, _FcLangSet* languages)
        : m_characters(characters)
        , m_languages(languages)
    {
    }
    bool Has(char32_t c) const;
    // Every character, in order.
    QList<char32_t> Characters() const;
    // fontconfig's tags ("en", "zh-cn"), sorted.
    QStringList Languages() const;

private:
    _FcCharSet* m_characters;
    _FcLangSet* m_languages;
};

// The face of a screen family that a page draws in the style, as near as the family has it (the
// family's name as enumerated, letter case ignored, or a font resource's own name for a face).
// nullptr for a family fontconfig does not list, or a face it knows no characters of.
const FaceCoverage* ScreenFaceCoverage(const QString& family, bool bold, bool italic);

// Counts the times the list was dropped: what was worked out from a face's coverage holds while
// this stays the same.
std::uint64_t ScreenCoverageGeneration();

} // namespace gdi
