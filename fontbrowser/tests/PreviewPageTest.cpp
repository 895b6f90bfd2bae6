/*
 * Compares the HTML that the main window shows for a tree node, character for character, with a
 * page built here. The helpers assemble the expected page from face, size, styles and custom text,
 * and a table pairs node keys with such pages. The parameterised test puts an invented printer
 * list and the stored custom text in place before it starts the window, then sets the style
 * checks, selects the node and renders it. Picture data and sizes are cut from the result first,
 * so only their form is checked here. The plain tests cover the size conversion, recovery after a
 * failed render and which faces count as displayable.
 */
#include "MainWindowFixture.h"

#include <QRegularExpression>
#include <map>

namespace {

// Expected when no CustomText is stored at all. A stored empty text is a different case: it gives
// no custom line rather than this one.
const QString Default = QStringLiteral("Your own custom text here, See option menu.");
// Words, Open and Close share one index with every styles array and with the menu items in the
// test: 0 bold, 1 italic, 2 underline, 3 strikethrough. Reordering one means reordering all.
const char* const Words[] = { "Bold", "Italic", "Underline", "Strikethrough" };
const char* const Open[] = { "<b>", "<i>", "<u>", "<strike>" };
const char* const Close[] = { "</b>", "</i>", "</u>", "</strike>" };

// A block's heading: the face, its size in points and the styles on.
QString Heading(const QString& face, int size, std::array<bool, 4> styles)
{
    // Indexed by HTML size, so size 3 gives 12 points. Slot 0 only fills the gap, and nothing
    // checks the range: callers must pass 1 to 7.
    static const int points[] = { 0, 8, 10, 12, 14, 18, 24, 36 };
    QString s = QStringLiteral("<p><font face=\"Arial\" size=\"2\"><u>") + face + QStringLiteral(" - Point Size = ")
        + QString::number(points[size]);
    // Style names follow the size in index order: size 3 with bold and italic ends in "Point Size
    // = 12, Bold, Italic".
    for (int i = 0; i < 4; ++i)
        if (styles[i])
            s += QStringLiteral(", ") + QString::fromUtf8(Words[i]);
    s += QStringLiteral("</u></font><br>");
    return s;
}

// One sample block, written out from the page's definition.
QString Sample(const QString& face, int size, std::array<bool, 4> styles, const QString& custom)
{
    QString s = Heading(face, size, styles);
    for (int i = 0; i < 4; ++i)
        if (styles[i])
            s += QString::fromUtf8(Open[i]);
    s += QStringLiteral("<font face=\"") + face + QStringLiteral("\" size=\"") + QString::number(size)
        + QStringLiteral("\">");
    // Custom text goes in unescaped, so tags in it count as markup. When it is empty its line
    // break goes too, and the block starts at the capitals.
    if (!custom.isEmpty())
        s += custom + QStringLiteral("<br>");
    s += QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ<br>abcdefghijklmnopqrstuvwxyz<br>0123456789</font>");
    // Closes in reverse so the tags nest: with all four styles on, b, i, u, strike open in that
    // order and strike, u, i, b close.
    for (int i = 3; i >= 0; --i)
        if (styles[i])
            s += QString::fromUtf8(Close[i]);
    return s + QStringLiteral("</p>");
}

// Takes neither size nor styles, because the notice is expected to read the same whatever the View
// menu has checked.
QString Notice(const QString& face)
{
    return QStringLiteral("<p><font face=\"Arial\" size=\"2\"><u>") + face
        + QStringLiteral("</u><br>This is a device specific font which can't be displayed.</font></p>");
}

// A block the program draws for a face the page cannot: the heading, then each line a picture
// (written here without its data and size, which the drawing tests look at).
QString Drawn(const QString& face, int size, std::array<bool, 4> styles, const QString& custom)
{
    QString s = Heading(face, size, styles);
    QStringList lines { QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), QStringLiteral("abcdefghijklmnopqrstuvwxyz"),
        QStringLiteral("0123456789") };
    // Goes in front, so the custom text is the first picture: four pictures with it, three
    // without.
    if (!custom.isEmpty())
        lines.prepend(custom);
    // The reference lets each text be replaced in place by its picture tag, which keeps the text
    // as alt.
    for (QString& line : lines)
        line = QStringLiteral("<img alt=\"") + line + QStringLiteral("\">");
    return s + lines.join(QStringLiteral("<br>")) + QStringLiteral("</p>");
}

// The page with each picture's data and size left out.
QString WithoutPictureData(QString page)
{
    // Strict about attribute order, PNG data and pixel sizes: a picture tag written in another
    // form is not shortened, so the page comparison fails on it.
    static const QRegularExpression data(
        QStringLiteral("<img class=\"glyphx-drawn\" src=\"data:image/png;base64,[A-Za-z0-9+/=]+\" "
                       "style=\"width:[0-9.]+px;height:[0-9.]+px\" "));
    return page.replace(data, QStringLiteral("<img "));
}

// The page of a single face: sizes 1 to 7 in turn, headed 8 to 36 points. A device's page shows
// each face at size 3 only.
QString SevenSizes(const QString& face, std::array<bool, 4> styles, const QString& custom)
{
    QString page;
    for (int n = 1; n <= 7; ++n)
        page += Sample(face, n, styles, custom);
    return page;
}

// Absent leaves the setting unwritten, Empty writes an empty string, and Markup writes the text
// below, whose tags and entity would show up changed if the page escaped them.
enum class Custom { Absent, Empty, Markup };
const QString Markup = QStringLiteral("Quick <b>brown</b> fox<br><i>jumps</i> &amp; over");

// The name becomes the test's suffix, so it must be unique and made of letters, digits or
// underscores. The node is the tree key: a device name alone, or device and face joined without a
// separator, as in "LaserCourier".
struct PageCase {
    const char* name;
    const char* node;
    Custom custom;
    std::array<bool, 4> styles;
    QString expected;
};

const std::array<bool, 4> None = { false, false, false, false };
const std::array<bool, 4> All = { true, true, true, true };
const std::array<bool, 4> BoldOnly = { true, false, false, false };

class PreviewPage : public MainWindowTest, public ::testing::WithParamInterface<PageCase> {
protected:
    // The base tears down while the seam is still installed. The global pointer is then cleared,
    // since it refers to a member that dies with this fixture.
    void TearDown() override
    {
        MainWindowTest::TearDown();
        gdi::SetDeviceSeam(nullptr);
    }
    gdi::DeviceSeam seam;
};

TEST_P(PreviewPage, IsExactlyThePageOfTheNode)
{
    const PageCase& c = GetParam();
    seam.printers = [] {
        return std::optional(std::vector<QString> { QStringLiteral("Laser"), QStringLiteral("Empty") });
    };
    // Keeps two kinds of nothing apart: "Empty" answers with an empty list, a device without
    // fonts, while an unknown name gets no answer at all.
    seam.families = [](const QString& d) -> std::optional<std::vector<gdi::FamilyReport>> {
        if (d == QLatin1String("Laser"))
            return std::vector<gdi::FamilyReport> { { QStringLiteral("Glyphary Sans"), gdi::TRUETYPE_FONTTYPE },
                { QStringLiteral("Courier"), gdi::DEVICE_FONTTYPE } };
        if (d == QLatin1String("Empty"))
            return std::vector<gdi::FamilyReport> {};
        return std::nullopt;
    };
    // Must come before Start, so that the window finds these printers when it fills its tree.
    gdi::SetDeviceSeam(&seam);
    if (c.custom == Custom::Empty)
        Store("Settings", "CustomText", QString());
    if (c.custom == Custom::Markup)
        Store("Settings", "CustomText", Markup);

    frmMain* f = Start();
    ASSERT_NE(f, nullptr);
    ui::MenuItem* checks[] = { f->mnuViewBold, f->mnuViewItalic, f->mnuViewUnderline, f->mnuViewStrikethrough };
    // Set on the running window rather than stored beforehand, so the render has to read the
    // menu's present state.
    for (int i = 0; i < 4; ++i)
        checks[i]->SetChecked(c.styles[i]);
    ui::Node& node = f->tvFontTree->Nodes(QString::fromUtf8(c.node));
    f->tvFontTree->SetSelectedItem(node);
    f->CreateDisplay(f->tvFontTree->SelectedItem().Index());
    EXPECT_TRUE(boxes->shown.empty());
    EXPECT_EQ(WithoutPictureData(f->webDisplay->Document().Body().InnerHTML()), c.expected);
}

// Device pages are expected sorted by face, not in the order reported: the seam lists Glyphary
// Sans before Courier for Laser, yet Courier's notice comes first. The rejected face has markup
// and all styles set to show that neither reaches its notice.
INSTANTIATE_TEST_SUITE_P(Table, PreviewPage,
    ::testing::Values(PageCase { "FaceWithTheDefaultText", "Screen FontsGlyphary Serif", Custom::Absent, None,
                          SevenSizes(QStringLiteral("Glyphary Serif"), None, Default) },
        PageCase { "FaceWithAStoredEmptyText", "Screen FontsGlyphary Serif", Custom::Empty, None,
            SevenSizes(QStringLiteral("Glyphary Serif"), None, QString()) },
        PageCase { "FaceWithMarkupAndAllStyles", "Screen FontsGlyphary Sans Light", Custom::Markup, All,
            SevenSizes(QStringLiteral("Glyphary Sans Light"), All, Markup) },
        PageCase { "BitmapFaceThePageCannotDraw", "Screen FontsGlyphary Fixed", Custom::Absent, BoldOnly,
            [] {
                QString page;
                for (int n = 1; n <= 7; ++n)
                    page += Drawn(QStringLiteral("Glyphary Fixed"), n, BoldOnly, Default);
                return page;
            }() },
        PageCase {
            "RejectedFaceWhateverTheStyles", "LaserCourier", Custom::Markup, All, Notice(QStringLiteral("Courier")) },
        PageCase { "DeviceWithoutFonts", "Empty", Custom::Absent, All,
            QStringLiteral("<p><font face=\"Arial\" size=\"2\"><u>Empty</u><br>This device does not appear to have any "
                           "fonts associated with it.</font></p>") },
        PageCase { "DeviceMixingShownAndRejectedFaces", "Laser", Custom::Absent, BoldOnly,
            Notice(QStringLiteral("Courier")) + Sample(QStringLiteral("Glyphary Sans"), 3, BoldOnly, Default) },
        PageCase { "ScreenDevicePage", "Screen Fonts", Custom::Empty, None,
            Sample(QStringLiteral("Glyphary Extraordinarily Long Family Name"), 3, None, QString())
                + Drawn(QStringLiteral("Glyphary Fixed"), 3, None, QString())
                + Sample(QStringLiteral("Glyphary Sans"), 3, None, QString())
                + Sample(QStringLiteral("Glyphary Sans Light"), 3, None, QString())
                + Sample(QStringLiteral("Glyphary Serif"), 3, None, QString()) }),
    [](const ::testing::TestParamInfo<PageCase>& i) { return std::string(i.param.name); });

TEST(PointSize, FromTheHtmlSize)
{
    // Sizes outside 1 to 7 are expected to fall back to 8 points, the value of size 1, as the rows
    // for 0, 8 and -1 show.
    const std::pair<int, int> table[]
        = { { 1, 8 }, { 2, 10 }, { 3, 12 }, { 4, 14 }, { 5, 18 }, { 6, 24 }, { 7, 36 }, { 0, 8 }, { 8, 8 }, { -1, 8 } };
    for (const auto& [html, points] : table)
        EXPECT_EQ(frmMain::GetPointSize(html), points) << html;
}

TEST_F(MainWindowTest, ARenderThatFailsReportsThenBlanksAndTheNextClickRenders)
{
    frmMain* f = Start();
    ASSERT_NE(f, nullptr);
    // No node has this index, so the lookup fails inside the render and the error has to end in a
    // box instead of leaving the call.
    f->CreateDisplay(99999);
    ASSERT_EQ(boxes->shown.size(), 1u);
    EXPECT_EQ(boxes->shown[0].prompt,
        QStringLiteral("Fail to display the font report.\r\n\r\nError=(35600) Index out of "
                       "bounds\r\nSource=frmMain:CreateDisplay"));
    EXPECT_EQ(boxes->shown[0].style, 16);
    EXPECT_EQ(f->webDisplay->LocationURL(), QStringLiteral("about:blank"));
    EXPECT_EQ(f->webDisplay->Document().Body().InnerHTML(), QString()) << "a blank preview";
    EXPECT_TRUE(f->IsLoaded()) << "the program goes on";

    // The box count is cumulative, so it staying at 1 means that this click raised no second
    // error. The five paragraphs are one sample block for each screen face.
    f->tvFontTree_NodeClick(f->tvFontTree->SelectedItem());
    EXPECT_EQ(boxes->shown.size(), 1u);
    EXPECT_EQ(f->webDisplay->Document().Body().InnerHTML().count(QStringLiteral("<p>")), 5);
}

TEST_F(MainWindowTest, TheDisplayTestAcceptsScreenFacesAndRejectsOthers)
{
    frmMain* f = Start();
    ASSERT_NE(f, nullptr);
    // The lower-case "glyphary serif" is here because face names must match without regard to
    // case.
    for (const char* face :
        { "Glyphary Sans", "Glyphary Sans Light", "glyphary serif", "Glyphary Extraordinarily Long Family Name" })
        EXPECT_TRUE(f->CanDisplayFont(QString::fromUtf8(face), 10, false, false, false, false)) << face;
    // A bitmap face is listed, but the page would draw it in another face.
    for (const char* face : { "Glyphary Fixed", "Courier", "Glyphary Sans Bold", "", "Helvetica" })
        EXPECT_FALSE(f->CanDisplayFont(QString::fromUtf8(face), 10, false, false, false, false)) << face;
    // The same face passes at size 10 above, so only the size can be the reason for the refusal.
    EXPECT_FALSE(f->CanDisplayFont(QStringLiteral("Glyphary Sans"), 0, false, false, false, false)) << "no size 0";
}

} // namespace
