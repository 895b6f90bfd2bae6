/*
 * Checks font family enumeration on a window's device context and on printers, and the parsing of
 * font entries in PPD text. Enumeration passes each family to Collect, which fills a Collected
 * that the caller hands over through the LPARAM. The Screen fixture supplies a registered window
 * and its device context. The printer tests run without a CUPS server, or with a seam that
 * supplies made-up devices, and the PPD tests need no device at all.
 */
#include "gdi/Gdi.h"
#include "GdiInternal.h"
#include "runtime/ErrObject.h"

#include <QWidget>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

using gdi::FamilyReport;

// The state of one enumeration. A stopAfter of -1 never equals a size, so by default the
// enumeration runs to its end.
struct Collected {
    std::vector<FamilyReport> families;
    int stopAfter = -1;
};

int Collect(const gdi::LOGFONTA* lf, const gdi::TEXTMETRICA*, gdi::DWORD type, gdi::LPARAM lParam)
{
    auto* c = reinterpret_cast<Collected*>(lParam);
    // The family is stored before the stop test, so a stopAfter of 2 leaves two families and not
    // one.
    c->families.push_back({ QString::fromUtf8(lf->lfFaceName), type });
    return static_cast<int>(c->families.size()) == c->stopAfter ? 0 : 1;
}

// A null family asks for all of them; a name asks for that one.
std::vector<FamilyReport> Enumerate(gdi::HDC dc, const char* family = nullptr)
{
    Collected c;
    gdi::EnumFontFamiliesA(dc, family, &Collect, reinterpret_cast<gdi::LPARAM>(&c));
    return c.families;
}

// Orders by name and then by type, so that the comparison ignores the order of enumeration.
std::vector<std::pair<QString, gdi::DWORD>> Sorted(std::vector<FamilyReport> f)
{
    std::vector<std::pair<QString, gdi::DWORD>> out;
    for (auto& r : f)
        out.emplace_back(r.faceName, r.fontType);
    std::sort(out.begin(), out.end());
    return out;
}

// The device context is obtained through the window's handle, so the window is registered first
// and the context is released before the handle is given up.
class Screen : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        hWnd = user::RegisterWindow(window.get(), {});
        dc = gdi::GetDC(hWnd);
        ASSERT_NE(dc, 0);
    }
    void TearDown() override
    {
        gdi::ReleaseDC(hWnd, dc);
        user::UnregisterWindow(hWnd);
    }
    std::unique_ptr<QWidget> window;
    user::HWND hWnd = 0;
    gdi::HDC dc = 0;
};

// Has to stay sorted by name, as it is compared with the result of Sorted.
const std::vector<std::pair<QString, gdi::DWORD>> FixtureScreen = {
    { QStringLiteral("Glyphary Extraordinarily Long Family Name"), gdi::TRUETYPE_FONTTYPE },
    { QStringLiteral("Glyphary Fixed"), gdi::RASTER_FONTTYPE },
    { QStringLiteral("Glyphary Sans"), gdi::TRUETYPE_FONTTYPE },
    { QStringLiteral("Glyphary Sans Light"), gdi::TRUETYPE_FONTTYPE },
    { QStringLiteral("Glyphary Serif"), gdi::TRUETYPE_FONTTYPE },
};

TEST_F(Screen, ReportsEachStyleLinkedFamilyOnceWithItsKind)
{
    // Bold and italic faces fold into their family; the light weight is a family of its own; the
    // bitmap family is raster; no family is a device font; a long name arrives whole.
    EXPECT_EQ(Sorted(Enumerate(dc)), FixtureScreen);
}

TEST_F(Screen, ReportsOneFamilyWhenNamedAndStopsWhenTheCallbackSaysSo)
{
    // The lookup ignores case, while the name reported is in the font's own spelling.
    const auto one = Enumerate(dc, "glyphary SERIF");
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].faceName, QStringLiteral("Glyphary Serif"));
    EXPECT_TRUE(Enumerate(dc, "No Such Family").empty());

    Collected c;
    c.stopAfter = 2;
    // The enumeration hands back the callback's last answer, so the 0 that stopped it is also its
    // result.
    EXPECT_EQ(gdi::EnumFontFamiliesA(dc, nullptr, &Collect, reinterpret_cast<gdi::LPARAM>(&c)), 0);
    EXPECT_EQ(c.families.size(), 2u);
}

TEST_F(Screen, KnowsWhichFacesItCanShow)
{
    EXPECT_TRUE(gdi::ScreenHasFamily(QStringLiteral("Glyphary Sans")));
    EXPECT_TRUE(gdi::ScreenHasFamily(QStringLiteral("glyphary sans light")));
    EXPECT_TRUE(gdi::ScreenHasFamily(QStringLiteral("Glyphary Fixed")));
    EXPECT_FALSE(gdi::ScreenHasFamily(QStringLiteral("Glyphary Sans Bold"))) << "a style is not a family";
    EXPECT_FALSE(gdi::ScreenHasFamily(QStringLiteral("Helvetica")));
    EXPECT_FALSE(gdi::ScreenHasFamily(QString()));
}

TEST(DeviceContext, AHandleThatIsNoDeviceReportsNothing)
{
    // No window was registered under this number.
    EXPECT_EQ(gdi::GetDC(0x7777), 0) << "no window, no device context";
    EXPECT_TRUE(Enumerate(0).empty());
    EXPECT_TRUE(Enumerate(0x12345).empty());
}

TEST(Printers, NoneWithoutACupsServerAndAnUnknownPrinterHasNoDeviceContext)
{
    EXPECT_TRUE(gdi::Printers().empty());
    // Naming an unknown printer is not an error in itself; the error comes when its device context
    // is asked for.
    gdi::Printer ghost(QStringLiteral("Ghost"));
    try {
        ghost.hDC();
        ADD_FAILURE() << "no error";
    } catch (const rt::RuntimeError& e) {
        EXPECT_EQ(e.Number(), 482);
    }
}

TEST(Printers, TheSeamStandsInForCupsAndForADevicesFamilies)
{
    // Declared before the object that installs it, because only its address is handed over and it
    // has to outlive the installation.
    gdi::DeviceSeam seam;
    seam.printers = [] { return std::vector<QString> { QStringLiteral("Empty One"), QStringLiteral("Device Only") }; };
    // An empty list says the device is known and has no families; nullopt says there is no answer
    // for that name.
    seam.families = [](const QString& device) -> std::optional<std::vector<FamilyReport>> {
        if (device == QLatin1String("Empty One"))
            return std::vector<FamilyReport> {};
        if (device == QLatin1String("Device Only"))
            return std::vector<FamilyReport> { { QStringLiteral("Courier"),
                gdi::DEVICE_FONTTYPE | gdi::RASTER_FONTTYPE } };
        return std::nullopt;
    };
    const gdi::ScopedDeviceSeam installed(&seam);
    std::vector<gdi::Printer> printers = gdi::Printers();
    ASSERT_EQ(printers.size(), 2u);
    EXPECT_EQ(printers[0].DeviceName(), QStringLiteral("Empty One"));
    EXPECT_TRUE(Enumerate(printers[0].hDC()).empty());
    const auto device = Enumerate(printers[1].hDC());
    ASSERT_EQ(device.size(), 1u);
    // Both flags have to come through together, as the seam gave them.
    EXPECT_EQ(device[0].fontType, gdi::DEVICE_FONTTYPE | gdi::RASTER_FONTTYPE);
}

TEST(Ppd, ResidentFontsAreTheFontEntriesInOrder)
{
    // Only lines whose keyword is exactly *Font count, so the default font, the commented entry
    // and *FontFoo are passed over. The name ends at the colon or at the slash before a
    // translation, which makes Courier/Courier Regular just Courier. One line ends in CR LF to
    // show that the ending does not matter.
    const QByteArray ppd = "*PPD-Adobe: \"4.3\"\n"
                           "*DefaultFont: Courier\n"
                           "*Font AvantGarde-Book: Standard \"(001.006S)\" Standard ROM\n"
                           "*%Font Commented-Out: Standard \"(1)\" Standard ROM\n"
                           "*Font Courier/Courier Regular: Standard \"(002.004S)\" Standard ROM\r\n"
                           "*FontFoo: not a font entry\n"
                           "*Font Symbol: Special \"(001.007S)\" Special ROM\n";
    EXPECT_EQ(gdi::detail::ParsePpdFonts(ppd),
        (std::vector<QString> {
            QStringLiteral("AvantGarde-Book"), QStringLiteral("Courier"), QStringLiteral("Symbol") }));
    EXPECT_TRUE(gdi::detail::ParsePpdFonts("").empty());
}

TEST(Ppd, EachFontEntrySaysItsEncodingVersionCharacterSetAndStatus)
{
    // The last three entries lack parts. Odd has extra blanks, and its version is trimmed to 3.
    // Bare has nothing after the colon. Unclosed never ends its quoted version, so that field and
    // the ones after it stay empty while the encoding before it is kept. All three still count as
    // entries.
    const QByteArray ppd = "*Font AvantGarde-Book: Standard \"(001.006S)\" Standard ROM\n"
                           "*Font Courier/Courier Regular: Standard \"(002.004S)\" Standard Disk\r\n"
                           "*Font Odd:   Special   \" 3 \"\n"
                           "*Font Bare:\n"
                           "*Font Unclosed: Standard \"(1.0 Standard ROM\n";
    const std::vector<gdi::ResidentFontFacts> entries = gdi::detail::ParsePpdFontEntries(ppd);
    ASSERT_EQ(entries.size(), 5u);
    // In the order of the entries above; the size check before it keeps the loop's index within
    // this table.
    const struct {
        const char *name, *encoding, *version, *charset, *status;
    } expected[] = {
        { "AvantGarde-Book", "Standard", "001.006S", "Standard", "ROM" },
        { "Courier", "Standard", "002.004S", "Standard", "Disk" },
        { "Odd", "Special", "3", "", "" },
        { "Bare", "", "", "", "" },
        { "Unclosed", "Standard", "", "", "" },
    };
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const gdi::ResidentFontFacts& e = entries[i];
        EXPECT_EQ(e.name, QLatin1String(expected[i].name));
        EXPECT_EQ(e.encoding, QLatin1String(expected[i].encoding)) << expected[i].name;
        EXPECT_EQ(e.version, QLatin1String(expected[i].version)) << expected[i].name;
        EXPECT_EQ(e.charset, QLatin1String(expected[i].charset)) << expected[i].name;
        EXPECT_EQ(e.status, QLatin1String(expected[i].status)) << expected[i].name;
    }
}

} // namespace
