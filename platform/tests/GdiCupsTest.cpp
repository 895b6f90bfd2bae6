// Printers from the tests' private CUPS server: a queue on a PostScript PPD, a raw queue and two
// queues on PPDs without resident fonts.
#include "gdi/Gdi.h"

#include <gtest/gtest.h>

namespace {

// Collects the families a device reports, in the order they come. The callback has to be a plain
// function and cannot capture, so the vector's address travels through the LPARAM. Returning 1
// keeps the enumeration going.
std::vector<gdi::FamilyReport> Enumerate(gdi::HDC dc)
{
    std::vector<gdi::FamilyReport> out;
    gdi::EnumFontFamiliesA(
        dc, nullptr,
        [](const gdi::LOGFONTA* lf, const gdi::TEXTMETRICA*, gdi::DWORD type, gdi::LPARAM l) {
            reinterpret_cast<std::vector<gdi::FamilyReport>*>(l)->push_back(
                { QString::fromUtf8(lf->lfFaceName), type });
            return 1;
        },
        reinterpret_cast<gdi::LPARAM>(&out));
    return out;
}

// Kept in sorted order, because it is compared with what SortedNames returns.
const std::vector<QString> ScalableScreen = { QStringLiteral("Glyphary Extraordinarily Long Family Name"),
    QStringLiteral("Glyphary Sans"), QStringLiteral("Glyphary Sans Light"), QStringLiteral("Glyphary Serif") };

// Screen families are compared by name alone, sorted, so the tests do not depend on the order in
// which they are reported.
std::vector<QString> SortedNames(const std::vector<gdi::FamilyReport>& f)
{
    std::vector<QString> names;
    for (const auto& r : f)
        names.push_back(r.faceName);
    std::sort(names.begin(), names.end());
    return names;
}

TEST(CupsPrinters, ListedInCupsOrder)
{
    std::vector<gdi::Printer> printers = gdi::Printers();
    // Stops the test here if the count is off, since the lines below index the vector.
    ASSERT_EQ(printers.size(), 4u);
    EXPECT_EQ(printers[0].DeviceName(), QStringLiteral("Glyphary_PDF"));
    EXPECT_EQ(printers[1].DeviceName(), QStringLiteral("Raw_Queue"));
    EXPECT_EQ(printers[2].DeviceName(), QStringLiteral("Text_File"));
    EXPECT_EQ(printers[3].DeviceName(), QStringLiteral("Two_Sided_Colour"));
}

TEST(CupsPrinters, APostScriptQueueOffersItsResidentFontsThenTheScalableScreenFamilies)
{
    std::vector<gdi::Printer> printers = gdi::Printers();
    ASSERT_EQ(printers.size(), 4u);
    const auto families = Enumerate(printers[0].hDC());
    // The PPD's 35 resident fonts and the 4 screen families make 39, with the resident ones in
    // front. The loop and the split below both rest on that 35.
    ASSERT_EQ(families.size(), 35u + ScalableScreen.size());
    EXPECT_EQ(families[0].faceName, QStringLiteral("AvantGarde-Book"));
    for (std::size_t i = 0; i < 35; ++i) {
        // Equality, not a bit test: a resident font carries the device flag and no other.
        EXPECT_EQ(families[i].fontType, gdi::DEVICE_FONTTYPE) << families[i].faceName.toStdString();
        EXPECT_FALSE(families[i].faceName.isEmpty());
    }
    const std::vector<gdi::FamilyReport> screen(families.begin() + 35, families.end());
    EXPECT_EQ(SortedNames(screen), ScalableScreen) << "the bitmap family cannot be printed";
    for (const auto& f : screen)
        EXPECT_EQ(f.fontType, gdi::TRUETYPE_FONTTYPE);
}

TEST(CupsPrinters, ARawQueueOffersTheScalableScreenFamiliesOnly)
{
    std::vector<gdi::Printer> printers = gdi::Printers();
    ASSERT_EQ(printers.size(), 4u);
    // A queue without a PPD has no resident fonts to put in front, so the screen families are the
    // whole list.
    EXPECT_EQ(SortedNames(Enumerate(printers[1].hDC())), ScalableScreen);
    EXPECT_EQ(SortedNames(Enumerate(printers[2].hDC())), ScalableScreen) << "a PPD without resident fonts";
    EXPECT_EQ(SortedNames(Enumerate(printers[3].hDC())), ScalableScreen) << "a PPD without resident fonts";
}

TEST(CupsPrinters, AResidentFontsFactsAreWhatThePpdSaysOfIt)
{
    const std::optional<gdi::ResidentFontFacts> facts
        = gdi::PrinterFontFacts(QStringLiteral("Glyphary_PDF"), QStringLiteral("AvantGarde-Book"));
    ASSERT_TRUE(facts.has_value());
    EXPECT_EQ(facts->encoding, QStringLiteral("Standard"));
    // The version comes without the parentheses that surround it in a PPD font entry.
    EXPECT_EQ(facts->version, QStringLiteral("001.000"));
    EXPECT_EQ(facts->charset, QStringLiteral("Standard"));
    EXPECT_EQ(facts->status, QStringLiteral("ROM"));
    // Three ways to find nothing: a font the PPD does not list, a queue that has no PPD, and a
    // printer that does not exist. Each gives an empty optional rather than an error.
    EXPECT_FALSE(gdi::PrinterFontFacts(QStringLiteral("Glyphary_PDF"), QStringLiteral("No-Such-Font")).has_value());
    EXPECT_FALSE(gdi::PrinterFontFacts(QStringLiteral("Raw_Queue"), QStringLiteral("AvantGarde-Book")).has_value());
    EXPECT_FALSE(
        gdi::PrinterFontFacts(QStringLiteral("No Such Printer"), QStringLiteral("AvantGarde-Book")).has_value());
}

} // namespace
