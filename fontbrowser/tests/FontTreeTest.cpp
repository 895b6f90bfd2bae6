/*
 * Drives the main window's font tree and checks both its nodes and the page shown for the selected
 * node. Where a test needs printers, it calls Printers before Start, so that the window is built
 * from the listed names and families instead of the machine's own. Rows then flattens the tree
 * into plain values, which are compared with the ScreenFaces table or with literal keys. Later
 * tests click real tree items or call the handlers directly, and read the result from the
 * selection, the page and the recorded message boxes.
 */
#include "MainWindowFixture.h"

#include <QTest>
#include <QTreeWidget>
#include <map>

namespace {

// A copy of one node's values, so comparisons hold no reference into the tree. An empty parent
// marks a top-level device node.
struct Row {
    QString key, text;
    std::int32_t image;
    QString tag;
    QString parent;
};

std::vector<Row> Rows(frmMain* f)
{
    std::vector<Row> rows;
    // Node indexes start at 1 and run up to and including NodeCount, so node i ends up in rows[i -
    // 1].
    for (std::int32_t i = 1; i <= f->tvFontTree->NodeCount(); ++i) {
        ui::Node& n = f->tvFontTree->Nodes(i);
        // HasParent is asked first, so Parent is not called on a device node; such a node gets a
        // null string instead.
        rows.push_back({ n.Key(), n.Text(), n.Image(), n.Tag, n.HasParent() ? n.Parent().Key() : QString() });
    }
    return rows;
}

// Serves as key and text of the screen's node, and as the prefix of the key of each face below it.
const QString Screen = QStringLiteral("Screen Fonts");

// The tests' screen, in the order the tree lists it.
const std::vector<std::pair<QString, std::int32_t>> ScreenFaces = {
    { QStringLiteral("Glyphary Extraordinarily Long Family Name"), 4 },
    { QStringLiteral("Glyphary Fixed"), 3 },
    { QStringLiteral("Glyphary Sans"), 4 },
    { QStringLiteral("Glyphary Sans Light"), 4 },
    { QStringLiteral("Glyphary Serif"), 4 },
};

class FontTree : public MainWindowTest {
protected:
    void TearDown() override
    {
        // The base teardown runs while the seam is still installed. The pointer is cleared
        // afterwards, before the fixture and its m_seam member are destroyed, so gdi is not left
        // with a dangling address.
        MainWindowTest::TearDown();
        gdi::SetDeviceSeam(nullptr);
    }
    // Printers that CUPS cannot have: any name, any families.
    void Printers(std::vector<QString> names, std::map<QString, std::vector<gdi::FamilyReport>> families)
    {
        // The lambdas capture this and read the members, so the lists must live in the fixture,
        // not in the arguments, which are gone when Start asks for them.
        m_names = std::move(names);
        m_families = std::move(families);
        m_seam.printers = [this] { return std::optional(m_names); };
        // Two outcomes must stay distinct: a name listed with no families returns an empty vector,
        // while a name missing from the map returns nullopt, standing for a device that cannot be
        // opened.
        m_seam.families = [this](const QString& d) -> std::optional<std::vector<gdi::FamilyReport>> {
            const auto it = m_families.find(d);
            if (it == m_families.end())
                return std::nullopt;
            return it->second;
        };
        gdi::SetDeviceSeam(&m_seam);
    }
    QString Page(frmMain* f) { return f->webDisplay->Document().Body().InnerHTML(); }

    gdi::DeviceSeam m_seam;
    std::vector<QString> m_names;
    std::map<QString, std::vector<gdi::FamilyReport>> m_families;
};

TEST_F(FontTree, WithoutPrintersTheScreenAloneWithItsFacesInOrder)
{
    frmMain* f = Start();
    ASSERT_NE(f, nullptr);
    const std::vector<Row> rows = Rows(f);
    // One device row plus five faces gives 6. The assertion stops the test on a mismatch, because
    // the loop below indexes rows[i + 1].
    ASSERT_EQ(rows.size(), 1 + ScreenFaces.size());
    EXPECT_EQ(rows[0].key, Screen);
    EXPECT_EQ(rows[0].text, Screen);
    EXPECT_EQ(rows[0].image, 1);
    EXPECT_EQ(rows[0].tag, QStringLiteral("C"));
    for (std::size_t i = 0; i < ScreenFaces.size(); ++i) {
        const Row& r = rows[i + 1];
        EXPECT_EQ(r.key, Screen + ScreenFaces[i].first) << "the device key and the face, nothing between";
        EXPECT_EQ(r.text, ScreenFaces[i].first);
        EXPECT_EQ(r.image, ScreenFaces[i].second);
        EXPECT_EQ(r.tag, QStringLiteral("F"));
        EXPECT_EQ(r.parent, Screen);
    }
}

TEST_F(FontTree, AtStartTheScreenIsSelectedCollapsedAndItsPageListsEveryFace)
{
    frmMain* f = Start();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->tvFontTree->SelectedItem().Key(), Screen);
    EXPECT_FALSE(f->tvFontTree->SelectedItem().Expanded());
    const QString page = Page(f);
    for (const auto& [face, image] : ScreenFaces) // the bitmap face too, in pictures
        EXPECT_TRUE(page.contains(QStringLiteral("<u>") + face + QStringLiteral(" - Point Size = 12</u>")))
            << face.toStdString();
    // With the five faces already found by name, a count of 5 also rules out extra or repeated
    // paragraphs.
    EXPECT_EQ(page.count(QStringLiteral("<p>")), static_cast<int>(ScreenFaces.size()));
    EXPECT_TRUE(boxes->shown.empty());
}

TEST_F(FontTree, PrintersFollowTheScreenInListOrderWithTheirOwnKeys)
{
    // Laser reports four families, two of which differ in case alone. Three faces are expected,
    // sorted by name, with the first reported spelling kept: Courier, Glyphary Sans, LinePrinter.
    Printers({ QStringLiteral("Laser"), QStringLiteral("Empty") },
        { { QStringLiteral("Laser"),
              { { QStringLiteral("Glyphary Sans"), gdi::TRUETYPE_FONTTYPE },
                  { QStringLiteral("Courier"), gdi::DEVICE_FONTTYPE },
                  { QStringLiteral("GLYPHARY SANS"), gdi::TRUETYPE_FONTTYPE },
                  { QStringLiteral("LinePrinter"), gdi::DEVICE_FONTTYPE | gdi::RASTER_FONTTYPE } } },
            { QStringLiteral("Empty"), {} } });
    frmMain* f = Start();
    ASSERT_NE(f, nullptr);
    const std::vector<Row> rows = Rows(f);
    const std::size_t first = 1 + ScreenFaces.size();
    // The screen takes rows 0 to 5, Laser is row 6 with its faces at 7 to 9, and Empty is row 10,
    // making 11 in total.
    ASSERT_EQ(rows.size(), first + 4 + 1);
    EXPECT_EQ(rows[first].key, QStringLiteral("Laser"));
    EXPECT_EQ(rows[first].image, 2);
    EXPECT_EQ(rows[first].tag, QStringLiteral("C"));
    EXPECT_EQ(rows[first + 1].key, QStringLiteral("LaserCourier"));
    EXPECT_EQ(rows[first + 1].image, 4);
    EXPECT_EQ(rows[first + 2].key, QStringLiteral("LaserGlyphary Sans"))
        << "the same face as the screen's, another key";
    EXPECT_EQ(rows[first + 3].key, QStringLiteral("LaserLinePrinter"));
    // LinePrinter differs from Courier by the raster flag, and that is what turns the expected
    // image from 4 into 3.
    EXPECT_EQ(rows[first + 3].image, 3);
    EXPECT_EQ(rows[first + 4].key, QStringLiteral("Empty"));
    EXPECT_EQ(f->tvFontTree->Nodes(QStringLiteral("Empty")).Children(), 0);
    EXPECT_EQ(f->tvFontTree->Nodes(QStringLiteral("Screen FontsGlyphary Sans")).Text(),
        f->tvFontTree->Nodes(QStringLiteral("LaserGlyphary Sans")).Text());
}

TEST_F(FontTree, ClickingADeviceWithoutFontsShowsTheNoFontsPage)
{
    Printers({ QStringLiteral("Empty") }, { { QStringLiteral("Empty"), {} } });
    frmMain* f = Start();
    ASSERT_NE(f, nullptr);
    f->Show();
    QTreeWidget* tree = f->tvFontTree->Tree();
    ui::Node& empty = f->tvFontTree->Nodes(QStringLiteral("Empty"));
    // An item's rectangle can reach beyond the viewport, so the click goes to the centre of its
    // visible part.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
        tree->visualItemRect(empty.Item()).intersected(tree->viewport()->rect()).center());
    EXPECT_EQ(f->tvFontTree->SelectedItem().Key(), QStringLiteral("Empty"));
    EXPECT_EQ(Page(f),
        QStringLiteral("<p><font face=\"Arial\" size=\"2\"><u>Empty</u><br>This device does not appear "
                       "to have any fonts associated with it.</font></p>"));
}

// With hasFamilies true the printer has an empty family list; with false it is left out of the
// map, so the seam answers nullopt for it.
struct BuildFailure {
    const char* printer;
    bool hasFamilies;
};

class TreeBuildFailure : public FontTree, public ::testing::WithParamInterface<BuildFailure> { };

TEST_P(TreeBuildFailure, StopsTheStartWithTheStartUpFailureBox)
{
    const QString name = QString::fromUtf8(GetParam().printer);
    std::map<QString, std::vector<gdi::FamilyReport>> families;
    if (GetParam().hasFamilies)
        families[name] = {};
    Printers({ name }, families);
    EXPECT_EQ(Start(), nullptr);
    ASSERT_EQ(boxes->shown.size(), 1u);
    EXPECT_EQ(boxes->shown[0].prompt, StartupFailureText);
    EXPECT_EQ(boxes->shown[0].style, 16);
    // No form may stay loaded after the failed start.
    EXPECT_EQ(rt::Forms::Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, TreeBuildFailure,
    ::testing::Values(BuildFailure { "Screen Fonts", true }, // its key is taken
        BuildFailure { "Vanished", false })); // CUPS has no such printer: no device context

TEST_F(FontTree, ClickingAFaceShowsItsSevenSizesAndCollapsingKeepsThePage)
{
    frmMain* f = Start();
    ASSERT_NE(f, nullptr);
    f->Show();
    QTreeWidget* tree = f->tvFontTree->Tree();
    ui::Node& screen = f->tvFontTree->Nodes(Screen);
    // The device starts collapsed, and an item under a collapsed parent has no visible rectangle
    // to click, so it is expanded first.
    screen.SetExpanded(true);
    ui::Node& serif = f->tvFontTree->Nodes(QStringLiteral("Screen FontsGlyphary Serif"));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
        tree->visualItemRect(serif.Item()).intersected(tree->viewport()->rect()).center());
    const QString page = Page(f);
    EXPECT_EQ(page.count(QStringLiteral("<p>")), 7);
    EXPECT_TRUE(page.contains(QStringLiteral("Glyphary Serif - Point Size = 8</u>")));
    EXPECT_TRUE(page.contains(QStringLiteral("Glyphary Serif - Point Size = 36</u>")));

    // Collapsing the device moves the selection up to it, and its page follows.
    screen.SetExpanded(false);
    EXPECT_EQ(f->tvFontTree->SelectedItem().Key(), Screen);
    // Five paragraphs instead of the seven counted before show that the page changed from the
    // face's sizes to the device's faces.
    EXPECT_EQ(Page(f).count(QStringLiteral("<p>")), static_cast<int>(ScreenFaces.size()));
    EXPECT_TRUE(boxes->shown.empty());
}

TEST_F(FontTree, AHandlerWithNoNodeSelectedReportsAndUnloadsTheMainWindow)
{
    // Both handlers get a newly started window, since the failure unloads the one it happens in.
    for (const bool collapse : { false, true }) {
        frmMain* f = Start();
        ASSERT_NE(f, nullptr);
        f->tvFontTree->ClearNodes();
        // The handlers take a node as argument, so one is added after clearing, but it is not
        // selected.
        f->tvFontTree->AddNode(QStringLiteral("x"), QStringLiteral("x"), 1);
        if (collapse)
            f->tvFontTree_Collapse(f->tvFontTree->Nodes(1));
        else
            f->tvFontTree_NodeClick(f->tvFontTree->Nodes(1));
        ASSERT_EQ(boxes->shown.size(), 1u);
        EXPECT_EQ(boxes->shown[0].prompt,
            QStringLiteral("Critical error refreshing the display.\r\n\r\nError=(91) Object variable or With block "
                           "variable not set\r\nSource=frmMain:")
                + (collapse ? QStringLiteral("tvFontTree_Collapse") : QStringLiteral("tvFontTree_NodeClick")));
        EXPECT_EQ(boxes->shown[0].style, 16);
        EXPECT_FALSE(f->IsLoaded()) << "the program ends";
        // The recorded boxes are emptied so that the second pass can again expect exactly one, and
        // the unloaded form is released before the next Start.
        boxes->shown.clear();
        modMain::ReleaseMainForm();
    }
}

} // namespace
