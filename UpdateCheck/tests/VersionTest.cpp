/*
 * Checks the reading of a version file in two layers: the rule that turns text into a 32-bit
 * number, and the line-by-line read that stores three numbers, an update address and a history.
 * Both are driven by tables whose rows run through one shared test body. A file case reads a known
 * good file and then the one under test into the same object, so fields that still hold old values
 * show how far the second read got. The closing tests compare the stored version with given ones.
 */
#include "clsVersionTest.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>

namespace {

// Concatenated into the case texts below.
#define FILE_URL "https://updates.example.org/glyphary/version.txt"

// ---- The number rule ----

struct NumberCase {
    std::string text; // UTF-8
    std::optional<std::int32_t> value; // empty: out of range
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. The text is cut at 40 characters because some cases are hundreds of digits long.
void PrintTo(const NumberCase& c, std::ostream* os)
{
    *os << '"' << (c.text.size() > 40 ? c.text.substr(0, 40) + "..." : c.text) << '"';
}

class NumberRule : public ::testing::TestWithParam<NumberCase> { };

TEST_P(NumberRule, ReadsTheLeadingNumberRoundedToEven)
{
    const NumberCase& c = GetParam();
    // Compares optionals, so an empty result and 0 are different outcomes: "x" holds no number and
    // gives 0, while "2147483648" is a number that does not fit and gives empty.
    EXPECT_EQ(clsVersionTest::NumberOf(QString::fromStdString(c.text)), c.value);
}

const std::optional<std::int32_t> kOut;

// Blanks are dropped wherever they stand, so "1 . 5" is read as 1.5 and rounds to 2. Reading stops
// at the first character that does not fit: "1,5" gives 1 and "0x10" gives 0. One sign is taken,
// so "--3" has no number after it and gives 0. The no-break space and the 1 are separate literals
// because a hex escape takes every hex digit that follows and would swallow the 1.
INSTANTIATE_TEST_SUITE_P(Decimal, NumberRule,
    ::testing::Values(NumberCase { "12", 12 }, NumberCase { "1 2", 12 }, NumberCase { "2 (beta)", 2 },
        NumberCase { "1.0", 1 }, NumberCase { "x", 0 }, NumberCase { "", 0 }, NumberCase { "+3", 3 },
        NumberCase { "-7", -7 }, NumberCase { " - 4", -4 }, NumberCase { "\t7\t", 7 }, NumberCase { "1\n2", 12 },
        NumberCase { "1 . 5", 2 }, NumberCase { "--3", 0 }, NumberCase { "+-3", 0 }, NumberCase { "1,5", 1 },
        NumberCase { "0x10", 0 }, NumberCase { "007", 7 }, NumberCase { ".5", 0 }, NumberCase { "-.5", 0 },
        NumberCase { ".", 0 }, NumberCase { "-", 0 }, NumberCase { "1.", 1 },
        // Only ASCII digits and ASCII blanks count; a carriage return is no blank.
        NumberCase { "\xd9\xa1\xd9\xa2", 0 }, NumberCase { "\xef\xbc\x91", 0 },
        NumberCase { "\xc2\xa0"
                     "1",
            0 },
        NumberCase { "\r1", 0 }, NumberCase { "1\r2", 1 }));

// E and D in either case mark an exponent. Rounding comes after it is applied: "15e-1" is 1.5 and
// gives 2, and so does "25e-1", which is 2.5. A mark without digits is ignored, so "1e+" gives 1.
// The long fraction comes to exactly 3.5 and must give 4, which fails if small digits are lost
// before the point is moved.
INSTANTIATE_TEST_SUITE_P(Exponent, NumberRule,
    ::testing::Values(NumberCase { "1e2", 100 }, NumberCase { "1E2", 100 }, NumberCase { "1D2", 100 },
        NumberCase { "1d2", 100 }, NumberCase { "1e+2", 100 }, NumberCase { "1 e - 1", 0 }, NumberCase { "15e-1", 2 },
        NumberCase { "25e-1", 2 }, NumberCase { "1.e2", 100 }, NumberCase { ".5e1", 5 }, NumberCase { "1e", 1 },
        NumberCase { "1e+", 1 }, NumberCase { "1ex", 1 }, NumberCase { "1f2", 1 },
        NumberCase { "0.0000000000000000000000000035e27", 4 }));

// A tie goes to the even neighbour, so 2.5 falls to 2 while 3.5 rises to 4. Anything past the half
// goes outward, as 2.51 to 3, and negative numbers mirror this. That 0.5 gives 0 matters to the
// file read, which refuses a major of 0.
INSTANTIATE_TEST_SUITE_P(HalvesToEven, NumberRule,
    ::testing::Values(NumberCase { "2.5", 2 }, NumberCase { "3.5", 4 }, NumberCase { "2.51", 3 },
        NumberCase { "2.49", 2 }, NumberCase { "1.5", 2 }, NumberCase { "0.5", 0 }, NumberCase { "0.51", 1 },
        NumberCase { "-2.5", -2 }, NumberCase { "-3.5", -4 }, NumberCase { "-2.51", -3 }));

// Digits are read up to the first one outside the radix, so "&O78" gives 7 and "&H1G" gives 1; a
// sign before or after the prefix gives 0. "&HFFFF" is 65535, not a 16-bit -1. Leading zeros do
// not count towards the width: eight zeros and eight Fs still give -1, whereas "&H100000000" needs
// 33 bits and is out of range. "&O40000000000" is the same value in octal. The 200 Fs must not
// wrap round into range.
INSTANTIATE_TEST_SUITE_P(Radix, NumberRule,
    ::testing::Values(NumberCase { "&H10", 16 }, NumberCase { "&h1F", 31 }, NumberCase { "&Hff", 255 },
        NumberCase { "&O17", 15 }, NumberCase { "&o17", 15 }, NumberCase { "&O8", 0 }, NumberCase { "&O78", 7 },
        NumberCase { "&H", 0 }, NumberCase { "&O", 0 }, NumberCase { "&", 0 }, NumberCase { "&X1", 0 },
        NumberCase { "&10", 0 }, NumberCase { " & H 1 0", 16 }, NumberCase { "&H1G", 1 }, NumberCase { "&H-1", 0 },
        NumberCase { "-&H1", 0 }, NumberCase { "&H1.5", 1 }, NumberCase { "&HFFFF", 65535 },
        // Up to 32 bits, as two's complement.
        NumberCase { "&H7FFFFFFF", INT32_MAX }, NumberCase { "&H80000000", INT32_MIN }, NumberCase { "&HFFFFFFFF", -1 },
        NumberCase { "&H00000000FFFFFFFF", -1 }, NumberCase { "&H100000000", kOut },
        NumberCase { "&H" + std::string(200, 'F'), kOut }, NumberCase { "&O37777777777", -1 },
        NumberCase { "&O40000000000", kOut }));

// The limits apply after rounding. 2147483647.5 ties to the even 2147483648 and is out, while
// -2147483648.5 ties to -2147483648 and fits. The exponent 18446744073709551616 is 2 to the 64th:
// in a 64-bit counter it would wrap to 0 and turn "1e..." into 1, but the result must be out of
// range. A zero mantissa gives 0 whatever the exponent. With 400 ones, e-399 leaves 1.11... and
// gives 1, and e-398 gives 11, so long digit strings are scaled before they are judged.
INSTANTIATE_TEST_SUITE_P(Range, NumberRule,
    ::testing::Values(NumberCase { "2147483647", INT32_MAX }, NumberCase { "-2147483648", INT32_MIN },
        NumberCase { "2147483648", kOut }, NumberCase { "-2147483649", kOut },
        NumberCase { "2147483646.5", 2147483646 }, NumberCase { "2147483647.4", INT32_MAX },
        NumberCase { "2147483647.5", kOut }, NumberCase { "-2147483648.5", INT32_MIN },
        NumberCase { "-2147483648.51", kOut }, NumberCase { "2.147483647e9", INT32_MAX }, NumberCase { "1e10", kOut },
        NumberCase { "1e400", kOut }, NumberCase { "-1e400", kOut }, NumberCase { "1e-400", 0 },
        NumberCase { "0e999999999999999999999", 0 }, NumberCase { "1e99999999999999999999", kOut },
        NumberCase { "1e18446744073709551616", kOut }, NumberCase { "5e-18446744073709551616", 0 },
        NumberCase { "1e000000000000000000000002", 100 }, NumberCase { "1e-99999999999999999999", 0 },
        NumberCase { std::string(400, '9'), kOut }, NumberCase { std::string(400, '0') + "7", 7 },
        NumberCase { "0." + std::string(400, '0') + "1", 0 }, NumberCase { std::string(400, '1') + "e-399", 1 },
        NumberCase { std::string(400, '1') + "e-398", 11 }));

// ---- The file ----

// Every case starts from an object that holds a read of this file, so that "nothing stored" shows.
const char* const kOldFile = "file=" FILE_URL "\r\nmajor=7\r\nminor=8\r\nbuild=9\r\nupdate=old-update\r\nold-history";

struct FileCase {
    // Becomes part of the test's name, so it must be unique within its suite and hold only
    // letters, digits and underscores.
    const char* name;
    const char* data;
    bool accepted;
    // The fields from here on are the state expected after the read, for refused files too: 7, 8,
    // 9 and the "old-" texts mean that nothing was stored there.
    std::int32_t major, minor, build;
    const char* update;
    const char* history;
};

// Prints the name alone, since the data runs over several lines.
void PrintTo(const FileCase& c, std::ostream* os)
{
    *os << c.name;
}

class VersionFile : public ::testing::TestWithParam<FileCase> { };

TEST_P(VersionFile, KeepsWhatWasReadBeforeTheFirstFailingLine)
{
    const FileCase& c = GetParam();
    clsVersionTest v;
    // Must succeed, or the object would hold no old values and the checks below could not tell an
    // untouched field from a stored one.
    ASSERT_TRUE(v.ExtractData(QStringLiteral(FILE_URL), QString::fromUtf8(kOldFile)));
    EXPECT_EQ(v.ExtractData(QStringLiteral(FILE_URL), QString::fromUtf8(c.data)), c.accepted);
    EXPECT_EQ(v.Major(), c.major);
    EXPECT_EQ(v.Minor(), c.minor);
    EXPECT_EQ(v.Build(), c.build);
    EXPECT_EQ(v.UpdateURL(), QString::fromUtf8(c.update));
    EXPECT_EQ(v.VersionHistory(), QString::fromUtf8(c.history));
}

// Replaces GoogleTest's default suffix, the row's index, so that a failure names its case.
std::string CaseName(const ::testing::TestParamInfo<FileCase>& info)
{
    return info.param.name;
}

// Ends with the line end, so a case goes on directly with its major line. Both macros work by
// joining adjacent string literals and so fit only next to literals.
#define FILE_HEAD "file=" FILE_URL "\r\n"
// The history here has no closing line end, which shows that the last line does not need one.
#define FILE_TAIL "update=https://example.org/get\r\n<p>new</p>"

// Only a major of 0 is refused: -1 passes, and minor and build may be 0. A line ends at a carriage
// return plus line feed, so "major=3\r\r\n" has the value "3\r", of which the number rule reads 3,
// while the update value keeps its extra "\r". Everything after the update line is history, so the
// "major=5" in it is not read as a field. A lone blank or line end is enough history for the file
// to be accepted.
INSTANTIATE_TEST_SUITE_P(Accepted, VersionFile,
    ::testing::Values(
        FileCase { "AllFieldsOverwritten",
            FILE_HEAD
            "major=1\r\nminor=0\r\nbuild=12\r\nupdate=https://example.org/get\r\n<p>1.0.12</p>\r\n<ul>\r\n</ul>\r\n",
            true, 1, 0, 12, "https://example.org/get", "<p>1.0.12</p>\r\n<ul>\r\n</ul>\r\n" },
        FileCase { "NegativeMajor", FILE_HEAD "major=-1\r\nminor=2\r\nbuild=3\r\n" FILE_TAIL, true, -1, 2, 3,
            "https://example.org/get", "<p>new</p>" },
        FileCase { "MinorAndBuildZero", FILE_HEAD "major=1\r\nminor=0\r\nbuild=0\r\n" FILE_TAIL, true, 1, 0, 0,
            "https://example.org/get", "<p>new</p>" },
        FileCase { "BlankBeforeNumber", FILE_HEAD "major= 1\r\nminor=\t2\r\nbuild=3 \r\n" FILE_TAIL, true, 1, 2, 3,
            "https://example.org/get", "<p>new</p>" },
        FileCase { "FractionsRoundToEven", FILE_HEAD "major=1.5\r\nminor=2.5\r\nbuild=3.5\r\n" FILE_TAIL, true, 2, 2, 4,
            "https://example.org/get", "<p>new</p>" },
        FileCase { "TextAfterNumber", FILE_HEAD "major=2 (beta)\r\nminor=&H10\r\nbuild=1e2\r\n" FILE_TAIL, true, 2, 16,
            100, "https://example.org/get", "<p>new</p>" },
        FileCase { "CarriageReturnInsideValue", FILE_HEAD "major=3\r\r\nminor=1\r\nbuild=1\r\nupdate=u\r\r\nh", true, 3,
            1, 1, "u\r", "h" },
        // The update value and the history are verbatim, blanks and stray line ends included.
        FileCase { "VerbatimUpdateAndHistory",
            FILE_HEAD "major=1\r\nminor=1\r\nbuild=1\r\nupdate= u v \r\n\n\r\r\n\r\nmajor=5\r\n\r\n", true, 1, 1, 1,
            " u v ", "\n\r\r\n\r\nmajor=5\r\n\r\n" },
        FileCase { "HistoryOnlyALineEnd", FILE_HEAD "major=1\r\nminor=1\r\nbuild=1\r\nupdate=u\r\n\r\n", true, 1, 1, 1,
            "u", "\r\n" },
        FileCase {
            "HistoryOneBlank", FILE_HEAD "major=1\r\nminor=1\r\nbuild=1\r\nupdate=u\r\n ", true, 1, 1, 1, "u", " " }),
    CaseName);

// The first line must be "file=" and the requested address, equal in case and blanks, and this is
// checked before anything is stored, so all five fields stay old. With "\n\r" after the address,
// the first full line end comes only after "major=1", so the first line is too long to match.
INSTANTIATE_TEST_SUITE_P(RefusedAtOnce, VersionFile,
    ::testing::Values(FileCase { "EmptyText", "", false, 7, 8, 9, "old-update", "old-history" },
        FileCase { "LineFeedsAlone", "file=" FILE_URL "\nmajor=1\nminor=0\nbuild=12\nupdate=u\n<p>h</p>\n", false, 7, 8,
            9, "old-update", "old-history" },
        FileCase { "CarriageReturnsAlone", "file=" FILE_URL "\rmajor=1\rminor=0\rbuild=12\rupdate=u\r<p>h</p>\r", false,
            7, 8, 9, "old-update", "old-history" },
        FileCase { "LineFeedBeforeCarriageReturn", "file=" FILE_URL "\n\rmajor=1\r\nminor=0\r\nbuild=12\r\n" FILE_TAIL,
            false, 7, 8, 9, "old-update", "old-history" },
        FileCase { "UrlInOtherCase",
            "file=HTTPS://updates.example.org/glyphary/version.txt\r\nmajor=1\r\nminor=0\r\n"
            "build=12\r\n" FILE_TAIL,
            false, 7, 8, 9, "old-update", "old-history" },
        FileCase { "UrlWithTrailingBlank", "file=" FILE_URL " \r\nmajor=1\r\nminor=0\r\nbuild=12\r\n" FILE_TAIL, false,
            7, 8, 9, "old-update", "old-history" },
        FileCase { "UrlShortened",
            "file=https://updates.example.org/glyphary/\r\nmajor=1\r\nminor=0\r\nbuild=12\r\n" FILE_TAIL, false, 7, 8,
            9, "old-update", "old-history" },
        FileCase { "BlankBeforeFileKey", " file=" FILE_URL "\r\nmajor=1\r\nminor=0\r\nbuild=12\r\n" FILE_TAIL, false, 7,
            8, 9, "old-update", "old-history" },
        FileCase { "FileKeyInCapitals", "File=" FILE_URL "\r\nmajor=1\r\nminor=0\r\nbuild=12\r\n" FILE_TAIL, false, 7,
            8, 9, "old-update", "old-history" },
        FileCase { "LineBeforeFileLine", "\r\nfile=" FILE_URL "\r\nmajor=1\r\nminor=0\r\nbuild=12\r\n" FILE_TAIL, false,
            7, 8, 9, "old-update", "old-history" }),
    CaseName);

// Lines are taken in a fixed order and stored one by one, with no return to the old values on
// failure, so a refused file can leave new and old fields mixed. An empty or out-of-range value is
// refused before storing: "major=" leaves 7, although the number rule gives 0 for empty text.
// "major=x" reads as 0, is stored and then refused. An empty update value keeps the old address,
// but "update=u" at the end of the text is stored even without a line end.
INSTANTIATE_TEST_SUITE_P(RefusedPartway, VersionFile,
    ::testing::Values(
        // Major is stored before it is checked against 0.
        FileCase { "MajorZero", FILE_HEAD "major=0\r\nminor=1\r\nbuild=1\r\n" FILE_TAIL, false, 0, 8, 9, "old-update",
            "old-history" },
        FileCase { "MajorALetter", FILE_HEAD "major=x\r\nminor=1\r\nbuild=1\r\n" FILE_TAIL, false, 0, 8, 9,
            "old-update", "old-history" },
        FileCase { "MajorHalfRoundsToZero", FILE_HEAD "major=0.5\r\nminor=1\r\nbuild=1\r\n" FILE_TAIL, false, 0, 8, 9,
            "old-update", "old-history" },
        FileCase { "MajorEmpty", FILE_HEAD "major=\r\nminor=1\r\nbuild=1\r\n" FILE_TAIL, false, 7, 8, 9, "old-update",
            "old-history" },
        FileCase { "MajorOutOfRange", FILE_HEAD "major=2147483648\r\nminor=1\r\nbuild=1\r\n" FILE_TAIL, false, 7, 8, 9,
            "old-update", "old-history" },
        FileCase { "BlankBeforeMajorKey", FILE_HEAD " major=1\r\nminor=1\r\nbuild=1\r\n" FILE_TAIL, false, 7, 8, 9,
            "old-update", "old-history" },
        FileCase { "MajorKeyInCapitals", FILE_HEAD "MAJOR=1\r\nminor=1\r\nbuild=1\r\n" FILE_TAIL, false, 7, 8, 9,
            "old-update", "old-history" },
        FileCase { "MajorWithoutEquals", FILE_HEAD "major 1\r\nminor=1\r\nbuild=1\r\n" FILE_TAIL, false, 7, 8, 9,
            "old-update", "old-history" },
        FileCase { "ExtraLineBeforeMajor", FILE_HEAD "\r\nmajor=1\r\nminor=1\r\nbuild=1\r\n" FILE_TAIL, false, 7, 8, 9,
            "old-update", "old-history" },
        FileCase { "MinorBeforeMajor", FILE_HEAD "minor=1\r\nmajor=1\r\nbuild=1\r\n" FILE_TAIL, false, 7, 8, 9,
            "old-update", "old-history" },
        FileCase {
            "MinorMissing", FILE_HEAD "major=1\r\nbuild=1\r\n" FILE_TAIL, false, 1, 8, 9, "old-update", "old-history" },
        FileCase { "MinorEmpty", FILE_HEAD "major=1\r\nminor=\r\nbuild=1\r\n" FILE_TAIL, false, 1, 8, 9, "old-update",
            "old-history" },
        FileCase { "MinorOutOfRange", FILE_HEAD "major=1\r\nminor=&H100000000\r\nbuild=1\r\n" FILE_TAIL, false, 1, 8, 9,
            "old-update", "old-history" },
        FileCase { "BuildEmpty", FILE_HEAD "major=1\r\nminor=2\r\nbuild=\r\n" FILE_TAIL, false, 1, 2, 9, "old-update",
            "old-history" },
        FileCase { "BuildOutOfRange", FILE_HEAD "major=1\r\nminor=2\r\nbuild=1e400\r\n" FILE_TAIL, false, 1, 2, 9,
            "old-update", "old-history" },
        FileCase { "BuildAfterUpdate", FILE_HEAD "major=1\r\nminor=2\r\nupdate=u\r\nbuild=3\r\n<p>new</p>", false, 1, 2,
            9, "old-update", "old-history" },
        FileCase { "UpdateEmpty", FILE_HEAD "major=1\r\nminor=2\r\nbuild=3\r\nupdate=\r\n<p>new</p>", false, 1, 2, 3,
            "old-update", "old-history" },
        FileCase { "UpdateMissing", FILE_HEAD "major=1\r\nminor=2\r\nbuild=3\r\n<p>new</p>", false, 1, 2, 3,
            "old-update", "old-history" },
        // The history is stored even when empty.
        FileCase { "EndsAfterUpdateLineEnd", FILE_HEAD "major=1\r\nminor=2\r\nbuild=3\r\nupdate=u\r\n", false, 1, 2, 3,
            "u", "" },
        FileCase {
            "EndsWithinUpdateLine", FILE_HEAD "major=1\r\nminor=2\r\nbuild=3\r\nupdate=u", false, 1, 2, 3, "u", "" }),
    CaseName);

TEST(VersionFileRead, FreshObjectTakesEveryFieldOfAWellFormedFile)
{
    clsVersionTest v;
    // A letter outside ASCII checks that the address comparison handles such text. Unlike a hex
    // escape, this escape takes exactly four digits, so the "b" that follows is not absorbed.
    const QString url = QStringLiteral("https://example.org/\u00fcber/version.txt");
    EXPECT_TRUE(v.ExtractData(url,
        QStringLiteral("file=https://example.org/\u00fcber/version.txt\r\nmajor=1\r\nminor=0\r\nbuild=12\r\n"
                       "update=https://example.org/get\r\n<p>1.0.12</p>")));
    EXPECT_EQ(v.Major(), 1);
    EXPECT_EQ(v.Minor(), 0);
    EXPECT_EQ(v.Build(), 12);
    EXPECT_EQ(v.UpdateURL(), QStringLiteral("https://example.org/get"));
    EXPECT_EQ(v.VersionHistory(), QStringLiteral("<p>1.0.12</p>"));
}

TEST(VersionFileRead, RefusedFileOnFreshObjectStoresNothing)
{
    for (const char* data : { "", "file=" FILE_URL "\nmajor=1\nminor=0\nbuild=12\nupdate=u\nh\n" }) {
        // Made anew for each text, so the zeros and empty strings below are the object's initial
        // state, not something read.
        clsVersionTest v;
        EXPECT_FALSE(v.ExtractData(QStringLiteral(FILE_URL), QString::fromUtf8(data))) << data;
        EXPECT_EQ(v.Major(), 0);
        EXPECT_EQ(v.Minor(), 0);
        EXPECT_EQ(v.Build(), 0);
        EXPECT_TRUE(v.UpdateURL().isEmpty());
        EXPECT_TRUE(v.VersionHistory().isEmpty());
    }
}

// ---- Upgrade ----

TEST(Upgrade, AnyDifferenceFromThePublishedVersionCounts)
{
    clsVersionTest v;
    // Makes 1.0.12 the published version that the rows below are compared with.
    ASSERT_TRUE(v.ExtractData(
        QStringLiteral(FILE_URL), QStringLiteral(FILE_HEAD "major=1\r\nminor=0\r\nbuild=12\r\n" FILE_TAIL)));
    struct {
        std::int32_t major, minor, build;
        // True for higher versions as well as lower ones: 1.0.13 and 2.0.12 count as much as
        // 1.0.11, because the comparison is for equality, not order.
        bool available;
    } const cases[] = { { 1, 0, 12, false }, { 1, 0, 11, true }, { 1, 0, 13, true }, { 2, 0, 12, true },
        { 0, 0, 12, true }, { 1, 1, 12, true }, { 1, -1, 12, true }, { 0, 0, 0, true } };
    for (const auto& c : cases)
        EXPECT_EQ(v.IsUpgradeAvailable(c.major, c.minor, c.build), c.available)
            << c.major << '.' << c.minor << '.' << c.build;
}

TEST(Upgrade, BeforeAnyReadOnlyZeroIsCurrent)
{
    const clsVersionTest v;
    // An object that has read nothing holds 0.0.0, which equals the version asked about. Every
    // other version tried below reports an upgrade, so the answer says something about a published
    // version only after a successful ExtractData.
    EXPECT_FALSE(v.IsUpgradeAvailable(0, 0, 0));
    // Each row names std::tuple because the loop's braced list needs elements of one type that can
    // be unpacked into three names.
    for (const auto& [major, minor, build] : { std::tuple { 1, 0, 0 }, std::tuple { 0, 1, 0 }, std::tuple { 0, 0, 1 },
             std::tuple { 1, 0, 12 }, std::tuple { -1, 0, 0 } })
        EXPECT_TRUE(v.IsUpgradeAvailable(major, minor, build)) << major << '.' << minor << '.' << build;
}

} // namespace
