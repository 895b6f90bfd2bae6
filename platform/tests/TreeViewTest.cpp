/*
 * Drives the tree control through a real form and Qt widget, with simulated mouse and key input,
 * and compares what it reports with what it holds. One fixture builds a small tree of two devices
 * with faces and logs the node indexes its click and collapse callbacks receive; a second one
 * derives from it, adds forty faces and also logs the selection as it stood inside each click
 * callback. The logs pile up until a test clears them, so a count is only meaningful after a
 * clear. Tests that need input or layout show the form first.
 */
#include "ui/TreeView.h"
#include "TestSupport.h"
#include "runtime/ErrObject.h"
#include "ui/Form.h"
#include "ui/ImageList.h"

#include <QAccessible>
#include <QHeaderView>
#include <QPixmap>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

using testing_support::ErrorOf;

// The callbacks write into this fixture's members, so the form is unloaded in TearDown while they
// still exist.
class Tree : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Image numbers follow this order from 1: Screen is 1, Printer 2, Raster 3, TrueType 4 and
        // Vector 5. Build uses these numbers, and 6 is the first that does not exist.
        for (const char* key : { "Screen", "Printer", "Raster", "TrueType", "Vector" }) {
            QPixmap p(16, 16);
            p.fill(Qt::blue);
            images.Add(QString::fromUtf8(key), QIcon(p));
        }
        // The form takes over the control; the pointer kept here is only borrowed.
        tree = form.Add(std::make_unique<ui::TreeView>(QStringLiteral("tv"), form.Client()));
        tree->SetImageList(&images);
        tree->Move(0, 0, 4000, 4000);
        tree->NodeClick = [this](ui::Node& n) { clicks.push_back(n.Index()); };
        tree->Collapse = [this](ui::Node& n) {
            collapses.push_back(n.Index());
            // Read inside the callback, because the test has to know where the selection was at
            // the moment of the event, not after it.
            selectedAtCollapse = tree->SelectedItem().Index();
        };
        form.Move(0, 0, 6000, 6000);
        form.Load();
    }
    void TearDown() override { form.Unload(); }

    // Two devices with two faces each.
    void Build()
    {
        // Indexes follow the order of adding: Screen Fonts 1, its Arial 2, its Fixed 3, Laser 4,
        // Laser's Arial 5. A face's key is the device's key plus the face name, since both devices
        // have an Arial and keys must differ over the whole tree.
        tree->AddNode(QStringLiteral("Screen Fonts"), QStringLiteral("Screen Fonts"), 1).Tag = QStringLiteral("C");
        tree->AddNode(QStringLiteral("Screen Fonts"), ui::tvwChild, QStringLiteral("Screen FontsArial"),
                QStringLiteral("Arial"), 4)
            .Tag
            = QStringLiteral("F");
        tree->AddNode(QStringLiteral("Screen Fonts"), ui::tvwChild, QStringLiteral("Screen FontsFixed"),
                QStringLiteral("Fixed"), 3)
            .Tag
            = QStringLiteral("F");
        tree->AddNode(QStringLiteral("Laser"), QStringLiteral("Laser"), 2).Tag = QStringLiteral("C");
        tree->AddNode(QStringLiteral("Laser"), ui::tvwChild, QStringLiteral("LaserArial"), QStringLiteral("Arial"), 4)
            .Tag
            = QStringLiteral("F");
    }

    // The visible part of the row: a long row runs past the viewport.
    QPoint Centre(ui::Node& n)
    {
        // The centre of the full rectangle of a wide row could lie outside the viewport, where a
        // simulated click would miss it.
        return tree->Tree()->visualItemRect(n.Item()).intersected(tree->Tree()->viewport()->rect()).center();
    }

    ui::Form form { QStringLiteral("f") };
    ui::ImageList images { QStringLiteral("imgTree"), QSize(16, 16) };
    ui::TreeView* tree = nullptr;
    std::vector<std::int32_t> clicks, collapses;
    std::int32_t selectedAtCollapse = 0;
};

// Goes through the links between nodes by key and by index, and compares addresses to show that
// both ways lead to the same record.
TEST_F(Tree, NodesKeepKeysTextsImagesTagsAndTheOrderTheyWereAddedIn)
{
    Build();
    ASSERT_EQ(tree->NodeCount(), 5);
    EXPECT_FALSE(tree->Sorted());
    ui::Node& screen = tree->Nodes(1);
    EXPECT_EQ(screen.Key(), QStringLiteral("Screen Fonts"));
    EXPECT_EQ(screen.Image(), 1);
    EXPECT_EQ(screen.Tag, QStringLiteral("C"));
    EXPECT_EQ(screen.Children(), 2);
    EXPECT_EQ(&screen.Child(), &tree->Nodes(QStringLiteral("Screen FontsArial")));
    EXPECT_EQ(screen.Child().Next().Text(), QStringLiteral("Fixed"));
    EXPECT_EQ(&screen.Child().LastSibling(), &tree->Nodes(3));
    // Next stays on its own level: from node 1 it goes to node 4, past the children 2 and 3.
    EXPECT_EQ(&screen.Next(), &tree->Nodes(QStringLiteral("Laser")));
    EXPECT_EQ(&tree->Nodes(3).Parent(), &screen);
    EXPECT_EQ(tree->Nodes(4).Index(), 4);
    EXPECT_EQ(tree->Nodes(5).Image(), 4);
    EXPECT_EQ(ErrorOf([&] { tree->Nodes(3).Next(); }), rt::errObjectNotSet) << "no sibling after the last";
    EXPECT_EQ(ErrorOf([&] { tree->Nodes(5).Child(); }), rt::errObjectNotSet);
    EXPECT_EQ(ErrorOf([&] { screen.Parent(); }), rt::errObjectNotSet);
    // Adding children does not open the branch.
    EXPECT_FALSE(tree->Nodes(1).Expanded());
}

// Each refused add is tried on a full tree, and the counts afterwards must be those of before.
TEST_F(Tree, KeysAreUniqueAcrossTheWholeTreeAndBadAddsLeaveNothingBehind)
{
    Build();
    EXPECT_EQ(ErrorOf([&] { tree->AddNode(QStringLiteral("Screen Fonts"), QStringLiteral("again"), 2); }),
        rt::errKeyNotUnique);
    // The key is taken under Screen Fonts, so it is refused under Laser as well.
    EXPECT_EQ(ErrorOf([&] {
        tree->AddNode(
            QStringLiteral("Laser"), ui::tvwChild, QStringLiteral("Screen FontsArial"), QStringLiteral("x"), 4);
    }),
        rt::errKeyNotUnique);
    EXPECT_EQ(ErrorOf([&] {
        tree->AddNode(QStringLiteral("Nowhere"), ui::tvwChild, QStringLiteral("k"), QStringLiteral("x"), 4);
    }),
        rt::errElementNotFound);
    // The list holds five images, so 6 is one too many. The key itself is new, which makes this
    // the case where a half-made node could stay behind.
    EXPECT_EQ(
        ErrorOf([&] { tree->AddNode(QStringLiteral("bad image"), QStringLiteral("x"), 6); }), rt::errElementNotFound);
    EXPECT_EQ(tree->NodeCount(), 5);
    EXPECT_FALSE(tree->HasKey(QStringLiteral("bad image")));
    // Counts the widget's own rows too, as a leftover there would not show in NodeCount.
    EXPECT_EQ(tree->Tree()->topLevelItemCount(), 2);
    // Keys compare exactly: another letter case is another key.
    EXPECT_EQ(ErrorOf([&] { tree->AddNode(QStringLiteral("laser"), QStringLiteral("laser"), 2); }), 0);
    // Indexes start at 1, so 0 names no node.
    EXPECT_EQ(ErrorOf([&] { tree->Nodes(0); }), 35600);
    EXPECT_EQ(ErrorOf([&] { tree->Nodes(QStringLiteral("LASER")); }), rt::errElementNotFound);

    tree->ClearNodes();
    EXPECT_EQ(tree->NodeCount(), 0);
    EXPECT_FALSE(tree->HasSelectedItem());
    EXPECT_EQ(ErrorOf([&] { tree->SelectedItem(); }), rt::errObjectNotSet);
    // Adding the same keys again succeeds only if clearing has released them along with the nodes.
    Build();
    EXPECT_EQ(tree->Nodes(QStringLiteral("Screen Fonts")).Index(), 1) << "indexes start again at 1";
}

TEST_F(Tree, NodeClickFollowsTheUsersClicksAndKeysButNotTheCode)
{
    Build();
    form.Show();
    // Selected through the control's own method, which is the way that must stay silent.
    tree->SetSelectedItem(tree->Nodes(1));
    EXPECT_EQ(tree->SelectedItem().Index(), 1);
    EXPECT_TRUE(clicks.empty()) << "selecting from code reports nothing";

    ui::Node& laser = tree->Nodes(QStringLiteral("Laser"));
    QTest::mouseClick(tree->Tree()->viewport(), Qt::LeftButton, {}, Centre(laser));
    EXPECT_EQ(clicks, std::vector<std::int32_t> { 4 });
    EXPECT_EQ(tree->SelectedItem().Index(), 4);
    // The current row does not change here, so a report tied only to such a change would miss this
    // click.
    QTest::mouseClick(tree->Tree()->viewport(), Qt::LeftButton, {}, Centre(laser));
    EXPECT_EQ(clicks, (std::vector<std::int32_t> { 4, 4 })) << "a click on the selected node counts too";

    tree->Tree()->setFocus();
    // Both branches are closed, so the row above Laser is Screen Fonts, node 1, and not one of its
    // faces.
    QTest::keyClick(tree->Tree(), Qt::Key_Up);
    EXPECT_EQ(clicks, (std::vector<std::int32_t> { 4, 4, 1 }));
    QTest::mouseClick(tree->Tree()->viewport(), Qt::LeftButton, {}, Centre(tree->Nodes(1)));
    EXPECT_EQ(clicks, (std::vector<std::int32_t> { 4, 4, 1, 1 }));
}

// The order matters to a handler: when Collapse is raised, SelectedItem must already be the branch
// and not a node that has just gone out of sight.
TEST_F(Tree, CollapsingABranchWithTheSelectionInsideMovesItUpFirst)
{
    Build();
    form.Show();
    ui::Node& screen = tree->Nodes(1);
    screen.SetExpanded(true);
    // Node 3 lies inside the branch about to close; the callback must then read 1.
    tree->SetSelectedItem(tree->Nodes(QStringLiteral("Screen FontsFixed")));
    screen.SetExpanded(false);
    EXPECT_EQ(collapses, std::vector<std::int32_t> { 1 });
    EXPECT_EQ(selectedAtCollapse, 1);

    // With the selection elsewhere it stays where it is.
    tree->Nodes(4).SetExpanded(true);
    // Node 3 is not below Laser, so closing node 4 must leave it selected, and the callback reads
    // 3.
    tree->SetSelectedItem(tree->Nodes(3));
    tree->Nodes(4).SetExpanded(false);
    EXPECT_EQ(collapses, (std::vector<std::int32_t> { 1, 4 }));
    EXPECT_EQ(selectedAtCollapse, 3);
}

} // namespace

namespace {

// The links between nodes are followed through the widget's items, so an item without a record can
// turn up as a child or sibling. The answer must then be the same error as for no node at all.
TEST_F(Tree, NavigatingToAnItemThatIsNoNodeRaisesInsteadOfCrashing)
{
    Build();
    // Items put into the widget behind the control's back have no node record.
    ui::Node& screen = tree->Nodes(QStringLiteral("Screen Fonts"));
    auto* stray = new QTreeWidgetItem(QStringList { QStringLiteral("stray") });
    // Put at position 0, it becomes the first child, the one Child() comes to. The widget owns the
    // inserted items and deletes them.
    screen.Item()->insertChild(0, stray);
    tree->Tree()->addTopLevelItem(new QTreeWidgetItem(QStringList { QStringLiteral("stray top") }));
    ui::Node& arial = tree->Nodes(QStringLiteral("Screen FontsArial"));
    EXPECT_EQ(ErrorOf([&] { screen.Child(); }), rt::errObjectNotSet);
    // The last top-level row is now a stray one as well.
    EXPECT_EQ(ErrorOf([&] { screen.LastSibling(); }), rt::errObjectNotSet);
    auto* orphan = new QTreeWidgetItem(QStringList { QStringLiteral("orphan") });
    tree->Tree()->addTopLevelItem(orphan);
    // The row after Laser is the stray top-level one added first.
    EXPECT_EQ(ErrorOf([&] { tree->Nodes(QStringLiteral("Laser")).Next(); }), rt::errObjectNotSet);
    EXPECT_EQ(arial.Parent().Index(), screen.Index()) << "real nodes still answer";
}

} // namespace

namespace {

// The widgets outlive their wrappers while a form is torn down: a selection that moves as the
// items go must not reach the freed control (AddressSanitizer reports it if it does).
TEST(TreeTeardown, AFormDestroyedWithASelectedNodeDoesNotCallIntoItsFreedControls)
{
    // Declared outside the block so that it can still be read once the form and its controls are
    // gone.
    int clicks = 0;
    {
        ui::Form form { QStringLiteral("f") };
        ui::TreeView* tree = form.Add(std::make_unique<ui::TreeView>(QStringLiteral("tv"), form.Client()));
        tree->Move(0, 0, 4000, 4000);
        for (const char* key : { "A", "B", "C" })
            tree->AddNode(QString::fromUtf8(key), QString::fromUtf8(key), 0);
        tree->NodeClick = [&clicks](ui::Node&) { ++clicks; };
        form.Load();
        form.Show(ui::vbModeless);
        // Set on the widget itself and not through SetSelectedItem, so the control takes it for
        // the user's doing and reports it.
        tree->Tree()->setCurrentItem(tree->Nodes(QStringLiteral("B")).Item());
        ASSERT_EQ(clicks, 1) << "the user's selection is reported";
        // The selected item goes while the window is destroyed, and the selection moves on.
        QTreeWidget* widget = tree->Tree();
        // Fetched while the control is still alive; the lambda below then needs only the item.
        QTreeWidgetItem* selected = widget->currentItem();
        // A widget emits destroyed before it deletes its children, so the tree widget still exists
        // when the item is deleted. Removing the current item makes the view choose another, which
        // is the change that must go unreported.
        QObject::connect(form.Window(), &QObject::destroyed, widget, [selected] { delete selected; });
        form.Unload();
    }
    EXPECT_EQ(clicks, 1) << "nothing is reported while the form goes";
}

} // namespace

// A name wider than the control must stay readable in two ways: by tooltip, which has to follow a
// rename, and by scrolling.
TEST_F(Tree, ALongNameShowsWholeInItsTooltipAndScrollsSidewaysInANarrowTree)
{
    Build();
    const QString longName = QStringLiteral("Extraordinarily Long Typeface Name Condensed Semibold Italic Display");
    ui::Node& n
        = tree->AddNode(QStringLiteral("Screen Fonts"), ui::tvwChild, QStringLiteral("Screen FontsLong"), longName, 4);
    EXPECT_EQ(n.Item()->data(0, Qt::ToolTipRole).toString(), longName);
    const QString renamed = longName + QStringLiteral(" Renamed");
    // Renaming must refresh both the caption and the tooltip, or the tooltip would go on showing
    // the old name.
    n.SetText(renamed);
    EXPECT_EQ(n.Item()->data(0, Qt::ToolTipRole).toString(), renamed);

    // Narrowed from the 4000 of SetUp so that the name cannot fit.
    tree->Move(0, 0, 1500, 3000);
    // Only a row in an open branch has a rectangle and counts for the width.
    tree->Nodes(QStringLiteral("Screen Fonts")).SetExpanded(true);
    form.Show();
    QTreeWidget* view = tree->Tree();
    // The view lays out its rows and scroll range after the event loop runs; wait for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->horizontalScrollBar()->maximum() > 0; }, 10000))
        << "no sideways scrolling in a narrow tree";
    EXPECT_GT(view->visualItemRect(n.Item()).width(), view->viewport()->width());
    // The column is as wide as its content instead of being fitted to the viewport; without that
    // there would be nothing to scroll.
    EXPECT_GT(view->header()->sectionSize(0), view->viewport()->width());
}

namespace {

// Several nodes selected together, as the keys and clicks of an extended selection make them; each
// key or click is reported once, when the selection it makes is whole.
class Selection : public Tree {
protected:
    // The forty faces get the indexes 6 to 45 but stand between Fixed and Laser, so tree order and
    // index order differ. With both branches open there are 45 rows: Screen Fonts, Arial, Fixed,
    // Face 0 to Face 39, Laser and its Arial.
    void SetUp() override
    {
        Tree::SetUp();
        Build();
        for (int i = 0; i < 40; ++i)
            tree->AddNode(QStringLiteral("Screen Fonts"), ui::tvwChild, QStringLiteral("Screen FontsFace %1").arg(i),
                QStringLiteral("Face %1").arg(i), 4);
        // Replaces the callback set by the base fixture, and copies the selection at the time of
        // the report to show whether it was already complete.
        tree->NodeClick = [this](ui::Node& n) {
            clicks.push_back(n.Index());
            selectedAtClick.push_back(Texts(tree->SelectedNodes()));
        };
        tree->Nodes(1).SetExpanded(true);
        tree->Nodes(4).SetExpanded(true);
        form.Show();
        // Simulated keys need the focus on the tree.
        tree->Tree()->setFocus();
    }
    // Collects keys, not captions, because the caption Arial occurs twice.
    static QStringList Texts(const std::vector<ui::Node*>& nodes)
    {
        QStringList texts;
        for (const ui::Node* n : nodes)
            texts << n->Key();
        return texts;
    }
    QStringList Selected() const { return Texts(tree->SelectedNodes()); }
    ui::Node& Key(const char* key) const { return tree->Nodes(QString::fromUtf8(key)); }
    void Click(const char* key, Qt::KeyboardModifiers modifiers = {})
    {
        ui::Node& n = Key(key);
        // Forty faces do not fit the window; a row scrolled out of sight would have no visible
        // part to click.
        n.EnsureVisible();
        QTest::mouseClick(tree->Tree()->viewport(), Qt::LeftButton, modifiers, Centre(n));
    }
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(tree->Tree(), key, modifiers); }
    // The selected item and the selection at the one report the last input made.
    void ExpectOneReport(const char* current, const QStringList& selected)
    {
        // Joined into plain strings so that a failed comparison prints readable names.
        const auto text = [](const QStringList& keys) { return keys.join(QLatin1Char(',')).toStdString(); };
        // Guards the element access below. A failure here leaves only this helper, with the logs
        // uncleared.
        ASSERT_EQ(clicks.size(), 1u);
        EXPECT_EQ(tree->Nodes(clicks[0]).Key().toStdString(), current);
        EXPECT_EQ(tree->SelectedItem().Key().toStdString(), current);
        // Compared twice, with the copy taken at the report and with the selection now, so a
        // change before or after the report both show.
        EXPECT_EQ(text(selectedAtClick[0]), text(selected)) << "reported before the selection was whole";
        EXPECT_EQ(text(Selected()), text(selected));
        // Makes the next call count from zero. Tests that make several inputs without a check
        // clear both logs by hand.
        clicks.clear();
        selectedAtClick.clear();
    }
    std::vector<QStringList> selectedAtClick;
};

// Listed in tree order, the order SelectedNodes gives.
const QStringList TwoFaces = { QStringLiteral("Screen FontsArial"), QStringLiteral("LaserArial") };

TEST_F(Selection, CtrlClickAddsAndRemovesShiftClickTakesTheRangeAPlainClickOneNode)
{
    tree->SetSelectedItem(Key("Laser"));
    EXPECT_EQ(Selected(), QStringList { QStringLiteral("Laser") });
    Click("LaserArial");
    ExpectOneReport("LaserArial", { QStringLiteral("LaserArial") });
    Click("Screen FontsArial", Qt::ControlModifier);
    ExpectOneReport("Screen FontsArial", TwoFaces); // in tree order, not in the order clicked
    Click("Screen FontsFixed", Qt::ControlModifier);
    ExpectOneReport("Screen FontsFixed",
        { QStringLiteral("Screen FontsArial"), QStringLiteral("Screen FontsFixed"), QStringLiteral("LaserArial") });
    // The second Ctrl click takes Fixed out again, yet it remains the selected item: being current
    // and being selected are separate things.
    Click("Screen FontsFixed", Qt::ControlModifier);
    ExpectOneReport("Screen FontsFixed", TwoFaces);
    EXPECT_FALSE(Key("Screen FontsFixed").Item()->isSelected()) << "the selected item itself can be left out";

    // Shift takes the rows from the last plain or Ctrl click to this one.
    Click("Screen FontsFace 1");
    ExpectOneReport("Screen FontsFace 1", { QStringLiteral("Screen FontsFace 1") });
    Click("Screen FontsFace 4", Qt::ShiftModifier);
    ExpectOneReport("Screen FontsFace 4",
        { QStringLiteral("Screen FontsFace 1"), QStringLiteral("Screen FontsFace 2"),
            QStringLiteral("Screen FontsFace 3"), QStringLiteral("Screen FontsFace 4") });
    // The range is counted afresh from Face 1, the last plain click, so Face 3 and Face 4 drop out
    // and are not kept from the range before.
    Click("Screen FontsFace 2", Qt::ShiftModifier);
    ExpectOneReport(
        "Screen FontsFace 2", { QStringLiteral("Screen FontsFace 1"), QStringLiteral("Screen FontsFace 2") });

    // A plain click on one of them leaves it alone, at the press.
    Click("Screen FontsFace 1", Qt::ShiftModifier);
    clicks.clear();
    selectedAtClick.clear();
    // The Shift click before this cut the range down to Face 1 alone; adding Face 2 gives the two
    // rows checked next.
    Click("Screen FontsFace 2", Qt::ControlModifier);
    clicks.clear();
    selectedAtClick.clear();
    ASSERT_EQ(Selected().size(), 2) << Selected().join(QLatin1Char(',')).toStdString();
    Click("Screen FontsFace 1");
    ExpectOneReport("Screen FontsFace 1", { QStringLiteral("Screen FontsFace 1") });
    Click("Screen FontsFace 1");
    ExpectOneReport("Screen FontsFace 1", { QStringLiteral("Screen FontsFace 1") }); // clicked again: reported again

    // Beside the rows a click changes nothing.
    Click("Screen FontsFace 3", Qt::ControlModifier);
    clicks.clear();
    selectedAtClick.clear();
    // A point two pixels in from the lower right corner. Qt's extended selection by itself clears
    // on a plain click in empty space, so keeping both faces is a rule of the control.
    QTest::mouseClick(tree->Tree()->viewport(), Qt::LeftButton, {},
        QPoint(tree->Tree()->viewport()->width() - 2, tree->Tree()->viewport()->height() - 2));
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(Selected(), (QStringList { QStringLiteral("Screen FontsFace 1"), QStringLiteral("Screen FontsFace 3") }));
}

TEST_F(Selection, TheKeyboardAloneExtendsMovesWithoutSelectingAndToggles)
{
    Click("Screen FontsFace 5");
    clicks.clear();
    selectedAtClick.clear();
    // Both ends are included: faces(5, 7) gives Face 5, Face 6 and Face 7.
    const auto faces = [](int from, int to) {
        QStringList keys;
        for (int i = from; i <= to; ++i)
            keys << QStringLiteral("Screen FontsFace %1").arg(i);
        return keys;
    };
    Press(Qt::Key_Down, Qt::ShiftModifier);
    ExpectOneReport("Screen FontsFace 6", faces(5, 6));
    Press(Qt::Key_Down, Qt::ShiftModifier);
    ExpectOneReport("Screen FontsFace 7", faces(5, 7));
    // Going back shortens the range, because its fixed end is still Face 5.
    Press(Qt::Key_Up, Qt::ShiftModifier);
    ExpectOneReport("Screen FontsFace 6", faces(5, 6));

    // Ctrl moves the selected item alone; Ctrl+Space takes it in or out.
    Press(Qt::Key_Down, Qt::ControlModifier);
    Press(Qt::Key_Down, Qt::ControlModifier);
    // Two moves from Face 6 lead past Face 7 to Face 8, with the selection left at 5 and 6.
    ASSERT_EQ(clicks.size(), 2u) << "each move is reported";
    EXPECT_EQ(tree->SelectedItem().Key(), QStringLiteral("Screen FontsFace 8"));
    EXPECT_EQ(Selected(), faces(5, 6));
    clicks.clear();
    selectedAtClick.clear();
    // Takes in Face 8 and leaves a gap at 7, so the selection need not be one run of rows.
    Press(Qt::Key_Space, Qt::ControlModifier);
    ExpectOneReport("Screen FontsFace 8", faces(5, 6) + faces(8, 8));
    Press(Qt::Key_Up, Qt::ControlModifier);
    clicks.clear();
    selectedAtClick.clear();
    // Fills the gap at Face 7, giving 5 to 8; the next press opens it again.
    Press(Qt::Key_Space, Qt::ControlModifier);
    ExpectOneReport("Screen FontsFace 7", faces(5, 8));
    Press(Qt::Key_Space, Qt::ControlModifier);
    ExpectOneReport("Screen FontsFace 7", faces(5, 6) + faces(8, 8));

    // End, Home and the page keys with Shift take every row on the way, devices too.
    Press(Qt::Key_Down);
    // A plain arrow goes from Face 7 to Face 8, drops the rest and makes Face 8 the new fixed end.
    ExpectOneReport("Screen FontsFace 8", faces(8, 8));
    Press(Qt::Key_End, Qt::ShiftModifier);
    ExpectOneReport("LaserArial", faces(8, 39) + QStringList { QStringLiteral("Laser"), QStringLiteral("LaserArial") });
    // The range swings over to the other side of Face 8: the rows below it go, and the three rows
    // at the top plus Face 0 to Face 8 make twelve.
    Press(Qt::Key_Home, Qt::ShiftModifier);
    ExpectOneReport("Screen Fonts",
        QStringList {
            QStringLiteral("Screen Fonts"), QStringLiteral("Screen FontsArial"), QStringLiteral("Screen FontsFixed") }
            + faces(0, 8));
    // Moves from Screen Fonts to its Arial, which becomes the fixed end for the page keys.
    Press(Qt::Key_Down);
    clicks.clear();
    selectedAtClick.clear();
    // How far a page reaches depends on the row height, so only the two ends of the range and a
    // minimum size are checked.
    Press(Qt::Key_PageDown, Qt::ShiftModifier);
    ASSERT_EQ(clicks.size(), 1u);
    const QStringList paged = Selected();
    EXPECT_GT(paged.size(), 2);
    EXPECT_EQ(paged.first(), QStringLiteral("Screen FontsArial"));
    EXPECT_EQ(paged.last(), tree->SelectedItem().Key());
    EXPECT_EQ(selectedAtClick[0], paged);
    clicks.clear();
    selectedAtClick.clear();
    // This page up ends on the first row, above the fixed end, so only Screen Fonts and Arial
    // remain.
    Press(Qt::Key_PageUp, Qt::ShiftModifier);
    ExpectOneReport("Screen Fonts", { QStringLiteral("Screen Fonts"), QStringLiteral("Screen FontsArial") });

    // Ctrl+A takes every row in sight.
    tree->Nodes(4).SetExpanded(false);
    Press(Qt::Key_A, Qt::ControlModifier);
    ASSERT_EQ(clicks.size(), 1u);
    // Screen Fonts, Arial and Fixed, the forty faces and Laser: 44 of the 45 nodes, as Laser's own
    // Arial is hidden in its closed branch.
    EXPECT_EQ(Selected().size(), 1 + 2 + 40 + 1);
}

// The letters are matched with captions, as the key of Fixed begins with Screen. The search starts
// from the last row and wraps to the top, where Fixed is the first name with an f, ahead of the
// Face rows. The i still fits it, so two keys make one report.
TEST_F(Selection, TypingANameGoesToItAndSelectsItAlone)
{
    Click("Screen FontsArial");
    Click("LaserArial", Qt::ControlModifier);
    clicks.clear();
    selectedAtClick.clear();
    QTest::keyClicks(tree->Tree(), QStringLiteral("fi"));
    ExpectOneReport("Screen FontsFixed", { QStringLiteral("Screen FontsFixed") });
}

TEST_F(Selection, TheCodeSelectsOneOrManyAndReadsThemInTreeOrderWithoutReports)
{
    Click("Screen FontsFace 2");
    clicks.clear();
    selectedAtClick.clear();
    // Handed over out of order on purpose; they must come back sorted by their place in the tree.
    tree->SelectNodes({ &Key("LaserArial"), &Key("Screen FontsFace 3"), &Key("Screen Fonts") });
    EXPECT_EQ(Selected(),
        (QStringList {
            QStringLiteral("Screen Fonts"), QStringLiteral("Screen FontsFace 3"), QStringLiteral("LaserArial") }));
    // Changes only the current node: Fixed becomes the selected item without joining the three
    // selected nodes.
    tree->MoveSelectedItem(Key("Screen FontsFixed"));
    EXPECT_EQ(tree->SelectedItem().Key(), QStringLiteral("Screen FontsFixed"));
    EXPECT_EQ(Selected().size(), 3) << "moving the selected item selects nothing";
    tree->SetSelectedItem(Key("Screen FontsFace 9"));
    EXPECT_EQ(Selected(), QStringList { QStringLiteral("Screen FontsFace 9") });
    // A report may be put off until the event loop runs, so the loop gets a turn before the log is
    // found empty.
    QCoreApplication::processEvents();
    EXPECT_TRUE(clicks.empty());
    // Shift goes on from there, not from where the keys last were.
    Press(Qt::Key_Down, Qt::ShiftModifier);
    // The fixed end is Face 9, set by the code, and not Face 2, where the last click was.
    ExpectOneReport(
        "Screen FontsFace 10", { QStringLiteral("Screen FontsFace 9"), QStringLiteral("Screen FontsFace 10") });
}

TEST_F(Selection, CollapsingABranchTakesItsNodesOutOfTheSelection)
{
    Click("Screen FontsFace 2");
    Click("LaserArial", Qt::ControlModifier);
    Click("Screen FontsFace 3", Qt::ControlModifier);
    // Takes LaserArial out, and the next click puts it back. The set is then as before, but the
    // selected item is now LaserArial and lies outside the branch to be closed.
    Click("LaserArial", Qt::ControlModifier);
    Click("LaserArial", Qt::ControlModifier);
    clicks.clear();
    selectedAtClick.clear();
    ASSERT_EQ(Selected(),
        (QStringList { QStringLiteral("Screen FontsFace 2"), QStringLiteral("Screen FontsFace 3"),
            QStringLiteral("LaserArial") }));
    // The selected item is elsewhere: it stays, the collapsed faces go.
    tree->Nodes(1).SetExpanded(false);
    EXPECT_EQ(collapses, std::vector<std::int32_t> { 1 });
    // The hidden faces leave without a replacement; the branch is not selected in their place, as
    // the selected item was not inside it.
    EXPECT_EQ(Selected(), QStringList { QStringLiteral("LaserArial") });
    EXPECT_EQ(tree->SelectedItem().Key(), QStringLiteral("LaserArial"));
    EXPECT_TRUE(clicks.empty());
}

// A filter opens the branches it shows faces of; clearing it closes them again, and what goes out
// of sight leaves the selection then too. The branch holding the selected item stays open.
TEST_F(Selection, ABranchTheFilterClosesAgainTakesItsNodesOutOfTheSelection)
{
    // Closed beforehand so that it is the filter that opens it. The collapse caused here is then
    // wiped from the log.
    tree->Nodes(4).SetExpanded(false);
    collapses.clear();
    // One flag per node, all true, so the filter hides nothing and still opens the branches.
    std::vector<bool> shown(static_cast<std::size_t>(tree->NodeCount()), true);
    tree->SetFilter(shown, QStringLiteral("none"));
    ASSERT_TRUE(tree->Nodes(4).Expanded());
    Click("Screen FontsFace 1");
    Click("LaserArial", Qt::ControlModifier);
    // Ends on a face of the other device. Had LaserArial stayed the selected item, Laser would be
    // kept open and the case would not arise.
    Click("Screen FontsFace 2", Qt::ControlModifier);
    clicks.clear();
    selectedAtClick.clear();
    tree->ClearFilter();
    EXPECT_FALSE(tree->Nodes(4).Expanded());
    // LaserArial is out of sight again and so out of the selection; the two faces remain because
    // their branch stays open.
    EXPECT_EQ(Selected(), (QStringList { QStringLiteral("Screen FontsFace 1"), QStringLiteral("Screen FontsFace 2") }));
    EXPECT_TRUE(clicks.empty() && collapses.empty()) << "the filter raises no event";
}

// A screen reader selects rows through the tree's selection, outside any key or click: reported
// once, after the change.
TEST_F(Selection, ASelectionMadeOutsideAnyInputIsReportedOnce)
{
    tree->SetSelectedItem(Key("Screen FontsFace 1"));
    // Row 5 under the first device is Face 3: Arial is 0, Fixed 1, Face 0 is 2. Select adds it and
    // leaves the current row alone, so the report names Face 1.
    tree->Tree()->selectionModel()->select(
        tree->Tree()->model()->index(5, 0, tree->Tree()->model()->index(0, 0)), QItemSelectionModel::Select);
    EXPECT_TRUE(clicks.empty()) << "reported only once the change is whole";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !clicks.empty(); }, 5000));
    // Gives a second, unwanted report the chance to arrive before they are counted.
    QCoreApplication::processEvents();
    ExpectOneReport(
        "Screen FontsFace 1", { QStringLiteral("Screen FontsFace 1"), QStringLiteral("Screen FontsFace 3") });
}

} // namespace

namespace {

// Checks that the tree's accessible interface adds the one state and leaves role, table and cells
// working.
TEST_F(Selection, ScreenReadersAreToldSeveralRowsCanBeSelected)
{
    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(tree->Tree());
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->state().multiSelectable);
    // Everything else is as Qt's own interface tells it.
    EXPECT_EQ(view->role(), QAccessible::Tree);
    ASSERT_NE(view->tableInterface(), nullptr);
    tree->SelectNodes({ &Key("Screen FontsFace 3"), &Key("LaserArial") });
    // The two nodes lie in different branches and count as two rows of one table.
    EXPECT_EQ(view->tableInterface()->selectedRowCount(), 2);
    // Table rows are counted over the rows in sight from 0: Screen Fonts is row 0 and its Arial
    // row 1.
    QAccessibleInterface* cell = view->tableInterface()->cellAt(1, 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text(QAccessible::Name), QStringLiteral("Arial"));
    EXPECT_EQ(cell->parent(), view);
    // Asking again must return the same object, as screen readers hold on to it between queries.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(tree->Tree()), view) << "one interface for the tree";
}

} // namespace
