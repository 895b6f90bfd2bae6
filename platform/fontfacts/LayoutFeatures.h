#pragma once
// The feature tags of an OpenType layout table (GSUB or GPOS), read with every offset checked.
#include <QByteArray>
#include <QStringList>

namespace fontfacts {

// The tags of the table's feature list in the order they stand, printable ones only; empty for a
// table too short or whose list lies outside it.
QStringList FeatureTags(const QByteArray& table);

} // namespace fontfacts
