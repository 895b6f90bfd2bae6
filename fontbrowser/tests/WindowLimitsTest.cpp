/*
 * Tests the size limits at two levels: the message filter alone, given a hand-built structure,
 * then the real main and log windows. The fixture tests also cover the subclassing of the preview,
 * where a right click opens no menu until the subclassing is stopped, and a start that fails for
 * want of the subclassing class. Start() may return null, so tests that go on to use the form
 * assert the pointer first. Move, Width and Height work in twips, whereas the Qt sizes are in
 * pixels.
 */
#include "MainWindowFixture.h"
#include "clsMinMax.h"
#include "frmLog.h"

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QTest>
#include <QWebEngineView>

#include <cstring>

namespace {

// The track sizes are nonzero, so a test can tell a limit the filter left alone from one it
// overwrote with 0. The empty braces zero whatever is not assigned here, which the later memcmp
// relies on.
user::MINMAXINFO PlatformAnswer()
{
    user::MINMAXINFO info {};
    info.ptMaxSize = { 1280, 1000 };
    info.ptMaxPosition = { 0, 24 };
    info.ptMinTrackSize = { 4, 30 };
    info.ptMaxTrackSize = { 1284, 1030 };
    return info;
}

// Each coordinate is judged by itself: one that is zero or negative sets no limit, and the
// platform's value is then the wanted one.
struct FilterCase {
    const char* what;
    user::POINT min, max;
    user::POINT wantMin, wantMax;
};

TEST(clsMinMax, AnswersTheSizeQueryWithThePositiveLimitsAndCancelsIt)
{
    const user::MINMAXINFO platform = PlatformAnswer();
    // In the last row the minimum of -5 by 200 becomes 4 by 200: -5 is passed over and the
    // platform's 4 stays, while 200 replaces 30. Likewise a maximum of 900 by -1 becomes 900 by
    // 1030.
    const FilterCase cases[] = {
        { "both limits left at 0", { 0, 0 }, { 0, 0 }, platform.ptMinTrackSize, platform.ptMaxTrackSize },
        { "only a minimum", { 500, 300 }, { 0, 0 }, { 500, 300 }, platform.ptMaxTrackSize },
        { "only a maximum height", { 0, 0 }, { 0, 700 }, platform.ptMinTrackSize, { 1284, 700 } },
        { "negative values", { -5, 200 }, { 900, -1 }, { 4, 200 }, { 900, 1030 } },
    };
    for (const FilterCase& c : cases) {
        // A new filter for each row, so that limits set by one row cannot show up in the next.
        const com::ComPtr<clsMinMax> filter = com::Make<clsMinMax>();
        filter->SetMinTrackSize(c.min.x, c.min.y);
        filter->SetMaxTrackSize(c.max.x, c.max.y);
        user::MINMAXINFO info = platform;
        // 36 is the identifier the filter itself gives through get_MessageID, as the next test
        // checks.
        std::int32_t msg = 36;
        // The message carries the address of info, so the filter's changes land directly in this
        // local copy and platform stays as the reference.
        user::LONG_PTR w = 0, l = reinterpret_cast<user::LONG_PTR>(&info);
        com::VARIANT_BOOL cancel = com::VARIANT_FALSE;
        user::LRESULT result = 0;
        // Through the filter interface, as the subclassing library calls it.
        Oskadel::_iFilter& asFilter = *filter.Get();
        ASSERT_EQ(asFilter.ProcessMessage(7, &msg, &w, &l, &cancel, &result), com::S_OK) << c.what;
        EXPECT_EQ(result, 1) << c.what;
        // VARIANT_TRUE is -1, so a filter that stored 1 would fail here.
        EXPECT_EQ(cancel, com::VARIANT_TRUE) << c.what;
        EXPECT_EQ(info.ptMinTrackSize.x, c.wantMin.x) << c.what;
        EXPECT_EQ(info.ptMinTrackSize.y, c.wantMin.y) << c.what;
        EXPECT_EQ(info.ptMaxTrackSize.x, c.wantMax.x) << c.what;
        EXPECT_EQ(info.ptMaxTrackSize.y, c.wantMax.y) << c.what;
        // These points lie before the two track sizes; equal bytes show that the filter wrote
        // nothing but the limits.
        EXPECT_EQ(std::memcmp(&info, &platform, 3 * sizeof(user::POINT)), 0) << c.what << ": the first three points";
    }
}

// Uses the overload that takes the message by value and returns the result. A minimum is set
// first, so the filter has something it could wrongly apply.
TEST(clsMinMax, LeavesEveryOtherMessageAlone)
{
    const com::ComPtr<clsMinMax> filter = com::Make<clsMinMax>();
    filter->SetMinTrackSize(500, 300);
    std::int32_t id = 0;
    ASSERT_EQ(filter->get_MessageID(&id), com::S_OK);
    EXPECT_EQ(id, 36);
    // 35 and 37 are the neighbours of 36 and -36 is its negative, which catches a comparison by
    // range or by magnitude.
    for (std::int32_t msg : { 0, 35, 37, 516, -36 }) {
        // lParam is no structure here: a filter that read it would crash.
        user::LONG_PTR w = 3, l = 0;
        com::VARIANT_BOOL cancel = com::VARIANT_FALSE;
        EXPECT_EQ(filter->ProcessMessage(7, msg, w, l, cancel), 0) << msg;
        EXPECT_EQ(cancel, com::VARIANT_FALSE) << msg;
        EXPECT_EQ(w, 3) << msg;
    }
}

class WindowLimits : public MainWindowTest { };

TEST_F(WindowLimits, TheMainWindowCannotBeMadeSmallerThan500By300)
{
    frmMain* f = Start();
    ASSERT_NE(f, nullptr);
    // Qt's minimumSize leaves out the window frame. The difference between the two sizes is added
    // back to get the outer size: with a frame of 4 by 30, the inner minimum would have to be 496
    // by 270.
    const QSize frame = f->Window()->frameGeometry().size() - f->Window()->size();
    EXPECT_EQ(f->Window()->minimumSize() + frame, QSize(500, 300)) << "the limit is of the outer size";
    EXPECT_EQ(f->Window()->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)) << "no maximum of our own";

    // At 15 twips to the pixel (12000 for 800) this asks for 200 by 133 pixels, below both limits,
    // so both dimensions must be raised.
    f->Move(1000, 1000, 3000, 2000);
    testing_support::Pump(20);
    EXPECT_EQ(f->Width(), ui::TwipsX(500));
    EXPECT_EQ(f->Height(), ui::TwipsY(300));
    // The preview's right edge must meet the inner width, which fails if the layout used the width
    // asked for instead of the one granted.
    EXPECT_EQ(f->webDisplay->Left() + f->webDisplay->Width(), f->ScaleWidth()) << "laid out at the size it has";

    // As big as the whole (800 by 800 offscreen) screen: no limit of ours below the screen's.
    f->Move(1000, 1000, 12000, 12000);
    EXPECT_EQ(f->Width(), 12000);
    EXPECT_EQ(f->Height(), 12000);
    f->Unload();
    // Read only after Unload, and expected in twips, the unit of Width.
    EXPECT_EQ(Stored("Settings", "MainWidth"), QStringLiteral("12000"));
}

// The form is made directly, without Start(), so Load and Unload are called by hand around the
// checks.
TEST_F(WindowLimits, TheLogWindowCannotBeMadeSmallerThan400By350)
{
    frmLog log;
    log.Load();
    const QSize frame = log.Window()->frameGeometry().size() - log.Window()->size();
    EXPECT_EQ(log.Window()->minimumSize() + frame, QSize(400, 350));
    EXPECT_EQ(log.Window()->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    // 100 twips is less than 7 pixels, far below either limit.
    log.Move(0, 0, 100, 100);
    EXPECT_EQ(log.Width(), ui::TwipsX(400));
    EXPECT_EQ(log.Height(), ui::TwipsY(350));
    log.Unload();
}

// The visible pop-up menu, if any.
QMenu* OpenMenu()
{
    // A pop-up menu is a top-level widget of its own, so it is not looked for among the form's
    // children. Hidden menus are skipped because a closed one may still exist.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* menu = qobject_cast<QMenu*>(w); menu && menu->isVisible())
            return menu;
    return nullptr;
}

// Clicks the preview with the right button, as a user does, and waits a while for a menu.
QMenu* RightClickPreview(frmMain& f)
{
    QWidget* input = user::WidgetFromHandle(f.webDisplay->InputWindow());
    // A non-fatal check, since the fatal ASSERT macros cannot be used in a function that returns a
    // value.
    EXPECT_NE(input, static_cast<QWidget*>(f.webDisplay->View())) << "the widget WebEngine renders into";
    const QPoint at(40, 40);
    QTest::mousePress(input, Qt::RightButton, {}, at);
    QTest::mouseRelease(input, Qt::RightButton, {}, at);
    QMenu* menu = nullptr;
    // Stops at the first menu found. When none opens, all 40 rounds of Pump(25) run before null is
    // returned, so a menu that is slow to appear is not mistaken for none.
    for (int i = 0; i < 40 && !menu; ++i) {
        testing_support::Pump(25);
        menu = OpenMenu();
    }
    return menu;
}

TEST_F(WindowLimits, TheRightButtonDoesNothingOnThePreview)
{
    frmMain* f = Start();
    ASSERT_NE(f, nullptr);
    // Selecting the node and calling its click handler puts a font page in the preview, which the
    // check for the font tag below depends on.
    f->tvFontTree->SetSelectedItem(f->tvFontTree->Nodes(2));
    f->tvFontTree_NodeClick(f->tvFontTree->SelectedItem());
    EXPECT_EQ(RightClickPreview(*f), nullptr) << "no context menu with Back and Reload";
    const QString page = PageOf(*f);
    EXPECT_TRUE(page.contains(QStringLiteral("<font"))) << "the page is still there";

    // Without the subclassing the same click opens the page's menu: the click above was real.
    ASSERT_EQ(f->m_cSubClassBrowser->StopSubclass(), com::S_OK);
    QMenu* menu = RightClickPreview(*f);
    ASSERT_NE(menu, nullptr);
    // Left open, the menu would be found by a later OpenMenu.
    menu->close();
}

TEST_F(WindowLimits, AStartFailsWhenTheSubclassingLibraryCannotBeCreated)
{
    // The user's registration names a library that loads but serves no such class; it wins over the
    // build's (one that does not load would give way to it).
    QFile file(qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/glyphary/classes/liboskadel.classes"));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Kept in full so that the same bytes can be put back after the start.
    const QByteArray registration = file.readAll();
    ASSERT_TRUE(registration.contains("9D2CAEE8-537E-4788-BFD0-48208A78FCDC"));
    // Truncating also moves the file position back to 0, so the write begins at the start of the
    // file.
    file.resize(0);
    // CoGetClassObject stops at the first library that loads and asks only that one for the class,
    // so its refusal is final.
    file.write("[Class {9D2CAEE8-537E-4788-BFD0-48208A78FCDC}]\nLibrary=" COMTEST_SERVER "\n");
    // The registry reads the file by its path, so the text must leave QFile's buffer before
    // Start().
    file.flush();
    // Not an ASSERT: the test must go on to restore the registration even if this fails.
    EXPECT_EQ(Start(), nullptr);
    file.resize(0);
    file.write(registration);
    file.close();
    // Fatal, because the lines below index the first box.
    ASSERT_EQ(boxes->shown.size(), 1u);
    EXPECT_EQ(boxes->shown[0].prompt, StartupFailureText);
    EXPECT_EQ(boxes->shown[0].style, 16);
}

} // namespace
