#pragma once
// What the parts of the graphics layer share. Not for users of the layer.
#include "Gdi.h"

#include <QString>
#include <optional>
#include <vector>

struct _FcPattern;

namespace gdi::detail {

// The screen's device, as the seam knows it.
inline const QString ScreenDeviceName = QStringLiteral("DISPLAY");

// The screen's families, each once, in fontconfig's order (remembered until fonts change).
const std::vector<FamilyReport>& ScreenFamilies();

// The printer list as CUPS gives it; empty when no server answers.
std::vector<QString> CupsPrinters();

// Whether CUPS knows the printer.
bool CupsPrinterExists(const QString& name);

// The resident fonts of a printer's PPD, in file order; empty for a queue without a PPD.
std::vector<QString> CupsResidentFonts(const QString& name);

// The resident font names of PPD text, one per *Font entry, in order.
std::vector<QString> ParsePpdFonts(const QByteArray& ppd);
// The same entries with all they say, in order.
std::vector<ResidentFontFacts> ParsePpdFontEntries(const QByteArray& ppd);

const DeviceSeam* Seam();

// The family a font is enumerated under (style-linked: at most regular, bold and italic styles).
QString StyleLinkedFamily(_FcPattern* font);

// Forgets the screen's faces' characters (ScreenCoverage.h), after fonts changed.
void DropScreenCoverage();

// Waits for the screen's families being read ahead, before the fonts they are read from change.
void SettleReadAhead();

} // namespace gdi::detail
