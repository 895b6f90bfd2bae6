#include "FaceFilter.h"

#include <QChar>

#include <string_view>

namespace FaceFilter {

namespace {

// Characters that a name holds without the user seeing or typing them.
bool Unseen(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_Enclosing:
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return QChar::isSpace(c);
    }
}

// Latin letters with no decomposition, as people type them without the accent key.
const char* PlainLatin(char32_t folded)
{
    switch (folded) {
    case U'ß':
        return "ss";
    case U'æ':
        return "ae";
    case U'œ':
        return "oe";
    case U'ø':
        return "o";
    case U'ł':
        return "l";
    case U'đ':
    case U'ð':
        return "d";
    case U'þ':
        return "th";
    case U'ħ':
        return "h";
    case U'ı':
        return "i";
    case U'ŧ':
        return "t";
    default:
        return nullptr;
    }
}

void Append(QString& out, char32_t c)
{
    if (QChar::requiresSurrogates(c)) {
        out += QChar(QChar::highSurrogate(c));
        out += QChar(QChar::lowSurrogate(c));
    } else {
        out += QChar(static_cast<char16_t>(c));
    }
}

} // namespace

QString Fold(QStringView text)
{
    const QString decomposed = text.toString().normalized(QString::NormalizationForm_KD);
    QString out;
    out.reserve(decomposed.size());
    const qsizetype n = decomposed.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = decomposed[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < n && decomposed[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(decomposed[i].unicode(), decomposed[i + 1].unicode());
            ++i;
        }
        if (Unseen(c))
            continue;
        const char32_t folded = QChar::toCaseFolded(c);
        if (const char* plain = PlainLatin(folded))
            out += QLatin1StringView(plain);
        else
            Append(out, folded);
    }
    return out;
}

QStringList Words(QStringView query)
{
    QStringList words;
    qsizetype start = 0;
    const qsizetype n = query.size();
    for (qsizetype i = 0; i <= n; ++i) {
        if (i < n && !query[i].isSpace())
            continue;
        if (i > start) {
            QString word = Fold(query.sliced(start, i - start));
            if (!word.isEmpty())
                words << std::move(word);
        }
        start = i + 1;
    }
    return words;
}

bool Matches(QStringView foldedName, const QStringList& words)
{
    // Names are short, and Qt's general search costs more to set up than a plain one takes on them;
    // on a long name (a hostile font's) the plain one could take the length times the word's.
    constexpr qsizetype PlainUpTo = 256;
    const std::u16string_view name(foldedName.utf16(), static_cast<std::size_t>(foldedName.size()));
    for (const QString& word : words) {
        const bool found = foldedName.size() <= PlainUpTo
            ? name.find(std::u16string_view(QStringView(word).utf16(), static_cast<std::size_t>(word.size())))
                != std::u16string_view::npos
            : foldedName.contains(word);
        if (!found)
            return false;
    }
    return true;
}

} // namespace FaceFilter
