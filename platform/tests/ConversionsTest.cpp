/*
 * Pins down how text becomes a whole number or a Boolean and how numbers and Booleans become text.
 * Each table row feeds one parameterised test; those that may fail run the conversion inside
 * ErrorOf, so that a raised error turns into a number to compare.
 */
#include "runtime/Conversions.h"
#include "runtime/ErrObject.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

// An empty optional means nothing was raised, so it never equals an expected error number. An
// exception of another type is not caught here and fails the test.
std::optional<std::int32_t> ErrorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const rt::RuntimeError& e) {
        return e.Number();
    }
    return std::nullopt;
}

struct LongCase {
    const char* text;
    std::int32_t value; // when no error
    std::int32_t error; // 0 for none
};

class CLngCases : public ::testing::TestWithParam<LongCase> { };

TEST_P(CLngCases, ConvertsOrRaises)
{
    const LongCase& c = GetParam();
    std::int32_t got = 0;
    const auto err = ErrorOf([&] { got = rt::CLng(QString::fromUtf8(c.text)); });
    if (c.error) {
        EXPECT_EQ(err, c.error) << c.text;
    } else {
        EXPECT_FALSE(err) << c.text;
        EXPECT_EQ(got, c.value) << c.text;
    }
}

// Halves at the limits decide between success and overflow: -2147483648.5 goes to the even
// -2147483648, which fits, while 2147483647.5 goes to 2147483648, one past the largest. 1e400 is a
// well-formed number and so overflows, whereas the words inf and nan are refused as a type
// mismatch.
INSTANTIATE_TEST_SUITE_P(Table, CLngCases,
    ::testing::Values(LongCase { "1000", 1000, 0 }, LongCase { "1000.5", 1000, 0 }, // a half goes to the even neighbour
        LongCase { "1001.5", 1002, 0 }, LongCase { "-2.5", -2, 0 }, LongCase { "-3.5", -4, 0 },
        LongCase { "0.49", 0, 0 }, LongCase { "  42  ", 42, 0 }, LongCase { "+7", 7, 0 }, LongCase { ".5", 0, 0 },
        LongCase { "1e3", 1000, 0 }, LongCase { "2147483647", 2147483647, 0 }, LongCase { "-2147483648", INT32_MIN, 0 },
        LongCase { "-2147483648.5", INT32_MIN, 0 }, LongCase { "2147483647.5", 0, rt::errOverflow },
        LongCase { "2147483648", 0, rt::errOverflow }, LongCase { "1e400", 0, rt::errOverflow },
        LongCase { "abc", 0, rt::errTypeMismatch }, LongCase { "", 0, rt::errTypeMismatch },
        LongCase { "12abc", 0, rt::errTypeMismatch }, LongCase { "1,000", 0, rt::errTypeMismatch },
        LongCase { "inf", 0, rt::errTypeMismatch }, LongCase { "nan", 0, rt::errTypeMismatch }));

struct BoolCase {
    const char* text;
    bool value;
    // When set, value is not looked at.
    bool mismatch;
};

class CBoolCases : public ::testing::TestWithParam<BoolCase> { };

TEST_P(CBoolCases, ConvertsOrRaises)
{
    const BoolCase& c = GetParam();
    bool got = false;
    const auto err = ErrorOf([&] { got = rt::CBool(QString::fromUtf8(c.text)); });
    if (c.mismatch) {
        EXPECT_EQ(err, rt::errTypeMismatch) << c.text;
    } else {
        EXPECT_FALSE(err) << c.text;
        EXPECT_EQ(got, c.value) << c.text;
    }
}

// The two words match in any letter case, and a number is true unless it is zero, so 2.5 and -1
// are both true.
INSTANTIATE_TEST_SUITE_P(Table, CBoolCases,
    ::testing::Values(BoolCase { "True", true, false }, BoolCase { "true", true, false },
        BoolCase { "TRUE", true, false }, BoolCase { "False", false, false }, BoolCase { "fAlSe", false, false },
        BoolCase { "1", true, false }, BoolCase { "0", false, false }, BoolCase { "-1", true, false },
        BoolCase { "2.5", true, false }, BoolCase { "0.0", false, false }, BoolCase { "yes", false, true },
        BoolCase { "", false, true }, BoolCase { "Truex", false, true }));

TEST(Conversions, BooleanText)
{
    EXPECT_EQ(rt::CStr(true), QStringLiteral("True"));
    EXPECT_EQ(rt::CStr(false), QStringLiteral("False"));
}

struct NumberCase {
    double value;
    const char* text;
};

class NumberTextCases : public ::testing::TestWithParam<NumberCase> { };

// The exact text and the way back are both tested: 1e15 has to be written out as 1000000000000000,
// without an exponent, and 0.0625 without losing a digit.
TEST_P(NumberTextCases, WritesPlainDigitsThatReadBackAsTheSameNumber)
{
    const NumberCase& c = GetParam();
    const QString text = rt::NumberText(c.value);
    EXPECT_EQ(text, QString::fromUtf8(c.text));
    EXPECT_EQ(text.toDouble(), c.value) << c.text;
}

INSTANTIATE_TEST_SUITE_P(Table, NumberTextCases,
    ::testing::Values(NumberCase { 1005, "1005" }, NumberCase { -15, "-15" }, NumberCase { 0, "0" },
        NumberCase { 1000.5, "1000.5" }, NumberCase { 6495, "6495" }, NumberCase { 100000, "100000" },
        NumberCase { -90000, "-90000" }, NumberCase { 500000, "500000" }, NumberCase { 2147483647, "2147483647" },
        NumberCase { -2147483648.0, "-2147483648" }, NumberCase { 1e15, "1000000000000000" },
        NumberCase { 0.0625, "0.0625" }));

// A 32-bit integer is exact as a double, so even INT32_MIN has to come back unchanged.
TEST(Conversions, WholeNumberTextReadsBackThroughCLng)
{
    for (const std::int32_t n : { 6495, 100000, -90000, 1200000, INT32_MAX, INT32_MIN })
        EXPECT_EQ(rt::CLng(rt::NumberText(n)), n) << n;
}

} // namespace
