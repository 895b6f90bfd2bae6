/*
 * Feeds a font collection scripted device reports and checks what GetFonts makes of them: one
 * record per name ignoring case, in ordinal order, with raster and device marks taken from the
 * reported bits. The reports travel through a seam that Reported installs in its constructor and
 * removes in its destructor, so it must be alive when GetFonts runs. Lookup by position and by key
 * is checked before and after sorting, and a large generated set is compared with a separately
 * built reference.
 */
#include "colFonts.h"
#include "TestSupport.h"
#include "runtime/ErrObject.h"

#include <gtest/gtest.h>

namespace {

// Keeps the iteration order, so comparing the result checks the sorting as well as the contents.
std::vector<QString> Names(const colFonts& fonts)
{
    std::vector<QString> names;
    for (const colFonts::Record& f : fonts)
        names.push_back(f->FaceName);
    return names;
}

using testing_support::ErrorOf;

// Fills a collection through GetFonts from a device that reports exactly these families.
class Reported {
public:
    explicit Reported(std::vector<gdi::FamilyReport> families)
        : m_families(std::move(families))
    {
        // The lambda captures this and the seam is installed by address, so the object must stay
        // where it was built while the seam is in use.
        m_seam.families = [this](const QString& device) -> std::optional<std::vector<gdi::FamilyReport>> {
            if (device == QLatin1String("Scripted"))
                return m_families;
            // Different from an empty list, which stands for a scripted device that has no fonts.
            return std::nullopt;
        };
        gdi::SetDeviceSeam(&m_seam);
    }
    // Clears the seam instead of restoring an earlier one, so the lifetimes of two of these must
    // not overlap.
    ~Reported() { gdi::SetDeviceSeam(nullptr); }
    gdi::HDC hDC() { return m_printer.hDC(); }

private:
    std::vector<gdi::FamilyReport> m_families;
    gdi::DeviceSeam m_seam;
    // The name must match the one the lambda compares with, or the scripted families are not
    // given.
    gdi::Printer m_printer { QStringLiteral("Scripted") };
};

// The names in the order the device reports them, and those expected to remain, in sorted order.
struct SortCase {
    std::vector<const char*> added;
    std::vector<const char*> sorted;
};

class Catalogue : public ::testing::TestWithParam<SortCase> { };

TEST_P(Catalogue, KeepsTheFirstOfEachNameIgnoringCaseAndSortsOrdinally)
{
    std::vector<gdi::FamilyReport> reports;
    // Every family gets the same type bits, so only the names can affect the outcome.
    for (const char* n : GetParam().added)
        reports.push_back({ QString::fromUtf8(n), gdi::TRUETYPE_FONTTYPE });
    Reported device(reports);
    colFonts fonts;
    fonts.GetFonts(device.hDC());
    std::vector<QString> expected;
    for (const char* n : GetParam().sorted)
        expected.push_back(QString::fromUtf8(n));
    EXPECT_EQ(Names(fonts), expected);
    EXPECT_EQ(fonts.Count(), static_cast<std::int32_t>(expected.size()));
}

// In the second row B is dropped as a repeat of b, and the rest sort by code: @ (0x40), a (0x61),
// b (0x62). Case counts in the order though not in the matching, so Tahoma (T is 0x54) comes
// before arial.
INSTANTIATE_TEST_SUITE_P(Table, Catalogue,
    ::testing::Values(SortCase { { "Arial", "ARIAL" }, { "Arial" } },
        SortCase { { "b", "B", "a", "@x" }, { "@x", "a", "b" } },
        SortCase { { "arial", "Tahoma" }, { "Tahoma", "arial" } },
        SortCase { { "Zed", "9 Digits", " Space", "@Vertical", "Alpha" },
            { " Space", "9 Digits", "@Vertical", "Alpha", "Zed" } },
        SortCase { { "Noto Sans", "Noto", "Noto Sans Mono" }, { "Noto", "Noto Sans", "Noto Sans Mono" } },
        // By 16-bit code units: a character beyond the basic plane (surrogates D800 and up) sorts
        // before one at FF01, though its code point is greater.
        SortCase { { "\xEF\xBC\xA1 Fullwidth", "\xF0\x9D\x90\x80 Math" },
            { "\xF0\x9D\x90\x80 Math", "\xEF\xBC\xA1 Fullwidth" } },
        SortCase { {}, {} }));

TEST(colFonts, ADeviceWithoutFontsGivesAnEmptyCollection)
{
    Reported device({});
    colFonts fonts;
    // This record must be gone afterwards: GetFonts replaces the contents even when the device
    // reports nothing.
    fonts.Add(QStringLiteral("left over"), ftOther, false);
    fonts.GetFonts(device.hDC());
    EXPECT_EQ(fonts.Count(), 0);
    EXPECT_EQ(fonts.begin(), fonts.end());
}

// A string argument looks up by key, ignoring case, and an integer by position, counted from 1.
TEST(colFonts, ItemByPositionAndByKeyOnlyBeforeSorting)
{
    colFonts fonts;
    fonts.Add(QStringLiteral("Tahoma"), ftOther, false);
    fonts.Add(QStringLiteral("arial"), ftOther, false);
    EXPECT_EQ(fonts.Item(QStringLiteral("ARIAL"))->FaceName, QStringLiteral("arial"));
    EXPECT_EQ(fonts.Item(1)->FaceName, QStringLiteral("Tahoma"));
    // An unknown key raises the same error that a known name raises once the collection is sorted.
    EXPECT_EQ(ErrorOf([&] { fonts.Item(QStringLiteral("Courier")); }), rt::errInvalidProcedureCall);

    Reported device(
        { { QStringLiteral("Tahoma"), gdi::TRUETYPE_FONTTYPE }, { QStringLiteral("arial"), gdi::TRUETYPE_FONTTYPE } });
    fonts.GetFonts(device.hDC());
    // T (0x54) sorts before a (0x61), so the positions happen to match the order of adding.
    EXPECT_EQ(fonts.Item(1)->FaceName, QStringLiteral("Tahoma"));
    EXPECT_EQ(fonts.Item(2)->FaceName, QStringLiteral("arial"));
    EXPECT_EQ(ErrorOf([&] { fonts.Item(QStringLiteral("Tahoma")); }), rt::errInvalidProcedureCall)
        << "no keys after sorting";
    // With two records the valid positions are 1 and 2; 0 and 3 are the nearest on either side.
    EXPECT_EQ(ErrorOf([&] { fonts.Item(0); }), rt::errSubscriptOutOfRange);
    EXPECT_EQ(ErrorOf([&] { fonts.Item(3); }), rt::errSubscriptOutOfRange);
}

struct KindCase {
    gdi::DWORD bits;
    std::int32_t type;
    bool device;
};

class Classification : public ::testing::TestWithParam<KindCase> { };

// The type and the device mark are decided separately. The raster bit gives ftRaster even beside
// the TrueType bit, anything without it is ftOther, and the device bit alone sets DeviceFont.
TEST_P(Classification, RasterAndDeviceComeFromTheirBitsAlone)
{
    Reported device({ { QStringLiteral("Face"), GetParam().bits } });
    colFonts fonts;
    fonts.GetFonts(device.hDC());
    // Fatal, since Item(1) raises an error on an empty collection.
    ASSERT_EQ(fonts.Count(), 1);
    EXPECT_EQ(fonts.Item(1)->FontType, GetParam().type);
    EXPECT_EQ(fonts.Item(1)->DeviceFont, GetParam().device);
}

INSTANTIATE_TEST_SUITE_P(Table, Classification,
    ::testing::Values(KindCase { gdi::RASTER_FONTTYPE, ftRaster, false },
        KindCase { gdi::RASTER_FONTTYPE | gdi::DEVICE_FONTTYPE, ftRaster, true },
        KindCase { gdi::TRUETYPE_FONTTYPE, ftOther, false },
        KindCase { gdi::TRUETYPE_FONTTYPE | gdi::DEVICE_FONTTYPE, ftOther, true },
        KindCase { gdi::TRUETYPE_FONTTYPE | gdi::RASTER_FONTTYPE, ftRaster, false },
        KindCase { 0, ftOther, false }, // a vector face
        KindCase { gdi::DEVICE_FONTTYPE, ftOther, true })); // a printer's resident face

TEST(colFonts, GetFontsTwiceKeepsOnlyTheSecondDevicesFaces)
{
    // One collection serves both devices, so anything kept from the first would show in the final
    // list.
    colFonts fonts;
    {
        // The inner block ends this device before the second is made; otherwise its destructor
        // would remove the second's seam.
        Reported first(
            { { QStringLiteral("Old"), gdi::TRUETYPE_FONTTYPE }, { QStringLiteral("Both"), gdi::TRUETYPE_FONTTYPE } });
        fonts.GetFonts(first.hDC());
    }
    Reported second(
        { { QStringLiteral("New"), gdi::RASTER_FONTTYPE }, { QStringLiteral("both"), gdi::TRUETYPE_FONTTYPE } });
    fonts.GetFonts(second.hDC());
    // The second device's spelling, both, must appear: a key left from Both would have made it a
    // duplicate. N (0x4E) sorts before b (0x62).
    EXPECT_EQ(Names(fonts), (std::vector<QString> { QStringLiteral("New"), QStringLiteral("both") }));
}

TEST(colFonts, TheFirstFamilyReportedUnderANameWinsAndNamesAreNotCut)
{
    // Longer than 31 bytes and partly outside ASCII, so both a cut and a lossy conversion would
    // show.
    const QString longName = QStringLiteral("A Family Name Well Beyond Thirty-One Bytes, With Ünïcode");
    Reported device({ { QStringLiteral("Courier"), gdi::DEVICE_FONTTYPE },
        { QStringLiteral("COURIER"), gdi::TRUETYPE_FONTTYPE }, { longName, gdi::TRUETYPE_FONTTYPE } });
    colFonts fonts;
    fonts.GetFonts(device.hDC());
    ASSERT_EQ(fonts.Count(), 2);
    // Courier is second because A (0x41) sorts before C (0x43).
    EXPECT_EQ(fonts.Item(2)->FaceName, QStringLiteral("Courier"));
    // Shows that the whole first report is kept, not just its spelling: the dropped COURIER had no
    // device bit.
    EXPECT_TRUE(fonts.Item(2)->DeviceFont);
    EXPECT_EQ(fonts.Item(1)->FaceName, longName);
}

TEST(colFonts, ManyFamiliesSortLikeTheInsertionSort)
{
    // The insertion sort places each record after every name not greater than its own.
    std::vector<gdi::FamilyReport> reports;
    // Built here step by step, independently of GetFonts, to serve as the expected result.
    std::vector<QString> reference;
    for (int i = 0; i < 500; ++i) {
        // The multiplier scatters the numbers, so names arrive unsorted: i = 0 gives F0 Y and i =
        // 1 gives F29 x. Numbers recur after 263 steps, and some names with them: i = 2 and i =
        // 265 both give F58 x.
        const QString name
            = QStringLiteral("F%1 %2").arg((i * 7919) % 263).arg(i % 3 ? QStringLiteral("x") : QStringLiteral("Y"));
        reports.push_back({ name, gdi::TRUETYPE_FONTTYPE });
        // The same rule as the collection's: a name already present, ignoring case, is passed over
        // and the first stays.
        if (std::none_of(reference.begin(), reference.end(),
                [&](const QString& r) { return r.compare(name, Qt::CaseInsensitive) == 0; })) {
            auto at = reference.end();
            // Walks back from the end past each greater name. The test against begin comes first,
            // so nothing before the first element is read.
            while (at != reference.begin() && OrdinalLess(name, *(at - 1)))
                --at;
            reference.insert(at, name);
        }
    }
    Reported device(reports);
    colFonts fonts;
    fonts.GetFonts(device.hDC());
    EXPECT_EQ(Names(fonts), reference);
}

} // namespace
