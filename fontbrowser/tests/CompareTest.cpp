// Faces side by side in the main window: several faces selected in the real tree, with clicks and
// keys as a user makes them, show each face's own page under its heading, in tree order.
#include "MainWindowFixture.h"
#include "TestSupport.h"

#include <QApplication>
#include <QTest>
#include <QTreeWidget>

namespace {

const QString Screen = QStringLiteral("Screen Fonts");
const QString Sans = QStringLiteral("Glyphary Sans");
const QString Light = QStringLiteral("Glyphary Sans Light");
const QString Serif = QStringLiteral("Glyphary Serif");
const QString Fixed = QStringLiteral("Glyphary Fixed");
const QString Long = QStringLiteral("Glyphary Extraordinarily Long Family Name");

struct Compared {
    Compared(QString f, QString d = {})
        : face(std::move(f))
        , device(std::move(d))
    {
    }
    QString face;
    QString device; // named in the heading when faces of several devices are compared
};

class Compare : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        seam.printers = [] { return std::optional(std::vector<QString> { QStringLiteral("Laser") }); };
        seam.families = [](const QString& d) -> std::optional<std::vector<gdi::FamilyReport>> {
            if (d == QLatin1String("Laser"))
                return std::vector<gdi::FamilyReport> { { QStringLiteral("Courier"), gdi::DEVICE_FONTTYPE },
                    { QStringLiteral("Glyphary Sans"), gdi::TRUETYPE_FONTTYPE } };
            return std::nullopt;
        };
        gdi::SetDeviceSeam(&seam);
        f = Start();
        ASSERT_NE(f, nullptr);
        f->Show();
        f->Window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f->Window()));
        f->tvFontTree->Nodes(Screen).SetExpanded(true);
        f->tvFontTree->Nodes(QStringLiteral("Laser")).SetExpanded(true);
        Tree()->setFocus(Qt::OtherFocusReason);
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        gdi::SetDeviceSeam(nullptr);
    }

    QTreeWidget* Tree() const { return f->tvFontTree->Tree(); }
    ui::Node& Node(const QString& key) const { return f->tvFontTree->Nodes(key); }
    void Click(const QString& key, Qt::KeyboardModifiers modifiers = {})
    {
        ui::Node& n = Node(key);
        n.EnsureVisible();
        const QRect row = Tree()->visualItemRect(n.Item()).intersected(Tree()->viewport()->rect());
        QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, modifiers, row.center());
    }
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(Tree(), key, modifiers); }
    std::array<bool, 4> Styles() const
    {
        return { f->mnuViewBold->Checked(), f->mnuViewItalic->Checked(), f->mnuViewUnderline->Checked(),
            f->mnuViewStrikethrough->Checked() };
    }
    QString FacePage(const QString& face) const
    {
        const auto s = Styles();
        return f->FacePageHTML(face, s[0], s[1], s[2], s[3]);
    }
    // Each face's own page under its heading, a rule between two.
    QString ComparedPage(const std::vector<Compared>& faces) const
    {
        QString page;
        for (const Compared& c : faces) {
            if (!page.isEmpty())
                page += QStringLiteral("<hr>");
            page += QStringLiteral("<h2><font face=\"Arial\">") + c.face
                + (c.device.isEmpty() ? QString() : QStringLiteral(" (") + c.device + QLatin1Char(')'))
                + QStringLiteral("</font></h2>") + FacePage(c.face);
        }
        return page;
    }
    // The selected nodes' keys, and the keys of screen faces, as text.
    std::string Selected() const
    {
        QStringList keys;
        for (const ui::Node* n : f->tvFontTree->SelectedNodes())
            keys << n->Key();
        return keys.join(QLatin1Char(',')).toStdString();
    }
    static std::string Keys(const QStringList& faces)
    {
        QStringList keys;
        for (const QString& face : faces)
            keys << Screen + face;
        return keys.join(QLatin1Char(',')).toStdString();
    }

    gdi::DeviceSeam seam;
    frmMain* f = nullptr;
};

TEST_F(Compare, CtrlClickShiftClickAndOneFaceAgain)
{
    Click(Screen + Serif);
    const QString single = PageOf(*f);
    ASSERT_EQ(single, FacePage(Serif));

    // Ctrl adds a face: the two in the tree's order, whatever the order of the clicks.
    MarkPage(*f);
    Click(Screen + Sans, Qt::ControlModifier);
    EXPECT_EQ(PageOf(*f), ComparedPage({ { Sans }, { Serif } }));
    EXPECT_EQ(f->tvFontTree->SelectedItem().Text(), Sans);
    EXPECT_TRUE(boxes->shown.empty());

    // Shift takes the faces between.
    Click(Screen + Long);
    Click(Screen + Light, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), Keys({ Long, Fixed, Sans, Light }));
    EXPECT_EQ(PageOf(*f), ComparedPage({ { Long }, { Fixed }, { Sans }, { Light } }))
        << "a face the page cannot draw has its notice under its heading";

    // One face again: its page exactly, and the status bar as it was.
    const QString status = f->sbStatus->Panels(1).Text();
    Click(Screen + Serif);
    EXPECT_EQ(Selected(), Keys({ Serif }));
    EXPECT_TRUE(PageOf(*f) == single);
    EXPECT_EQ(f->sbStatus->Panels(1).Text(), status);
    // Ctrl takes a face back out; the one left shows as a page of its own.
    Click(Screen + Sans, Qt::ControlModifier);
    Click(Screen + Sans, Qt::ControlModifier);
    EXPECT_EQ(f->tvFontTree->SelectedItem().Text(), Sans) << "the row with the focus";
    EXPECT_TRUE(PageOf(*f) == single);
    EXPECT_TRUE(boxes->shown.empty());
}

TEST_F(Compare, TheKeyboardAloneSelectsTogglesAndLeavesTheDevicesOut)
{
    f->tvFontTree->SetSelectedItem(Node(Screen));
    Press(Qt::Key_Down); // the first face
    Press(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), Keys({ Long, Fixed }));
    EXPECT_EQ(PageOf(*f), ComparedPage({ { Long }, { Fixed } }));
    // Ctrl moves on without selecting; Ctrl+Space takes the face in.
    Press(Qt::Key_Down, Qt::ControlModifier);
    Press(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(PageOf(*f), ComparedPage({ { Long }, { Fixed } }));
    Press(Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(Selected(), Keys({ Long, Fixed, Light }));
    EXPECT_EQ(PageOf(*f), ComparedPage({ { Long }, { Fixed }, { Light } }));
    Press(Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(PageOf(*f), ComparedPage({ { Long }, { Fixed } }));

    // Shift+End runs over the printer: its device is left out, and each face names its device.
    Press(Qt::Key_Down);
    Press(Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), Keys({ Serif }) + ",Laser,LaserCourier,LaserGlyphary Sans") << "the device is selected";
    EXPECT_EQ(PageOf(*f),
        ComparedPage({ { Serif, Screen }, { QStringLiteral("Courier"), QStringLiteral("Laser") },
            { Sans, QStringLiteral("Laser") } }));
    // A device beside one face: that face's page.
    Press(Qt::Key_Up);
    Press(Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), "Laser,LaserCourier");
    EXPECT_EQ(f->tvFontTree->SelectedItem().Key(), QStringLiteral("Laser"));
    EXPECT_TRUE(PageOf(*f) == FacePage(QStringLiteral("Courier")));
    EXPECT_TRUE(boxes->shown.empty());
}

TEST_F(Compare, StylesTheSampleTextAndRefreshKeepTheComparison)
{
    Click(Screen + Light);
    Click(QStringLiteral("LaserGlyphary Sans"), Qt::ControlModifier);
    const std::vector<Compared> both = { { Light, Screen }, { Sans, QStringLiteral("Laser") } };
    ASSERT_EQ(PageOf(*f), ComparedPage(both));

    f->mnuViewBold_Click();
    f->tbTools->Button(QStringLiteral("Italic")).SetValue(1);
    f->tbTools_ButtonClick(f->tbTools->Button(QStringLiteral("Italic")));
    ASSERT_TRUE(f->mnuViewBold->Checked() && f->mnuViewItalic->Checked());
    EXPECT_EQ(PageOf(*f), ComparedPage(both));
    EXPECT_TRUE(PageOf(*f).contains(QStringLiteral("Glyphary Sans - Point Size = 36, Bold, Italic")));

    // A new sample text, as Tools, Options stores it and renders again.
    Store("Settings", "CustomText", QStringLiteral("Sphinx of <b>black</b> quartz"));
    f->CreateDisplay(f->tvFontTree->SelectedItem().Index());
    EXPECT_EQ(PageOf(*f), ComparedPage(both));
    EXPECT_EQ(PageOf(*f).count(QStringLiteral("Sphinx of <b>black</b> quartz<br>")), 14);

    f->mnuViewRefresh_Click();
    EXPECT_EQ(Selected(), Keys({ Light }) + ",LaserGlyphary Sans");
    EXPECT_EQ(f->tvFontTree->SelectedItem().Key(), QStringLiteral("LaserGlyphary Sans"));
    EXPECT_EQ(PageOf(*f), ComparedPage(both));
    EXPECT_TRUE(boxes->shown.empty());
}

TEST_F(Compare, FacesTheSearchHidesLeaveTheComparisonAndComeBack)
{
    Click(Screen + Sans);
    Click(Screen + Light, Qt::ShiftModifier);
    Click(Screen + Serif, Qt::ControlModifier);
    ASSERT_EQ(Selected(), Keys({ Sans, Light, Serif }));
    ASSERT_EQ(f->tvFontTree->SelectedItem().Text(), Serif);
    const QString all = ComparedPage({ { Sans }, { Light }, { Serif } });
    ASSERT_EQ(PageOf(*f), all);

    const auto search = [&](const char* text) {
        MarkPage(*f);
        f->txtSearch->SetText(QString::fromUtf8(text));
        return testing_support::WaitFor([&] { return RenderedSinceMark(*f); }, 20000);
    };
    // The selected item hidden: it moves to the nearest face still compared.
    ASSERT_TRUE(search("sans"));
    EXPECT_EQ(PageOf(*f), ComparedPage({ { Sans }, { Light } }));
    EXPECT_EQ(f->tvFontTree->SelectedItem().Text(), Light);
    ASSERT_TRUE(search("light"));
    EXPECT_TRUE(PageOf(*f) == FacePage(Light)) << "one face left: its own page";
    ASSERT_TRUE(search(""));
    EXPECT_EQ(PageOf(*f), all) << "shown again, compared again";
    EXPECT_EQ(Selected(), Keys({ Sans, Light, Serif }));

    // None above it: the first below.
    Click(Screen + Serif);
    Click(Screen + Sans, Qt::ControlModifier);
    ASSERT_EQ(Selected(), Keys({ Sans, Serif }));
    ASSERT_TRUE(search("serif"));
    EXPECT_EQ(f->tvFontTree->SelectedItem().Text(), Serif);
    EXPECT_TRUE(PageOf(*f) == FacePage(Serif));
    ASSERT_TRUE(search(""));
    EXPECT_EQ(PageOf(*f), ComparedPage({ { Sans }, { Serif } }));

    // None of them left: the branch takes the selection, as with one face.
    ASSERT_TRUE(search("fixed"));
    EXPECT_EQ(f->tvFontTree->SelectedItem().Key(), Screen);
    EXPECT_FALSE(PageOf(*f).contains(QStringLiteral("<h2>")));
    EXPECT_TRUE(boxes->shown.empty());
}

// Faces by the hundred: the page compares the first of them and says so.
TEST_F(MainWindowTest, AVeryLargeSelectionShowsTheFirstFacesAndSaysHowManyAreLeftOut)
{
    gdi::DeviceSeam seam;
    seam.printers = [] { return std::optional(std::vector<QString> { QStringLiteral("Big") }); };
    seam.families = [](const QString& d) -> std::optional<std::vector<gdi::FamilyReport>> {
        if (d != QLatin1String("Big"))
            return std::nullopt;
        std::vector<gdi::FamilyReport> faces;
        for (int i = 0; i < 1000; ++i)
            faces.push_back({ QStringLiteral("Resident %1").arg(i, 4, 10, QLatin1Char('0')), gdi::DEVICE_FONTTYPE });
        return faces;
    };
    gdi::SetDeviceSeam(&seam);
    frmMain* f = Start();
    ASSERT_NE(f, nullptr);
    f->Show();
    ui::Node& big = f->tvFontTree->Nodes(QStringLiteral("Big"));
    big.SetExpanded(true);
    f->tvFontTree->SetSelectedItem(big.Child());
    f->tvFontTree->Tree()->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(f->tvFontTree->Tree(), Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(f->tvFontTree->SelectedNodes().size(), 1000u);
    const QString page = PageOf(*f);
    EXPECT_TRUE(page.startsWith(QStringLiteral(
        "<p><font face=\"Arial\" size=\"2\">The first 100 of the 1,000 faces selected; select fewer to see the "
        "others.</font></p><h2><font face=\"Arial\">Resident 0000</font></h2>")))
        << page.left(300).toStdString();
    EXPECT_EQ(page.count(QStringLiteral("<h2>")), 100);
    EXPECT_TRUE(page.endsWith(QStringLiteral("Resident 0099</u><br>This is a device specific font which can't be "
                                             "displayed.</font></p>")));
    EXPECT_TRUE(boxes->shown.empty());
    gdi::SetDeviceSeam(nullptr);
}

} // namespace
