// Finding faces by name: what a name folds to, how a query splits into words, and which names a
// query finds, over names as fonts hold them (any characters at all).
#include "FaceFilter.h"

#include <gtest/gtest.h>

namespace {

// Runs tables of names and queries through Fold, Words and Matches. Both sides of a search meet in
// folded form: the name goes through Fold, the query through Words, which folds each piece, and
// Matches then compares the two. Matches is given a name that is already folded, so the tests fold
// it first, as in Matches(Fold(name), Words(query)). Two further tests use very long names, where
// a search has to get through tens of thousands of characters.
struct FoldCase {
    const char16_t* why;
    QString name;
    QString folded;
};

// The fixtures bear the names of the functions they test, so the calls in the tests need the
// FaceFilter qualifier; a bare Fold there would mean this class.
class Fold : public ::testing::TestWithParam<FoldCase> { };

TEST_P(Fold, DropsCaseAccentsSpacesAndWhatNobodyTypes)
{
    const FoldCase& c = GetParam();
    // Whole UTF-16 strings are compared, length included, so anything left behind a NUL still
    // counts as a difference.
    EXPECT_EQ(FaceFilter::Fold(c.name).toStdU16String(), c.folded.toStdU16String())
        << QString::fromUtf16(c.why).toStdString();
}

// Folding can lengthen a name: ß gives ss, Æ gives ae and Þ gives th. Letters such as Ł have no
// decomposition, so removing accents alone would not turn them into l. Both forms of the small
// sigma become σ, or a word ending in ς would not match its capitals. Surrogates are dropped only
// when unpaired: the emoji stays, while the two lone halves around B vanish.
INSTANTIATE_TEST_SUITE_P(Table, Fold,
    ::testing::Values(FoldCase { u"words and case", u"Noto Sans Mono"_qs, u"notosansmono"_qs },
        FoldCase { u"a precomposed accent", u"Café"_qs, u"cafe"_qs },
        FoldCase { u"a combining accent", u"Cafe\u0301"_qs, u"cafe"_qs },
        FoldCase { u"capitals with accents", u"ÅNGSTRÖM Ÿ"_qs, u"angstromy"_qs },
        FoldCase { u"letters without a decomposition", u"Łódź Straße Øre Æble Œuvre Þorn"_qs,
            u"lodzstrasseoreaebleoeuvrethorn"_qs },
        FoldCase { u"compatibility forms", u"ﬁne Ｆｕｌｌ ²"_qs, u"finefull2"_qs },
        FoldCase { u"Greek capitals and the final sigma", u"ΣΊΣΥΦΟΣ σοφός"_qs, u"σισυφοσσοφοσ"_qs },
        FoldCase { u"Arabic vowel marks", u"عَرَبِيّ"_qs, u"عربي"_qs },
        FoldCase { u"Hebrew as written", u"גופן"_qs, u"גופן"_qs },
        FoldCase { u"direction marks and overrides", u"\u200FArial\u200E \u202Eevil\u202C"_qs, u"arialevil"_qs },
        FoldCase { u"joiners, soft hyphens and the byte-order mark", u"A\u200DB\u00ADC\uFEFFD"_qs, u"abcd"_qs },
        FoldCase {
            u"control characters, a NUL among them", QStringLiteral("A\tB\nC\x01") + QChar(0) + u"D"_qs, u"abcd"_qs },
        FoldCase { u"other spaces", u"Noto\u00A0Sans\u3000Mono\u2028X"_qs, u"notosansmonox"_qs },
        FoldCase { u"a lone surrogate", u"A"_qs + QChar(0xD800) + u"B"_qs + QChar(0xDC00), u"ab"_qs },
        FoldCase { u"characters beyond the basic plane", u"𝐁old 😀"_qs, u"bold😀"_qs },
        FoldCase { u"only what nobody types", u" \u200F\u0301\t"_qs, QString() }));

TEST(FoldLongNames, FoldsEveryCharacterOfAVeryLongName)
{
    // The accented letter comes last, so the result is right only if folding reaches character
    // 100001.
    const QString name = QString(100000, QLatin1Char('A')) + QStringLiteral("é");
    EXPECT_EQ(FaceFilter::Fold(name), QString(100000, QLatin1Char('a')) + QLatin1Char('e'));
}

TEST(MatchLongNames, FindsAWordAnywhereInAVeryLongName)
{
    // Folding drops the space, which leaves 70001 letters a, one b and then 255 letters a.
    const QString name
        = FaceFilter::Fold(QString(70000, QLatin1Char('A')) + QStringLiteral("ab ") + QString(255, QLatin1Char('a')));
    // The only match starts at index 69747, 254 places before the b at index 70001; the positions
    // before it match until the last letter.
    EXPECT_TRUE(FaceFilter::Matches(name, FaceFilter::Words(QString(254, QLatin1Char('a')) + QStringLiteral("b"))));
    // The 255 letters after the b are one too few, so this word is found in the first run alone.
    EXPECT_TRUE(FaceFilter::Matches(name, FaceFilter::Words(QString(256, QLatin1Char('a')))));
    EXPECT_FALSE(FaceFilter::Matches(name, FaceFilter::Words(QString(254, QLatin1Char('a')) + QStringLiteral("c"))));
}

struct WordsCase {
    QString query;
    QStringList words;
};

class Words : public ::testing::TestWithParam<WordsCase> { };

TEST_P(Words, SplitAtAnySpaceAndFoldEach)
{
    EXPECT_EQ(FaceFilter::Words(GetParam().query), GetParam().words);
}

// Pieces that fold to nothing are left out of the list: the last query splits into a direction
// mark and a lone accent and gives no words, not two empty ones. The no-break space splits words
// as the tab does.
INSTANTIATE_TEST_SUITE_P(Table, Words,
    ::testing::Values(WordsCase { u"  Noto   MONO "_qs, { u"noto"_qs, u"mono"_qs } },
        WordsCase { u"a\u3000b\tc\u00A0d"_qs, { u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs } },
        WordsCase { u"Café"_qs, { u"cafe"_qs } }, WordsCase { QString(), {} }, WordsCase { u"   "_qs, {} },
        WordsCase { u"\u200F \u0301"_qs, {} }));

struct MatchCase {
    QString name;
    QString query;
    bool found;
};

class Matches : public ::testing::TestWithParam<MatchCase> { };

TEST_P(Matches, WhenEveryWordIsInTheName)
{
    const MatchCase& c = GetParam();
    EXPECT_EQ(FaceFilter::Matches(FaceFilter::Fold(c.name), FaceFilter::Words(c.query)), c.found)
        << c.name.toStdString() << " / " << c.query.toStdString();
}

// Words may come in any order and overlap, but one missing word is enough to fail. A word can run
// across a space of the name, since folding removed it: notosans is in Noto Sans. The override
// case keeps to the stored order, so evil is not found as live. A query without words finds any
// name given here, while an empty name holds no word.
INSTANTIATE_TEST_SUITE_P(Table, Matches,
    ::testing::Values(MatchCase { u"Noto Sans Mono"_qs, u"noto mono"_qs, true },
        MatchCase { u"Noto Sans Mono"_qs, u"mono noto"_qs, true },
        MatchCase { u"Noto Sans Mono"_qs, u"noto serif"_qs, false },
        MatchCase { u"Noto Sans"_qs, u"notosans"_qs, true }, MatchCase { u"Noto Sans"_qs, u"o s"_qs, true },
        MatchCase { u"Noto Sans"_qs, u"notoserif"_qs, false }, MatchCase { u"Café"_qs, u"cafe"_qs, true },
        MatchCase { u"Cafe"_qs, u"CAFÉ"_qs, true }, MatchCase { u"Łódź Sans"_qs, u"lodz"_qs, true },
        MatchCase { u"\u200FArial\u200E"_qs, u"arial"_qs, true }, MatchCase { u"\u202Eevil"_qs, u"live"_qs, false },
        MatchCase { u"Ar"_qs + QChar(0) + u"ial"_qs, u"arial"_qs, true }, MatchCase { u"Arial"_qs, QString(), true },
        MatchCase { u"Arial"_qs, u"\u200F"_qs, true }, MatchCase { QString(), u"a"_qs, false },
        MatchCase { u"\u200F"_qs, u"a"_qs, false }));

} // namespace
