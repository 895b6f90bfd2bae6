/*
 * Drives the menus, toolbar, image list, docked bars, label and timer through real Qt objects and
 * compares what the wrappers report with what Qt shows. Where a control needs a window, the test
 * builds a ui::Form, hands it the control through Add and then acts by triggers, clicks or new
 * sizes. The docking and timer tests run the event loop with Pump before they look. Positions are
 * in twips, 15 to a pixel here, while Qt geometry is in pixels.
 */
#include "TestSupport.h"
#include "runtime/ErrObject.h"
#include "ui/CoolBar.h"
#include "ui/Form.h"
#include "ui/ImageList.h"
#include "ui/Label.h"
#include "ui/Menu.h"
#include "ui/StatusBar.h"
#include "ui/Timer.h"
#include "ui/Toolbar.h"

#include <QAction>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QPixmap>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

using testing_support::ErrorOf;

// A new QPixmap holds undefined pixels until it is filled, and it needs the Qt application object
// to exist first.
QIcon Dot()
{
    QPixmap p(16, 16);
    p.fill(Qt::red);
    return QIcon(p);
}

// Triggering a checkable QAction flips its own check, and the item must not let that through:
// Checked() stays as SetChecked left it, both inside Click and after it. The handler decides the
// new state.
TEST(MenuItem, ChoosingAnItemRunsClickAndLeavesTheCheckToIt)
{
    ui::Form f(QStringLiteral("f"));
    ui::Menu* menu = f.AddMenu(QStringLiteral("mnuView"), QStringLiteral("&View"));
    ui::MenuItem* item = menu->AddItem(QStringLiteral("mnuViewBold"), QStringLiteral("&Bold"));
    ui::MenuItem* sep = menu->AddItem(QStringLiteral("mnuViewSplit"), QStringLiteral("-"));
    item->SetChecked(false);
    int clicks = 0;
    // Starts true so that the later EXPECT_FALSE proves the handler ran and read the item.
    bool checkSeen = true;
    item->Click = [&] {
        ++clicks;
        checkSeen = item->Checked();
    };
    item->Action()->trigger();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(checkSeen);
    EXPECT_FALSE(item->Checked());
    EXPECT_FALSE(item->Action()->isChecked()) << "the shown check is the item's own";
    item->SetChecked(true);
    item->Action()->trigger();
    EXPECT_TRUE(item->Checked());
    EXPECT_TRUE(sep->IsSeparator());
    EXPECT_EQ(sep->Caption(), QStringLiteral("-"));
    EXPECT_EQ(menu->Caption(), QStringLiteral("&View"));
}

// Unlike a menu item, the button changes its value first and then reports, so two clicks from 0
// record 1 and then 0. SetValue(1) changes the value but adds nothing to seen.
TEST(Toolbar, ACheckButtonFlipsBeforeTheClickIsReportedAndCodeReportsNothing)
{
    ui::Form f(QStringLiteral("f"));
    f.Load();
    ui::ImageList images(QStringLiteral("img"), QSize(16, 16));
    images.Add(QStringLiteral("Bold"), Dot());
    auto* tb = f.Add(std::make_unique<ui::Toolbar>(QStringLiteral("tb"), f.Client()));
    tb->SetImageList(&images);
    ui::ToolbarButton* bold
        = tb->AddButton(QStringLiteral("Bold"), QStringLiteral("Bold"), QStringLiteral("tip"), ui::tbrCheck);
    std::vector<std::int32_t> seen;
    tb->ButtonClick = [&](ui::ToolbarButton& b) { seen.push_back(b.Value()); };
    f.Show();

    QWidget* button = static_cast<QToolBar*>(tb->Widget())->widgetForAction(bold->Action());
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(seen, (std::vector<std::int32_t> { 1, 0 }));

    bold->SetValue(1);
    EXPECT_EQ(bold->Value(), 1);
    EXPECT_EQ(seen.size(), 2u) << "setting the value is not a click";
    EXPECT_EQ(bold->ToolTipText(), QStringLiteral("tip"));
    EXPECT_FALSE(bold->Action()->icon().isNull());
    EXPECT_EQ(&tb->Button(1), bold);
    EXPECT_EQ(ErrorOf([&] { tb->Button(QStringLiteral("bold")); }), rt::errElementNotFound)
        << "keys are case-sensitive";
    EXPECT_EQ(ErrorOf([&] { tb->Button(2); }), rt::errElementNotFound);
    f.Unload();
}

// Printer, added second, is Key(2), so index 0 lies outside the list. A repeated key, a bad index
// and an unknown key each raise an error instead of giving an empty image.
TEST(ImageList, ImagesByIndexAndKey)
{
    ui::ImageList images(QStringLiteral("img"), QSize(16, 16));
    images.Add(QStringLiteral("Screen"), Dot());
    images.Add(QStringLiteral("Printer"), Dot());
    EXPECT_EQ(images.Count(), 2);
    EXPECT_EQ(images.Key(2), QStringLiteral("Printer"));
    EXPECT_EQ(ErrorOf([&] { images.Add(QStringLiteral("Screen"), Dot()); }), rt::errDuplicateKey);
    EXPECT_EQ(ErrorOf([&] { images.Item(0); }), rt::errElementNotFound);
    EXPECT_EQ(ErrorOf([&] { images.Item(QStringLiteral("Vector")); }), rt::errElementNotFound);
}

// The same check runs after the first layout, after a resize and after both bars were hidden and
// only the status bar shown again, so a hidden cool bar must still report its place and full
// width.
TEST(DockedControls, StayAtTheirEdgesThroughResizesAndVisibilityChanges)
{
    ui::Form f(QStringLiteral("f"));
    f.AddMenu(QStringLiteral("m"), QStringLiteral("&M"));
    f.Load();
    auto* cool = f.Add(std::make_unique<ui::CoolBar>(QStringLiteral("cb"), f.Client()));
    auto* tb = f.Add(std::make_unique<ui::Toolbar>(QStringLiteral("tb"), cool->Band()));
    tb->AddButton(QStringLiteral("A"), {}, {}, ui::tbrCheck);
    cool->SetBandChild(*tb);
    auto* status = f.Add(std::make_unique<ui::StatusBar>(QStringLiteral("sb"), f.Client()));
    status->AddPanel({}, 0, {});
    status->AddPanel(QStringLiteral("Bold"), 500, QStringLiteral("tip"));
    f.Move(0, 0, 9000, 6000);
    f.Show();
    testing_support::Pump(20);

    const auto check = [&] {
        EXPECT_EQ(cool->Top(), 0);
        EXPECT_EQ(cool->Left(), 0);
        EXPECT_EQ(cool->Width(), f.ScaleWidth());
        EXPECT_EQ(status->Top() + status->Height(), f.ScaleHeight());
        EXPECT_EQ(status->Width(), f.ScaleWidth());
    };
    check();
    EXPECT_GT(cool->Height(), 0);
    EXPECT_EQ(status->Height(), 375);
    f.Move(0, 0, 12000, 8000);
    testing_support::Pump(20);
    check();
    cool->SetVisible(false);
    status->SetVisible(false);
    EXPECT_FALSE(cool->Visible());
    status->SetVisible(true);
    testing_support::Pump(20);
    check();

    EXPECT_EQ(status->Panels(QStringLiteral("Bold")).ToolTipText(), QStringLiteral("tip"));
    // Index 2 and the key Bold reach the same panel. The first panel was added with an empty key,
    // and an empty key must not find it.
    status->Panels(2).SetText(QStringLiteral("Bold"));
    EXPECT_EQ(status->Panels(QStringLiteral("Bold")).Text(), QStringLiteral("Bold"));
    EXPECT_EQ(ErrorOf([&] { status->Panels(QString()); }), rt::errElementNotFound) << "the unkeyed panel has no key";
    EXPECT_EQ(ErrorOf([&] { status->Panels(3); }), rt::errElementNotFound);
    f.Unload();
}

TEST(StatusBar, PanelsWidenToTheirTextInTheUsersFontButNeverBelowTheirGivenWidth)
{
    ui::Form f(QStringLiteral("f"));
    f.Load();
    auto* status = f.Add(std::make_unique<ui::StatusBar>(QStringLiteral("sb"), f.Client()));
    // A large font makes the given widths too narrow for the words.
    QFont big = status->Widget()->font();
    big.setPointSize(big.pointSize() * 2);
    status->Widget()->setFont(big);
    status->AddPanel({}, 0, {});
    const std::vector<std::pair<QString, double>> panels { { QStringLiteral("Bold"), 500 },
        { QStringLiteral("Italic"), 520 }, { QStringLiteral("Underline"), 860 },
        { QStringLiteral("Strikethrough"), 1130 }, { QStringLiteral("Spare"), 3000 } };
    for (const auto& [key, width] : panels)
        status->AddPanel(key, width, {});
    f.Move(0, 0, 15000, 6000);
    f.Show();
    for (const auto& [key, width] : panels)
        status->Panels(key).SetText(key == QStringLiteral("Spare") ? QStringLiteral("x") : key);
    // New text only marks the layout as out of date; activate() redoes it at once, without the
    // event loop.
    status->Widget()->layout()->activate();

    for (const auto& [key, width] : panels) {
        auto* label = status->Widget()->findChild<QLabel*>(key);
        ASSERT_NE(label, nullptr) << key.toStdString();
        const QFontMetrics fm(label->font());
        const QMargins m = label->contentsMargins();
        const int needed = fm.horizontalAdvance(label->text()) + m.left() + m.right() + 2 * label->margin();
        EXPECT_GE(label->width(), needed) << key.toStdString();
        EXPECT_GE(label->width(), ui::PixelsX(width)) << key.toStdString();
        // Whole pixels may lose part of the width: 500 twips is 33.3 pixels, and 33 pixels read
        // back as 495, within the one pixel allowed.
        EXPECT_GE(status->Panels(key).Width(), width - ui::TwipsX(1)) << key.toStdString();
    }
    f.Unload();
}

// A control reports the twips last set until its widget is moved by Qt; from then on they come
// from the pixels.
TEST(Control, PlacesInTwipsReadBackAsSetAndRefuseNegativeSizes)
{
    ui::Form f(QStringLiteral("f"));
    auto* label = f.Add(std::make_unique<ui::Label>(QStringLiteral("lbl"), f.Client()));
    label->Move(2500, 100, 1234, 45);
    EXPECT_EQ(label->Left(), 2500);
    EXPECT_EQ(label->Width(), 1234);
    EXPECT_EQ(label->Height(), 45);
    // Rounded to the nearest pixel: 2500 / 15 = 166.7 gives 167 and 1234 / 15 = 82.3 gives 82.
    // Worked back from pixels these would be 2505 and 1230, so the set twips have to be kept
    // apart.
    EXPECT_EQ(label->Widget()->geometry(), QRect(167, 7, 82, 3));
    EXPECT_EQ(ErrorOf([&] { label->Move(0, 0, 10, -1); }), rt::errInvalidPropertyValue);
    EXPECT_EQ(label->Width(), 1234) << "a refused move leaves the control where it was";
    label->Widget()->move(10, 10);
    EXPECT_EQ(label->Left(), 150) << "moved by other means, the twips follow the pixels";
    label->SetVisible(false);
    EXPECT_FALSE(label->Visible());
    label->SetVisible(true);
    EXPECT_TRUE(label->Visible()) << "its own setting, though its window is hidden";
}

// Needs the Glyphary test fonts installed, as a face that is not there is refused. A refused name
// or size leaves the font as it was.
TEST(Label, TakesOnlyAScreenFaceAndAHiddenOneShowsInTheLastFontSet)
{
    ui::Form f(QStringLiteral("f"));
    auto* label = f.Add(std::make_unique<ui::Label>(QStringLiteral("lbl"), f.Client()));
    label->SetFontName(QStringLiteral("Glyphary Serif"));
    EXPECT_EQ(label->Widget()->font().family(), QStringLiteral("Glyphary Serif")) << "its window not shown yet";
    EXPECT_EQ(ErrorOf([&] { label->SetFontName(QStringLiteral("No Such Face")); }), rt::errInvalidPropertyValue);
    EXPECT_EQ(ErrorOf([&] { label->SetFontSize(0); }), rt::errInvalidPropertyValue);
    EXPECT_EQ(label->FontName(), QStringLiteral("Glyphary Serif"));

    label->SetVisible(false);
    label->SetFontName(QStringLiteral("Glyphary Sans"));
    label->SetFontSize(14);
    label->SetFontBold(true);
    EXPECT_EQ(label->FontName(), QStringLiteral("Glyphary Sans"));
    EXPECT_EQ(label->FontSize(), 14.0f);
    label->SetVisible(true);
    // The getters already answered while the label was hidden; the widget's font is tested only
    // once the label is visible again, so the moment it is applied is left open.
    const QFont shown = label->Widget()->font();
    EXPECT_EQ(shown.family(), QStringLiteral("Glyphary Sans"));
    EXPECT_EQ(shown.pointSizeF(), 14.0);
    EXPECT_TRUE(shown.bold());
}

// An interval of 0 gives no ticks though Enabled() is true, and a later interval of 10 starts them
// without enabling again.
TEST(Timer, TicksOnlyWhileEnabledWithAnInterval)
{
    ui::Timer t(QStringLiteral("tmr"));
    int ticks = 0;
    t.Tick = [&] { ++ticks; };
    t.SetInterval(0);
    t.SetEnabled(true);
    EXPECT_TRUE(t.Enabled());
    testing_support::Pump(50);
    EXPECT_EQ(ticks, 0);
    t.SetInterval(10);
    testing_support::Pump(100);
    EXPECT_GT(ticks, 0);
    t.SetEnabled(false);
    const int stopped = ticks;
    testing_support::Pump(50);
    EXPECT_EQ(ticks, stopped);
}

// A handler that throws must not take the program down: each control's event holds it.
TEST(Events, NothingAHandlerThrowsLeavesTheEvent)
{
    const std::vector<std::pair<const char*, std::function<void()>>> throws = {
        { "our error", [] { rt::Raise(rt::errOverflow); } },
        { "a standard exception", [] { throw std::runtime_error("boom"); } },
        { "anything else", [] { throw 42; } },
    };
    for (const auto& [what, raise] : throws) {
        ui::Form f(QStringLiteral("f"));
        f.Load();
        int reached = 0;
        // In C++17 a default capture does not take in a structured binding, so raise is copied by
        // name. The count rises before the throw, as nothing after it runs.
        const auto handler = [&, raise = raise] {
            ++reached;
            raise();
        };
        ui::Menu* menu = f.AddMenu(QStringLiteral("mnu"), QStringLiteral("&M"));
        ui::MenuItem* item = menu->AddItem(QStringLiteral("mnuItem"), QStringLiteral("&Item"));
        item->Click = handler;
        item->Action()->trigger();

        ui::Toolbar* bar = f.Add(std::make_unique<ui::Toolbar>(QStringLiteral("tb"), f.Client()));
        bar->AddButton(QStringLiteral("Bold"), QString(), QStringLiteral("Bold"), ui::tbrDefault);
        bar->ButtonClick = [&](ui::ToolbarButton&) { handler(); };
        bar->Button(1).Action()->trigger();

        ui::Timer timer(QStringLiteral("tmr"));
        // Switched off first because handler() throws and would skip anything after it; more ticks
        // could then push the count past 3.
        timer.Tick = [&] {
            timer.SetEnabled(false);
            handler();
        };
        timer.SetInterval(5);
        timer.SetEnabled(true);
        // The menu and toolbar events come during trigger(), but the tick needs the event loop.
        // After 100 rounds the wait ends, so a silent timer fails the test instead of hanging it.
        for (int i = 0; i < 100 && reached < 3; ++i)
            testing_support::Pump(5);
        EXPECT_EQ(reached, 3) << what;
    }
}

} // namespace
