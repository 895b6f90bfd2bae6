#include "clsVersionTest.h"

#include <QStringView>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

// Walks a value with its blanks left out: they do not count wherever they stand.
class Reader {
public:
    explicit Reader(QStringView text)
        : m_text(text)
    {
    }
    // The next character that is not a blank, or 0 at the end (a NUL fits no number either).
    char16_t Peek()
    {
        while (m_pos < m_text.size() && IsBlank(m_text[m_pos].unicode()))
            ++m_pos;
        return m_pos < m_text.size() ? m_text[m_pos].unicode() : u'\0';
    }
    void Next() { ++m_pos; }

private:
    static bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n'; }
    QStringView m_text;
    qsizetype m_pos = 0;
};

int DigitOf(char16_t c, int base)
{
    int d = base; // no digit
    if (c >= u'0' && c <= u'9')
        d = c - u'0';
    else if (c >= u'a' && c <= u'f')
        d = c - u'a' + 10;
    else if (c >= u'A' && c <= u'F')
        d = c - u'A' + 10;
    return d < base ? d : -1;
}

// "&H" and "&O" values: up to 32 bits, read as two's complement so that "&HFFFFFFFF" is -1.
std::optional<std::int32_t> RadixNumber(Reader& r)
{
    int base = 0;
    switch (r.Peek()) {
    case u'h':
    case u'H':
        base = 16;
        break;
    case u'o':
    case u'O':
        base = 8;
        break;
    default:
        return 0;
    }
    r.Next();
    std::uint64_t value = 0;
    bool tooBig = false;
    for (int d; (d = DigitOf(r.Peek(), base)) >= 0; r.Next()) {
        // Stop adding once past 32 bits, so that no number of digits overflows the sum.
        if (!tooBig) {
            value = value * static_cast<unsigned>(base) + static_cast<unsigned>(d);
            tooBig = value > 0xFFFFFFFFu;
        }
    }
    if (tooBig)
        return std::nullopt;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

std::optional<std::int32_t> DecimalNumber(Reader& r)
{
    bool negative = false;
    if (r.Peek() == u'+' || r.Peek() == u'-') {
        negative = r.Peek() == u'-';
        r.Next();
    }
    // The value is digits * 10^scale, digits without leading zeros.
    std::string digits;
    std::int64_t scale = 0;
    for (char16_t c; (c = r.Peek()) >= u'0' && c <= u'9'; r.Next()) {
        if (!digits.empty() || c != u'0')
            digits += static_cast<char>(c);
    }
    if (r.Peek() == u'.') {
        r.Next();
        for (char16_t c; (c = r.Peek()) >= u'0' && c <= u'9'; r.Next()) {
            if (!digits.empty() || c != u'0')
                digits += static_cast<char>(c);
            --scale;
        }
    }
    const char16_t e = r.Peek();
    if (e == u'e' || e == u'E' || e == u'd' || e == u'D') {
        r.Next();
        bool expNegative = false;
        if (r.Peek() == u'+' || r.Peek() == u'-') {
            expNegative = r.Peek() == u'-';
            r.Next();
        }
        // Without digits the exponent is not read: the reading stops here anyway.
        if (r.Peek() >= u'0' && r.Peek() <= u'9') {
            // Capped: anything this far out is far beyond 32 bits or rounds to 0 anyway.
            std::int64_t exponent = 0;
            for (char16_t c; (c = r.Peek()) >= u'0' && c <= u'9'; r.Next())
                exponent = std::min<std::int64_t>(exponent * 10 + (c - u'0'), 1'000'000'000);
            scale += expNegative ? -exponent : exponent;
        }
    }
    if (digits.empty())
        return 0; // no number in front, or only zeros
    // The value lies in [10^(magnitude-1), 10^magnitude): sort out the far ends before any double.
    const std::int64_t magnitude = static_cast<std::int64_t>(digits.size()) + scale;
    if (magnitude > 10)
        return std::nullopt;
    if (magnitude < -1)
        return 0;
    // from_chars: correctly rounded and free of the process's locale.
    const std::string text = digits + 'e' + std::to_string(scale);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    const double rounded = std::nearbyint(negative ? -value : value); // halves to even by default
    if (rounded < std::numeric_limits<std::int32_t>::min() || rounded > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(rounded);
}

} // namespace

std::optional<std::int32_t> clsVersionTest::NumberOf(const QString& value)
{
    Reader r(value);
    if (r.Peek() == u'&') {
        r.Next();
        return RadixNumber(r);
    }
    return DecimalNumber(r);
}

QString clsVersionTest::GetNextLine(QString& rest)
{
    const qsizetype end = rest.indexOf(QLatin1String("\r\n"));
    if (end < 0) {
        QString line;
        line.swap(rest);
        return line;
    }
    QString line = rest.left(end);
    rest.remove(0, end + 2);
    return line;
}

QString clsVersionTest::GetKeyValue(const QString& key, const QString& line)
{
    return line.startsWith(key, Qt::CaseSensitive) ? line.mid(key.size()) : QString();
}

bool clsVersionTest::ExtractData(const QString& strFilename, const QString& strFileData)
{
    QString rest = strFileData;
    if (GetKeyValue(QStringLiteral("file="), GetNextLine(rest)) != strFilename)
        return false;
    // Each numbered line is stored as soon as it is read; a later failure leaves it so.
    const auto readNumber = [&rest](const QString& key, std::int32_t& field) {
        const QString value = GetKeyValue(key, GetNextLine(rest));
        if (value.isEmpty())
            return false;
        const std::optional<std::int32_t> number = NumberOf(value);
        if (!number)
            return false;
        field = *number;
        return true;
    };
    if (!readNumber(QStringLiteral("major="), m_major) || m_major == 0)
        return false;
    if (!readNumber(QStringLiteral("minor="), m_minor))
        return false;
    if (!readNumber(QStringLiteral("build="), m_build))
        return false;
    const QString update = GetKeyValue(QStringLiteral("update="), GetNextLine(rest));
    if (update.isEmpty())
        return false;
    m_updateURL = update;
    m_versionHistory = rest;
    return !m_versionHistory.isEmpty();
}

bool clsVersionTest::IsUpgradeAvailable(std::int32_t lMajor, std::int32_t lMinor, std::int32_t lBuild) const
{
    return lMajor != m_major || lMinor != m_minor || lBuild != m_build;
}
