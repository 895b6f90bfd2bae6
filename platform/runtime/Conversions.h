#pragma once
// The text conversions of stored settings: text to a 32-bit integer or a boolean, and back.
#include <QString>
#include <cstdint>

namespace rt {

// Decimal text (optionally signed, fractional or with an exponent, surrounding blanks allowed)
// rounded to the nearest integer, a half to the even neighbour. Text that is not a number raises
// error 13 (type mismatch); a value outside 32 bits raises error 6 (overflow).
std::int32_t CLng(const QString& text);

// "True"/"False" in any letter case, or a number: zero is false, anything else true.
// Any other text raises error 13.
bool CBool(const QString& text);

// "True" or "False".
QString CStr(bool value);

// Decimal text of a measure, as short as it reads back exactly and never with an exponent
// ("1000", "100000", "1000.5").
QString NumberText(double value);

// The nearest whole number of a measure (twips, pixels), a half to the even neighbour;
// raises error 6 beyond 32 bits.
std::int32_t RoundToLong(double value);

} // namespace rt
