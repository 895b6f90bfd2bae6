#include "colFonts.h"

#include "modFonts.h"
#include "runtime/ErrObject.h"

#include <algorithm>

bool OrdinalLess(const QString& a, const QString& b)
{
    const QChar* pa = a.constData();
    const QChar* pb = b.constData();
    return std::lexicographical_compare(
        pa, pa + a.size(), pb, pb + b.size(), [](QChar x, QChar y) { return x.unicode() < y.unicode(); });
}

void colFonts::Add(const QString& strFaceName, std::int32_t eType, bool bDeviceFont) noexcept
{
    try {
        const QString key = strFaceName.toCaseFolded();
        if (m_keyed && m_keys.contains(key))
            return;
        auto font = std::make_shared<clsFont>();
        font->FaceName = strFaceName;
        font->FontType = eType;
        font->DeviceFont = bDeviceFont;
        m_col.push_back(std::move(font));
        if (m_keyed)
            m_keys.insert(key, m_col.size() - 1);
    } catch (...) {
        // Only this record is lost.
    }
}

colFonts::Record colFonts::Item(std::int32_t index) const
{
    if (index < 1 || index > Count())
        rt::Raise(rt::errSubscriptOutOfRange);
    return m_col[static_cast<std::size_t>(index - 1)];
}

colFonts::Record colFonts::Item(const QString& key) const
{
    const auto it = m_keys.constFind(key.toCaseFolded());
    if (!m_keyed || it == m_keys.constEnd())
        rt::Raise(rt::errInvalidProcedureCall);
    return m_col[*it];
}

void colFonts::GetFonts(gdi::HDC hDC)
{
    m_col.clear();
    m_keys.clear();
    m_keyed = true;
    gdi::EnumFontFamiliesA(hDC, nullptr, &EnumFontFamProc, reinterpret_cast<gdi::LPARAM>(this));
    SortFonts();
}

void colFonts::SortFonts()
{
    if (m_col.empty())
        return;
    // A stable sort gives exactly the order of inserting each record after every name not
    // greater than its own, in n log n rather than n squared.
    std::stable_sort(m_col.begin(), m_col.end(),
        [](const Record& a, const Record& b) { return OrdinalLess(a->FaceName, b->FaceName); });
    // From here on records are found by position only.
    m_keys.clear();
    m_keyed = false;
}
