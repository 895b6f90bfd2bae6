#include "SampleText.h"

#include <algorithm>

namespace fontfacts {

namespace {

struct Sample {
    const char* language; // fontconfig's tag
    const char16_t* text;
};

// Sentences that use many of their script's letters.
constexpr Sample Samples[] = {
    { "ru", u"Съешь же ещё этих мягких французских булок, да выпей чаю." },
    { "el", u"Ξεσκεπάζω την ψυχοφθόρα βδελυγμία." },
    { "he", u"דג סקרן שט בים מאוכזב ולפתע מצא חברה" },
    { "ar", u"نص حكيم له سر قاطع وذو شأن عظيم مكتوب على ثوب أخضر ومغلف بجلد أزرق" },
    { "ja", u"いろはにほへと ちりぬるを わかよたれそ つねならむ" },
    { "zh-cn", u"我能吞下玻璃而不伤身体。" },
    { "zh-tw", u"我能吞下玻璃而不傷身體。" },
    { "ko", u"다람쥐 헌 쳇바퀴에 타고파" },
    { "th", u"เป็นมนุษย์สุดประเสริฐเลิศคุณค่า" },
};

bool NeedsNoGlyph(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Control:
    case QChar::Other_Format:
        return true;
    default:
        return false;
    }
}

bool Has(const QList<char32_t>& coverage, char32_t c)
{
    return std::binary_search(coverage.begin(), coverage.end(), c);
}

// What a run may show on its own: no marks that need a base, nothing invisible, no private use
// unless the face has nothing else.
bool Showable(char32_t c, bool privateUse)
{
    if (NeedsNoGlyph(c) || c > 0x10FFFF)
        return false;
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Other_Surrogate:
    case QChar::Other_NotAssigned:
        return false;
    case QChar::Other_PrivateUse:
        return privateUse;
    default:
        return true;
    }
}

// Punctuation and modifiers, which say little of a face on their own.
bool Minor(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Punctuation_Connector:
    case QChar::Punctuation_Dash:
    case QChar::Punctuation_Open:
    case QChar::Punctuation_Close:
    case QChar::Punctuation_InitialQuote:
    case QChar::Punctuation_FinalQuote:
    case QChar::Punctuation_Other:
    case QChar::Letter_Modifier:
    case QChar::Symbol_Modifier:
        return true;
    default:
        return false;
    }
}

// With major, a run of letters, digits and symbols only.
QString Run(const QList<char32_t>& coverage, int maxCharacters, bool privateUse, bool major)
{
    QString run;
    int taken = 0;
    const auto take = [privateUse, major](char32_t c) { return Showable(c, privateUse) && !(major && Minor(c)); };
    // ASCII and Latin-1 punctuation and digits come from a stand-in's coverage as often as the
    // face's own script: the run starts after them where the face has more.
    const auto beyond
        = std::find_if(coverage.begin(), coverage.end(), [&take](char32_t c) { return c >= 0x250 && take(c); });
    const auto from = beyond != coverage.end() ? beyond : coverage.begin();
    for (auto it = from; it != coverage.end() && taken < maxCharacters; ++it) {
        if (!take(*it))
            continue;
        run += QString::fromUcs4(&*it, 1);
        ++taken;
    }
    return run;
}

} // namespace

bool CoversText(const QList<char32_t>& coverage, const QString& text)
{
    for (const uint c : text.toUcs4())
        if (!NeedsNoGlyph(c) && !Has(coverage, c))
            return false;
    return true;
}

QString OwnSampleLine(const QList<char32_t>& coverage, const QStringList& languages, int maxCharacters)
{
    for (const Sample& s : Samples) {
        if (!languages.contains(QLatin1String(s.language), Qt::CaseInsensitive))
            continue;
        const QString text = QString::fromUtf16(s.text);
        if (CoversText(coverage, text))
            return text;
    }
    for (const bool major : { true, false }) {
        if (QString run = Run(coverage, maxCharacters, false, major); !run.isEmpty())
            return run;
    }
    return Run(coverage, maxCharacters, true, false);
}

} // namespace fontfacts
