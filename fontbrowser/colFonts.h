#pragma once
// The fonts of one device: unique by face name (letter case ignored, the first one added wins),
// and after GetFonts sorted by ordinal comparison of the names, equal names in arrival order.
// Records are shared with whoever reads them.
#include "clsFont.h"
#include "gdi/Gdi.h"

#include <QHash>
#include <QString>
#include <memory>
#include <vector>

class colFonts {
public:
    using Record = std::shared_ptr<clsFont>;

    // Never raises: a duplicate name, or any failure of the append, drops the record.
    void Add(const QString& strFaceName, std::int32_t eType, bool bDeviceFont) noexcept;
    // A 1-based position (error 9 out of range), or a key before sorting (error 5 when absent).
    Record Item(std::int32_t index) const;
    Record Item(const QString& key) const;
    std::int32_t Count() const { return static_cast<std::int32_t>(m_col.size()); }

    // For-each enumeration in collection order.
    std::vector<Record>::const_iterator begin() const { return m_col.begin(); }
    std::vector<Record>::const_iterator end() const { return m_col.end(); }

    // Replaces the contents with the faces of the device, sorted.
    void GetFonts(gdi::HDC hDC);

private:
    void SortFonts();

    std::vector<Record> m_col;
    QHash<QString, std::size_t> m_keys; // case-folded face name to position, until sorted
    bool m_keyed = true;
};

// The ordinal order of face names: 16-bit code unit by code unit, a prefix before what it begins.
bool OrdinalLess(const QString& a, const QString& b);
