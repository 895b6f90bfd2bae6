/*
 * Checks where the main window puts its font tree, splitter and preview, from stored settings and
 * then after menu clicks, resizes and splitter drags. Of copies a control's coordinates into a
 * Rect, so a placement compares and prints as one value. The table cases store their settings
 * before Start, because the window takes its size and splitter position from them as it starts.
 * During a drag the drag bar follows the pointer; the splitter and panes move on release.
 * Positions are in twips and mouse points in pixels, at 15 twips to the pixel.
 */
#include "MainWindowFixture.h"

#include <QTest>

namespace {

struct Rect {
    double left, top, width, height;
    bool operator==(const Rect&) const = default;
};

// GoogleTest finds this by argument-dependent lookup when a comparison of Rects fails; without it
// the message would show raw bytes.
std::ostream& operator<<(std::ostream& os, const Rect& r)
{
    return os << "(" << r.left << ", " << r.top << ", " << r.width << " x " << r.height << ")";
}

Rect Of(const ui::Control& c)
{
    return { c.Left(), c.Top(), c.Width(), c.Height() };
}

struct LayoutCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold just
    // letters, digits or underscores.
    const char* name;
    const char* splitPos;
    int width, height; // outer, twips
    bool toolbar, statusBar;
    double position; // where the splitter must stand
};

class Layout : public MainWindowTest, public ::testing::WithParamInterface<LayoutCase> { };

TEST_P(Layout, PlacesTreeSplitterAndPreviewBetweenTheBars)
{
    const LayoutCase& c = GetParam();
    Store("Settings", "SplitPos", QString::fromUtf8(c.splitPos));
    Store("Settings", "MainWidth", QString::number(c.width));
    Store("Settings", "MainHeight", QString::number(c.height));
    frmMain* f = Start();
    ASSERT_NE(f, nullptr);
    // With a fresh store both bars start shown, so one click hides one. The two assertions below
    // stop the case if that fails.
    if (!c.toolbar)
        f->mnuViewToolbar_Click();
    if (!c.statusBar)
        f->mnuViewStatusBar_Click();
    ASSERT_EQ(f->cbTools->Visible(), c.toolbar);
    ASSERT_EQ(f->sbStatus->Visible(), c.statusBar);

    const double top = c.toolbar ? f->cbTools->Height() : 0;
    const double height = f->ScaleHeight() - top - (c.statusBar ? f->sbStatus->Height() : 0);
    EXPECT_EQ(Of(*f->tvFontTree), (Rect { 0, top, c.position, height }));
    EXPECT_EQ(Of(*f->imgSplitter), (Rect { c.position, top, 45, height }));
    // The three controls must join without gap or overlap: for position 2500 the splitter spans
    // 2500 to 2545, and the preview takes the rest.
    EXPECT_EQ(Of(*f->webDisplay), (Rect { c.position + 45, top, f->ScaleWidth() - c.position - 45, height }));
    EXPECT_EQ(f->webDisplay->Left() + f->webDisplay->Width(), f->ScaleWidth())
        << "the preview ends at the client's edge";
    if (c.toolbar) {
        EXPECT_EQ(f->cbTools->Top(), 0);
    }
    if (c.statusBar) {
        EXPECT_EQ(f->sbStatus->Top() + f->sbStatus->Height(), f->ScaleHeight());
    }
}

// The splitter is kept between 1500 and the outer width less 1500. At width 9000 the upper limit
// is 7500, so 8000 comes back to 7500, while 100 rises to 1500. The 2850 wide window is held at
// 500 pixels, or 7500 twips, so its limit is 6000 and 6500 is cut to that.
INSTANTIATE_TEST_SUITE_P(Table, Layout,
    ::testing::Values(LayoutCase { "Default", "2500", 6500, 6500, true, true, 2500 },
        LayoutCase { "TooFarLeft", "100", 6500, 6500, true, true, 1500 },
        LayoutCase { "TooFarRight", "8000", 9000, 6500, true, true, 7500 },
        LayoutCase { "JustFits", "7500", 9000, 6500, true, true, 7500 },
        // The window is held at its 500-pixel minimum, where the splitter still fits.
        LayoutCase { "NarrowWindowHeldAtItsMinimum", "6500", 2850, 6500, true, true, 6000 },
        LayoutCase { "NoToolbar", "3000", 9000, 7000, false, true, 3000 },
        LayoutCase { "NoStatusBar", "3000", 9000, 7000, true, false, 3000 },
        LayoutCase { "NoBars", "3000", 9000, 7000, false, false, 3000 }),
    [](const ::testing::TestParamInfo<LayoutCase>& i) { return std::string(i.param.name); });

TEST_F(MainWindowTest, BarsHiddenAndShownAgainGiveTheSameLayout)
{
    frmMain* f = Start();
    ASSERT_NE(f, nullptr);
    const Rect tree = Of(*f->tvFontTree), web = Of(*f->webDisplay);
    f->mnuViewToolbar_Click();
    f->mnuViewStatusBar_Click();
    EXPECT_EQ(f->tvFontTree->Top(), 0);
    EXPECT_EQ(f->tvFontTree->Height(), f->ScaleHeight());
    EXPECT_EQ(f->imgSplitter->Left(), 2500) << "the splitter keeps its place";
    EXPECT_FALSE(f->tbTools->Widget()->isVisible()) << "the whole cool bar goes";
    f->mnuViewToolbar_Click();
    f->mnuViewStatusBar_Click();
    EXPECT_EQ(Of(*f->tvFontTree), tree);
    EXPECT_EQ(Of(*f->webDisplay), web);
    EXPECT_TRUE(f->mnuViewToolbar->Checked());
    EXPECT_TRUE(f->mnuViewStatusBar->Checked());
}

TEST_F(MainWindowTest, AResizeLaysTheWindowOutAgain)
{
    frmMain* f = Start();
    ASSERT_NE(f, nullptr);
    f->Move(1000, 1000, 12000, 9000);
    testing_support::Pump(20);
    EXPECT_EQ(f->webDisplay->Left() + f->webDisplay->Width(), f->ScaleWidth());
    EXPECT_EQ(f->tvFontTree->Height(), f->ScaleHeight() - f->cbTools->Height() - f->sbStatus->Height());
    // Shrunk below the splitter's room, the splitter gives way.
    f->SizeControls(9000);
    // The limit falls with the window: 7500 less 1500 is 6000, so the splitter placed at 9000 has
    // to move.
    f->Move(1000, 1000, 7500, 9000);
    testing_support::Pump(20);
    EXPECT_EQ(f->imgSplitter->Left(), 6000);
}

// Counts the times the preview is moved or resized.
class Relayouts : public QObject {
public:
    // Qt removes the filter by itself when this object is destroyed, so a local counter may end
    // before the widget it watches.
    explicit Relayouts(QWidget* w) { w->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Move || e->type() == QEvent::Resize)
            ++count;
        // False lets the event go on to the widget; true would swallow the resize being counted.
        return false;
    }
};

class Drag : public MainWindowTest {
protected:
    frmMain* StartShown()
    {
        frmMain* f = Start();
        if (f) {
            // The outer width of 9000 fixes the right limit at 7500 for the drag tests. Pumping
            // afterwards lets this resize finish before a test starts counting layouts.
            f->Move(600, 600, 9000, 6000);
            testing_support::Pump(20);
        }
        return f;
    }
    // A point on the splitter, in its own pixels, and a pixel offset from it.
    static QPoint At(int dx = 0) { return QPoint(1 + dx, 20); }
};

TEST_F(Drag, FarLeftClampsTheDragBarAndTheLayoutFollowsOnRelease)
{
    frmMain* f = StartShown();
    ASSERT_NE(f, nullptr);
    QWidget* grip = f->imgSplitter->Widget();
    Relayouts relayouts(f->webDisplay->Widget());
    QTest::mousePress(grip, Qt::LeftButton, {}, At());
    EXPECT_TRUE(f->m_bMoving);
    EXPECT_TRUE(f->picSplitter->Visible());
    EXPECT_EQ(Of(*f->picSplitter), Of(*f->imgSplitter));
    // The splitter stays at 2500 during the drag, so both offsets count from there. The first
    // gives 2500 + (1 - 40) * 15 = 1915, which is in range; the second gives -3485 and is clamped
    // to 1500.
    QTest::mouseMove(grip, At(-40));
    QTest::mouseMove(grip, At(-400));
    EXPECT_EQ(f->picSplitter->Left(), 1500);
    EXPECT_EQ(f->imgSplitter->Left(), 2500) << "only the drag bar moves during the drag";
    EXPECT_EQ(relayouts.count, 0) << "the preview is not laid out at each movement";
    QTest::mouseRelease(grip, Qt::LeftButton, {}, At(-400));
    EXPECT_FALSE(f->m_bMoving);
    EXPECT_FALSE(f->picSplitter->Visible());
    EXPECT_EQ(f->imgSplitter->Left(), 1500);
    EXPECT_EQ(f->tvFontTree->Width(), 1500);
    EXPECT_EQ(f->webDisplay->Left(), 1545);
    EXPECT_GT(relayouts.count, 0);
}

TEST_F(Drag, FarRightStopsAtTheOuterWidthLessFifteenHundred)
{
    frmMain* f = StartShown();
    ASSERT_NE(f, nullptr);
    QWidget* grip = f->imgSplitter->Widget();
    QTest::mousePress(grip, Qt::LeftButton, {}, At());
    QTest::mouseMove(grip, At(200));
    EXPECT_EQ(f->picSplitter->Left(), 2500 + (1 + 200) * 15) << "the left edge plus the pointer's X";
    QTest::mouseMove(grip, At(2000));
    EXPECT_EQ(f->picSplitter->Left(), 9000 - 1500);
    QTest::mouseRelease(grip, Qt::LeftButton, {}, At(2000));
    EXPECT_EQ(f->imgSplitter->Left(), 7500);
    EXPECT_EQ(f->webDisplay->Left() + f->webDisplay->Width(), f->ScaleWidth());
    f->Unload();
    EXPECT_EQ(Stored("Settings", "SplitPos"), QStringLiteral("7500")) << "and it is remembered";
}

TEST_F(Drag, PressAndReleaseWithoutAMoveLaysOutAtTheSamePlace)
{
    frmMain* f = StartShown();
    ASSERT_NE(f, nullptr);
    const Rect web = Of(*f->webDisplay);
    // The press sets the drag bar on the splitter, so with no move in between the release finds it
    // still at 2500.
    QTest::mousePress(f->imgSplitter->Widget(), Qt::LeftButton, {}, At());
    QTest::mouseRelease(f->imgSplitter->Widget(), Qt::LeftButton, {}, At());
    EXPECT_EQ(f->imgSplitter->Left(), 2500);
    EXPECT_EQ(Of(*f->webDisplay), web);
    // A move with no button held does nothing.
    QTest::mouseMove(f->imgSplitter->Widget(), At(100));
    EXPECT_FALSE(f->picSplitter->Visible());
    EXPECT_EQ(f->imgSplitter->Left(), 2500);
}

} // namespace
