#pragma once
// Finding faces by name as the user types. A face matches a query when every word of the query
// appears somewhere in its name, with letter case, accents and spaces not counted: "noto mono"
// finds "Noto Sans Mono", "cafe" finds "Café" and "notosans" finds "Noto Sans". Names come from
// font files and may hold anything; folding never fails and a name that folds to nothing matches
// only an empty query.
#include <QString>
#include <QStringList>
#include <QStringView>

namespace FaceFilter {

// The form names and words are compared in: compatibility decomposition with the combining marks
// dropped, case-folded, a few letters without a decomposition spelled in plain Latin (ø as o, ß as
// ss), and no white space, control, format (direction marks, joiners) or lone surrogate characters.
QString Fold(QStringView text);

// The query's words, split at white space and folded; empty words are left out, so a query of
// only spaces or marks has none.
QStringList Words(QStringView query);

// Whether a folded name holds every folded word; true when there are no words.
bool Matches(QStringView foldedName, const QStringList& words);

} // namespace FaceFilter
