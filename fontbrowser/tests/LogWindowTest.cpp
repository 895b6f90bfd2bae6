/*
 * Checks the log window's placement, closing, layout and page text, mostly while it is open as a
 * modal window. Open queues the test's callback on a zero timer and then shows the window, so the
 * callback runs inside the modal event loop and Show returns once the window is unloaded. Each
 * Open makes a new window, so a place passes from one to the next through the settings store,
 * which the fixture makes fresh for each test.
 */
#include "MainWindowFixture.h"
#include "TestSupport.h"
#include "frmLog.h"
#include "runtime/Conversions.h"
#include "runtime/ErrObject.h"

#include <QTest>
#include <QTimer>

namespace {

class LogWindow : public MainWindowTest {
protected:
    // Opens a log window as its callers do, lets the user act on it, and waits until it is closed.
    void Open(const std::function<void(frmLog&)>& user, const QString& html = QStringLiteral("<p>log</p>"))
    {
        auto log = std::make_unique<frmLog>();
        log->Load();
        log->SetCaption(QStringLiteral("A log"));
        log->DisplayHTML(html);
        bool acted = false;
        // Queued before Show, because nothing after a modal Show runs until the window is closed.
        QTimer::singleShot(0, [&] {
            acted = true;
            testing_support::RunScripted([&] { user(*log); });
            // A callback that merely looked leaves the window open, and Show would then never
            // return. One that closed it is not unloaded twice.
            if (log->IsLoaded())
                log->Unload();
        });
        log->Show(ui::vbModal);
        EXPECT_TRUE(acted);
    }
    static std::array<double, 4> Place(const ui::Form& f) { return { f.Left(), f.Top(), f.Width(), f.Height() }; }
};

// Each window is closed in a different way after a move to a different place, so a way of closing
// that saves nothing shows up as a wrong place in the next window or in the stored values.
TEST_F(LogWindow, FirstOpensAtItsDefaultsAndThenWhereItWasClosed)
{
    Open([](frmLog& log) {
        EXPECT_EQ(Place(log), (std::array<double, 4> { 1000, 1000, 6615, 5730 }));
        EXPECT_EQ(log.Caption(), QStringLiteral("A log"));
        EXPECT_TRUE(log.Window()->isModal());
        log.Move(1500, 1200, 9000, 6000);
        QTest::keyClick(log.cmdOK->Widget(), Qt::Key_Return);
        EXPECT_FALSE(log.IsLoaded()) << "Enter closes it";
    });
    Open([](frmLog& log) {
        EXPECT_EQ(Place(log), (std::array<double, 4> { 1500, 1200, 9000, 6000 }));
        log.Move(300, 450, 7500, 6600);
        QTest::keyClick(log.cmdOK->Widget(), Qt::Key_Escape);
        EXPECT_FALSE(log.IsLoaded()) << "Esc closes it";
    });
    Open([](frmLog& log) {
        EXPECT_EQ(Place(log), (std::array<double, 4> { 300, 450, 7500, 6600 }));
        log.Move(600, 600, 8000, 7000);
        QTest::mouseClick(log.cmdOK->Widget(), Qt::LeftButton);
        EXPECT_FALSE(log.IsLoaded()) << "OK closes it";
    });
    EXPECT_EQ(Stored("Settings", "LogLeft"), QStringLiteral("600"));
    EXPECT_EQ(Stored("Settings", "LogHeight"), QStringLiteral("7000"));
}

TEST_F(LogWindow, ClosedMaximisedItOpensAtTheLastNormalPlace)
{
    Open([](frmLog& log) {
        log.Move(2000, 2000, 7000, 6000);
        log.cmdOK->Press();
    });
    Open([](frmLog& log) {
        // This window is closed while maximised. The place left by the first window must survive
        // that, so the maximised rectangle must not replace it in the store.
        log.SetWindowState(ui::vbMaximized);
        testing_support::Pump(20);
        log.cmdOK->Press();
    });
    Open([](frmLog& log) {
        EXPECT_EQ(log.WindowState(), ui::vbNormal);
        EXPECT_EQ(Place(log), (std::array<double, 4> { 2000, 2000, 7000, 6000 }));
    });
}

TEST_F(LogWindow, TheButtonAndThePageFollowEveryResize)
{
    Open([](frmLog& log) {
        // The last size is below the minimum of 400 by 350 pixels, so the window is held at 6000
        // by 5250 twips. The checks use ScaleWidth and ScaleHeight, not w and h, and so fit that
        // case too.
        for (const auto& [w, h] : { std::pair { 6615, 5730 }, std::pair { 12000, 9000 }, std::pair { 5000, 4000 } }) {
            log.Move(1000, 1000, w, h);
            testing_support::Pump(10);
            EXPECT_EQ(log.cmdOK->Width(), 1095);
            EXPECT_EQ(log.cmdOK->Height(), 315);
            EXPECT_EQ(log.cmdOK->Left() + log.cmdOK->Width(), log.ScaleWidth() - 180);
            EXPECT_EQ(log.cmdOK->Top() + log.cmdOK->Height(), log.ScaleHeight() - 60);
            EXPECT_EQ(log.webResults->Left(), 0);
            EXPECT_EQ(log.webResults->Top(), 0);
            EXPECT_EQ(log.webResults->Width(), log.ScaleWidth());
            // With a client height of H the button's top is H - 60 - 315, or H - 375, so the page
            // ends at H - 435.
            EXPECT_EQ(log.webResults->Height(), log.cmdOK->Top() - 60) << "the page ends 60 twips above the button";
        }
        // The button is in front of the status bar it stands over.
        const QWidgetList siblings = [&] {
            QWidgetList l;
            for (QObject* o : log.Client()->children())
                if (auto* w = qobject_cast<QWidget*>(o))
                    l << w;
            return l;
        }();
        // Qt keeps child widgets in stacking order, the front one last, so the higher index is the
        // one drawn on top.
        EXPECT_GT(siblings.indexOf(log.cmdOK->Widget()), siblings.indexOf(log.sbStatus->Widget()));
        EXPECT_TRUE(log.cmdOK->Widget()->isVisible());
    });
}

TEST_F(LogWindow, AFragmentIsTheBodyAsGiven)
{
    const QString html = QStringLiteral("<p>Version 1.1</p><p><b>Fixed</b>: the splitter.</p><p>Version 1.0</p>");
    Open([&](frmLog& log) { EXPECT_EQ(log.webResults->Document().Body().InnerHTML(), html); }, html);
}

TEST_F(LogWindow, ASizeBelowTheMinimumIsHeldAtItAndMinimisingIsNoFailure)
{
    Open([&](frmLog& log) {
        log.SetWindowState(ui::vbMinimized);
        testing_support::Pump(20);
        log.SetWindowState(ui::vbNormal);
        log.Move(1000, 1000, 1500, 300); // would leave no room for the page above the button
        testing_support::Pump(20);
        EXPECT_EQ(log.Width(), ui::TwipsX(400));
        EXPECT_EQ(log.Height(), ui::TwipsY(350));
        EXPECT_GT(log.webResults->Height(), 0);
        EXPECT_TRUE(boxes->shown.empty());
        EXPECT_TRUE(log.IsLoaded());
    });
}

TEST_F(LogWindow, APlacementThatIsNoNumberFailsTheLoadAndNamesTheSetting)
{
    Store("Settings", "LogWidth", QStringLiteral("wide"));
    frmLog log;
    try {
        log.Load();
        ADD_FAILURE() << "the load went through";
    } catch (const rt::RuntimeError& e) {
        EXPECT_EQ(e.Number(), rt::errTypeMismatch);
        EXPECT_EQ(e.Description(),
            QStringLiteral("Type mismatch in ") + rt::SettingsFilePath(QStringLiteral("Glyphx"))
                + QStringLiteral(", [Settings] LogWidth"));
    }
    // TearDown fails a test that leaves a form counted in rt::Forms, so the form is unloaded
    // although its load threw.
    log.Unload();
}

struct StoredLogPlace {
    const char* left;
    const char* top;
    const char* width;
    const char* height;
    std::array<double, 4> opened;
};

class LogPlaceAtOpen : public LogWindow, public ::testing::WithParamInterface<StoredLogPlace> { };

// The offscreen screen is 800 by 800 pixels (12000 by 12000 twips): the window opens on it, no
// bigger than it and no smaller than 400 by 350 pixels, and a place partly on it stays as stored.
TEST_P(LogPlaceAtOpen, OpensOnTheScreenWhateverWasStored)
{
    const StoredLogPlace& c = GetParam();
    Store("Settings", "LogLeft", QString::fromUtf8(c.left));
    Store("Settings", "LogTop", QString::fromUtf8(c.top));
    Store("Settings", "LogWidth", QString::fromUtf8(c.width));
    Store("Settings", "LogHeight", QString::fromUtf8(c.height));
    Open([&](frmLog& log) {
        EXPECT_EQ(Place(log), c.opened);
        EXPECT_GT(log.webResults->Height(), 0) << "the page has room";
        EXPECT_TRUE(boxes->shown.empty());
    });
    // Open has unloaded the window by now. A stored width of "0" was opened at 6000, and 6000 is
    // what must be stored back.
    EXPECT_EQ(Stored("Settings", "LogWidth"), rt::NumberText(c.opened[2])) << "saved as it was shown";
}

// A width of 500000 comes down to the screen's 12000, and zero or negative sizes rise to the
// minimum. A place wholly off the screen is pulled in: 90000 becomes 12000 - 6615 = 5385. At -3000
// the window still shows 6615 - 3000 = 3615 twips of its width, so it stays.
INSTANTIATE_TEST_SUITE_P(Table, LogPlaceAtOpen,
    ::testing::Values(StoredLogPlace { "1000", "1000", "500000", "500000", { 1000, 1000, 12000, 12000 } },
        StoredLogPlace { "1000", "1000", "-6615", "-1", { 1000, 1000, 6000, 5250 } },
        StoredLogPlace { "1000", "1000", "0", "0", { 1000, 1000, 6000, 5250 } },
        StoredLogPlace { "-90000", "-90000", "6615", "5730", { 0, 0, 6615, 5730 } },
        StoredLogPlace { "90000", "2000", "6615", "5730", { 12000 - 6615, 2000, 6615, 5730 } },
        StoredLogPlace { "-3000", "-1500", "6615", "5730", { -3000, -1500, 6615, 5730 } }));

} // namespace
