#pragma once
// The version file: checks a fetched file against the address it was asked from, keeps the
// published version, update address and history it names, and compares a caller's version with
// the published one. One per UpdateCheck object; private to the server.
#include <QString>
#include <cstdint>
#include <optional>

class clsVersionTest {
public:
    // True when the whole text is a version file that names strFilename on its first line. Values
    // read before a failing line stay stored; nothing is rolled back.
    bool ExtractData(const QString& strFilename, const QString& strFileData);
    // True unless all three equal the published numbers.
    bool IsUpgradeAvailable(std::int32_t lMajor, std::int32_t lMinor, std::int32_t lBuild) const;
    std::int32_t Major() const { return m_major; }
    std::int32_t Minor() const { return m_minor; }
    std::int32_t Build() const { return m_build; }
    QString UpdateURL() const { return m_updateURL; }
    QString VersionHistory() const { return m_versionHistory; }

    // The number rule of the numbered lines: the lenient prefix reading ("&H" hexadecimal, "&O"
    // octal, blanks ignored, sign, decimals, exponent with E or D), then the nearest whole number
    // with halves to even. Empty when the whole number does not fit 32 bits.
    static std::optional<std::int32_t> NumberOf(const QString& value);

private:
    // Takes the first line (up to the first carriage return and line feed) off the front of rest.
    static QString GetNextLine(QString& rest);
    // The rest of line after key when line starts with key exactly; else empty.
    static QString GetKeyValue(const QString& key, const QString& line);

    std::int32_t m_major = 0;
    std::int32_t m_minor = 0;
    std::int32_t m_build = 0;
    QString m_updateURL;
    QString m_versionHistory;
};
