#include "Conversions.h"

#include "ErrObject.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace rt {

namespace {

bool ParseNumber(const QString& text, double& value)
{
    static const QRegularExpression number(QStringLiteral(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?\s*$)"));
    if (!number.match(text).hasMatch())
        return false;
    bool ok = false;
    value = text.trimmed().toDouble(&ok);
    // An exponent too large gives infinity: that is an overflow, not a mismatch.
    return ok || std::isinf(value);
}

} // namespace

std::int32_t RoundToLong(double value)
{
    if (std::isnan(value))
        Raise(errOverflow);
    const double rounded = std::nearbyint(value); // the default mode rounds halves to even
    if (rounded < std::numeric_limits<std::int32_t>::min() || rounded > std::numeric_limits<std::int32_t>::max())
        Raise(errOverflow);
    return static_cast<std::int32_t>(rounded);
}

std::int32_t CLng(const QString& text)
{
    double value = 0;
    if (!ParseNumber(text, value))
        Raise(errTypeMismatch);
    return RoundToLong(value);
}

bool CBool(const QString& text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    double value = 0;
    if (!ParseNumber(text, value))
        Raise(errTypeMismatch);
    return value != 0;
}

QString CStr(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

QString NumberText(double value)
{
    // Fixed notation: 'g' would write a round 100000 as "1e+05".
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

} // namespace rt
