#pragma once
// Identifiers of classes, interfaces and type libraries: fixed 128-bit values, written as the usual
// braced text "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}".
#include <QString>
#include <cstdint>
#include <optional>

namespace com {

struct GUID {
    std::uint32_t Data1 = 0;
    std::uint16_t Data2 = 0;
    std::uint16_t Data3 = 0;
    std::uint8_t Data4[8] = {};

    friend constexpr bool operator==(const GUID& a, const GUID& b)
    {
        if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3)
            return false;
        for (int i = 0; i < 8; ++i)
            if (a.Data4[i] != b.Data4[i])
                return false;
        return true;
    }
    friend constexpr bool operator<(const GUID& a, const GUID& b)
    {
        if (a.Data1 != b.Data1)
            return a.Data1 < b.Data1;
        if (a.Data2 != b.Data2)
            return a.Data2 < b.Data2;
        if (a.Data3 != b.Data3)
            return a.Data3 < b.Data3;
        for (int i = 0; i < 8; ++i)
            if (a.Data4[i] != b.Data4[i])
                return a.Data4[i] < b.Data4[i];
        return false;
    }
};

using IID = GUID;
using CLSID = GUID;

// Upper-case braced text, as registrations and messages show it.
QString ToString(const GUID& guid);
// Accepts the braced text in either case, and nothing else (no missing braces, no spaces).
std::optional<GUID> ParseGuid(const QString& text);

} // namespace com
