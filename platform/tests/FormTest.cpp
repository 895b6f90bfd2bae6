/*
 * Drives ui::Form through load, show, move, unload and modal show on real Qt windows, checking
 * each step against the rt::Forms list, the window handle and the widget beneath. RecordingForm
 * counts its handler calls and can throw from them, while WaitingForm runs other events inside its
 * load. A modal show blocks its caller, so those tests queue a timer first and act from inside it.
 * Tests leave no form loaded, because some of them expect rt::Forms to be empty at the end.
 */
#include "ui/Form.h"
#include "TestSupport.h"
#include "runtime/ErrObject.h"
#include "runtime/Forms.h"
#include "ui/CommonDialog.h"
#include "ui/Menu.h"

#include <QApplication>
#include <QMenuBar>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

class RecordingForm : public ui::Form {
public:
    // The menu puts a menu bar in the window, and the geometry test needs its height to tell the
    // client area from the window.
    explicit RecordingForm(const QString& name, bool withMenu = true)
        : ui::Form(name)
    {
        if (withMenu)
            AddMenu(QStringLiteral("mnuFile"), QStringLiteral("&File"))
                ->AddItem(QStringLiteral("x"), QStringLiteral("E&xit"));
    }
    int loads = 0, unloads = 0, resizes = 0;
    bool throwOnUnload = false, throwOnResize = false;
    std::function<void()> onUnload;

protected:
    void Form_Load() override { ++loads; }
    void Form_Unload(int&) override
    {
        // Counted before anything can throw, so a failing handler still shows as having run.
        ++unloads;
        if (onUnload)
            onUnload();
        if (throwOnUnload)
            throw std::runtime_error("unload failed");
    }
    // Fails with the runtime's own error type, where the unload handler fails with a standard
    // exception, so both kinds get tried.
    void Form_Resize() override
    {
        ++resizes;
        if (throwOnResize)
            rt::Raise(rt::errInternal);
    }
};

TEST(Form, LoadsHiddenAndShowsWhenAsked)
{
    RecordingForm f(QStringLiteral("f"));
    EXPECT_FALSE(f.IsLoaded());
    f.Load();
    EXPECT_TRUE(f.IsLoaded());
    EXPECT_EQ(f.loads, 1);
    EXPECT_TRUE(rt::Forms::Contains(&f));
    EXPECT_TRUE(user::IsWindow(f.hWnd()));
    // Loading already gives the form a live handle and a place in the list; only Show puts it on
    // screen.
    EXPECT_FALSE(f.Window()->isVisible());
    f.Show();
    EXPECT_TRUE(f.Window()->isVisible());
    EXPECT_EQ(f.loads, 1) << "showing a loaded window does not load it again";
    f.Unload();
}

TEST(Form, GeometryIsInTwipsAndReadsBackAsSet)
{
    RecordingForm f(QStringLiteral("f"));
    f.Load();
    // 6500 / 15 is 433.3, and 433 pixels make only 6495 twips. Reading back exactly 6500 therefore
    // needs the form to keep the twips it was given, not work them out from its pixels.
    f.Move(1000, 1000, 6500, 6500);
    EXPECT_EQ(f.Left(), 1000);
    EXPECT_EQ(f.Top(), 1000);
    EXPECT_EQ(f.Width(), 6500);
    EXPECT_EQ(f.Height(), 6500);
    // 15 twips to the pixel at 96 dpi: 6500 twips are 433 pixels.
    EXPECT_EQ(f.Window()->frameGeometry().width(), 433);
    EXPECT_EQ(f.ScaleWidth(), f.Window()->width() * 15.0);
    EXPECT_EQ(f.ScaleHeight(), (f.Window()->height() - f.MenuBar()->height()) * 15.0)
        << "the client area starts below the menu bar";
    f.Show();
    EXPECT_EQ(f.Width(), 6500) << "the outer size holds once the frame is known";
    EXPECT_EQ(f.Window()->frameGeometry().width(), 433);
    // Once the window is sized by other means, the twips follow its pixels.
    f.Window()->resize(500, 400);
    // The remembered 6500 must give way here, as it no longer describes the window.
    EXPECT_EQ(f.Width(), f.Window()->frameGeometry().width() * 15.0);
    EXPECT_EQ(f.Height(), f.Window()->frameGeometry().height() * 15.0);
    EXPECT_THROW(f.Move(0, 0, -1, 10), rt::RuntimeError);
    f.Unload();
}

// Any window is fitted to the screens (offscreen: one of 800 by 800 pixels, 12000 twips a side):
// no bigger than they are, and brought onto the nearest one when no part of it is on any.
TEST(Form, AMoveKeepsTheWindowOnTheScreens)
{
    // Both arrays hold left, top, width and height in twips, in the order Move takes them.
    struct Case {
        std::array<double, 4> asked, got;
    };
    // A left of 90000 is wholly off the screen, so it becomes 12000 - 6000 = 6000. A left of -3000
    // with a width of 6500 still shows 3500 twips and stays put. 11985 is 12000 - 15, so a single
    // pixel in the corner is enough to leave a window alone. The oversized window shrinks to 12000
    // but keeps its position of 1000.
    const Case cases[] = {
        { { 1000, 1000, 500000, 500000 }, { 1000, 1000, 12000, 12000 } },
        { { -90000, -90000, 6500, 6500 }, { 0, 0, 6500, 6500 } },
        { { 90000, 3000, 6000, 6000 }, { 6000, 3000, 6000, 6000 } },
        { { 3000, 90000, 6000, 6000 }, { 3000, 6000, 6000, 6000 } },
        { { -3000, -1500, 6500, 6500 }, { -3000, -1500, 6500, 6500 } },
        { { 11985, 11985, 6500, 6500 }, { 11985, 11985, 6500, 6500 } },
    };
    RecordingForm f(QStringLiteral("f"));
    f.Load();
    f.Show();
    for (const Case& c : cases) {
        // One form takes all the cases in turn, so each move also starts from the geometry the
        // last one left.
        f.Move(c.asked[0], c.asked[1], c.asked[2], c.asked[3]);
        EXPECT_EQ((std::array<double, 4> { f.Left(), f.Top(), f.Width(), f.Height() }), c.got)
            << c.asked[0] << "," << c.asked[1] << " " << c.asked[2] << "x" << c.asked[3];
    }
    f.Unload();
}

TEST(Form, WindowStateIsNormalMinimisedOrMaximised)
{
    RecordingForm f(QStringLiteral("f"));
    f.Load();
    f.Show();
    EXPECT_EQ(f.WindowState(), ui::vbNormal);
    f.SetWindowState(ui::vbMaximized);
    EXPECT_EQ(f.WindowState(), ui::vbMaximized);
    f.SetWindowState(ui::vbMinimized);
    EXPECT_EQ(f.WindowState(), ui::vbMinimized);
    f.SetWindowState(ui::vbNormal);
    EXPECT_EQ(f.WindowState(), ui::vbNormal);
    f.Unload();
}

TEST(Form, UnloadRunsItsHandlerOnceAndRemovesTheWindow)
{
    RecordingForm f(QStringLiteral("f"));
    f.Load();
    f.Show();
    // Kept from before the unload, so that the old handle can be tested once the form has let go
    // of it.
    const user::HWND h = f.hWnd();
    f.throwOnUnload = true;
    EXPECT_NO_THROW(f.Unload());
    EXPECT_EQ(f.unloads, 1);
    EXPECT_FALSE(f.IsLoaded()) << "a failing unload handler does not stop the unload";
    EXPECT_FALSE(rt::Forms::Contains(&f));
    EXPECT_FALSE(user::IsWindow(h));
    EXPECT_FALSE(f.Window()->isVisible());
    // A form that is no longer loaded ignores a further unload, so the handler count stays at 1.
    f.Unload();
    EXPECT_EQ(f.unloads, 1);
}

TEST(Form, ClosingTheWindowUnloadsIt)
{
    RecordingForm f(QStringLiteral("f"));
    f.Load();
    f.Show();
    // Goes in through Qt, as a click on the close box would, and has to end in the same unload as
    // a direct call.
    f.Window()->close();
    EXPECT_EQ(f.unloads, 1);
    EXPECT_FALSE(f.IsLoaded());
}

TEST(Form, AModalShowReturnsOnceTheWindowIsUnloaded)
{
    RecordingForm owner(QStringLiteral("owner"));
    owner.Load();
    owner.Show();
    RecordingForm dialog(QStringLiteral("dialog"), false);
    dialog.Load();
    bool wasVisible = false;
    // Queued before the show, since nothing below Show runs until the dialog is gone. Visibility
    // is noted inside the timer because it can no longer be seen after the unload.
    QTimer::singleShot(50, [&] {
        wasVisible = dialog.Window()->isVisible();
        dialog.Unload();
    });
    dialog.Show(ui::vbModal, &owner);
    EXPECT_TRUE(wasVisible);
    EXPECT_EQ(dialog.unloads, 1);
    EXPECT_TRUE(owner.IsLoaded());
    owner.Unload();
}

TEST(Form, AWindowDestroyedDuringItsModalShowEndsTheShowSafely)
{
    // On the heap because the timer deletes the form in the middle of its own Show; a local would
    // be destroyed a second time at the end of the test.
    auto* dialog = new RecordingForm(QStringLiteral("dialog"), false);
    dialog->Load();
    bool deleted = false;
    QTimer::singleShot(20, [&] {
        delete dialog;
        deleted = true;
    });
    dialog->Show(ui::vbModal); // returns with the object gone; AddressSanitizer sees any write into it
    EXPECT_TRUE(deleted);
    // Nobody called Unload, so the destructor has to take the form off the list.
    EXPECT_EQ(rt::Forms::Count(), 0);
}

// A load that waits, running other events meanwhile, as a log window waits for its blank page.
class WaitingForm : public ui::Form {
public:
    WaitingForm()
        : ui::Form(QStringLiteral("waiting"))
    {
    }
    int loads = 0;
    std::function<void()> duringLoad;

protected:
    // The timer is due at once but fires only when Pump runs the event loop, which puts duringLoad
    // inside the load, with Form_Load still on the stack.
    void Form_Load() override
    {
        ++loads;
        QTimer::singleShot(0, duringLoad);
        testing_support::Pump(50);
    }
};

// Another window's handler unloads the window while it loads (its owner closed, say): the show
// that follows neither loads it again nor puts it on screen.
TEST(Form, AWindowUnloadedWhileItLoadsIsNotShownAfterwards)
{
    // With true, the unload hits an explicit Load and Show comes afterwards; with false, Show does
    // the loading itself. Either way the count must stay at 1.
    for (const bool loadedFirst : { true, false }) {
        WaitingForm w;
        w.duringLoad = [&] { w.Unload(); };
        if (loadedFirst)
            w.Load();
        // This has to return by itself: once duringLoad has run, no timer is left to end a modal
        // wait.
        w.Show(ui::vbModal);
        EXPECT_EQ(w.loads, 1) << loadedFirst;
        EXPECT_FALSE(w.IsLoaded()) << loadedFirst;
        EXPECT_FALSE(w.Window()->isVisible()) << loadedFirst;
        EXPECT_EQ(rt::Forms::Count(), 0) << loadedFirst;
    }
    // A later load of its own loads it again.
    WaitingForm again;
    again.duringLoad = [&] { again.Unload(); };
    again.Load();
    // Form_Load posts this function whatever it holds, so it is replaced with one that does
    // nothing rather than emptied.
    again.duringLoad = [] {};
    again.Load();
    EXPECT_TRUE(again.IsLoaded());
    again.Unload();
}

// The window a file dialog was opened over is destroyed by a handler that runs while the dialog is
// open: the dialog goes with it, and the command ends as cancelled.
TEST(Form, AFileDialogWhoseWindowIsDestroyedMeanwhileEndsAsCancelled)
{
    auto owner = std::make_unique<RecordingForm>(QStringLiteral("owner"));
    owner->Load();
    owner->Show();
    // ShowOpen is given no owner, so the active window is what ties the dialog to this form. The
    // check after it stops the test early if activation did not work.
    QApplication::setActiveWindow(owner->Window());
    ASSERT_EQ(QApplication::activeWindow(), owner->Window());
    ui::CommonDialog dialog(QStringLiteral("dlgCommon"));
    // Makes a cancelled dialog raise an error, which is how ErrorOf can see the outcome.
    dialog.CancelError = true;
    bool destroyed = false;
    QTimer::singleShot(200, [&] {
        owner->Unload();
        owner.reset();
        destroyed = true;
    });
    EXPECT_EQ(testing_support::ErrorOf([&] { dialog.ShowOpen(); }), rt::errCancel);
    EXPECT_TRUE(destroyed);
}

// A scripted user whose check fails closes the modal window it was acting in; one that passes
// leaves it to the test.
TEST(Form, AFailedScriptedUserClosesTheModalWindowAtOnce)
{
    ui::Form owner(QStringLiteral("owner"));
    owner.Load();
    ui::Form dialog(QStringLiteral("dialog"));
    dialog.Load();
    bool passingLeftItOpen = false, failingClosedIt = false, throwingClosedIt = false;
    // Runs one modal show with the scripted user acting inside it. The timer may capture by
    // reference because Show does not return before the timer has unloaded the dialog. The flag is
    // read before that unload, and the dialog is loaded again for the next round.
    auto show = [&](const std::function<void()>& user, bool& closed) {
        QTimer::singleShot(0, [&] {
            testing_support::RunScripted(user);
            closed = !dialog.IsLoaded();
            dialog.Unload(); // the show returns either way
        });
        dialog.Show(ui::vbModal, &owner);
        dialog.Load();
    };
    show([] { EXPECT_TRUE(true); }, passingLeftItOpen);
    // The helper reports whether the dialog was closed, so the answer is turned round to fit the
    // name.
    passingLeftItOpen = !passingLeftItOpen;
    // The expected failure is caught by the macro and does not fail this test; it must be exactly
    // one, with the given text in its message.
    EXPECT_NONFATAL_FAILURE(show([] { EXPECT_EQ(1, 2) << "scripted"; }, failingClosedIt), "scripted");
    EXPECT_NONFATAL_FAILURE(
        show([] { throw std::runtime_error("scripted throw"); }, throwingClosedIt), "scripted throw");
    EXPECT_TRUE(passingLeftItOpen);
    EXPECT_TRUE(failingClosedIt);
    EXPECT_TRUE(throwingClosedIt);
    EXPECT_TRUE(owner.IsLoaded()) << "only the modal window goes";
    dialog.Unload();
    owner.Unload();
}

TEST(Form, LoadedWindowsAreListedInLoadOrder)
{
    // Positions are counted from here, so forms loaded earlier would not upset the test.
    const std::int32_t before = rt::Forms::Count();
    RecordingForm a(QStringLiteral("a")), b(QStringLiteral("b")), c(QStringLiteral("c"));
    a.Load();
    b.Load();
    c.Load();
    ASSERT_EQ(rt::Forms::Count(), before + 3);
    EXPECT_EQ(rt::Forms::Item(before).Name(), QStringLiteral("a"));
    EXPECT_EQ(rt::Forms::Item(before + 2).Name(), QStringLiteral("c"));
    // Taking out the middle form moves c from before + 2 to before + 1, which leaves before + 2
    // just past the end.
    b.Unload();
    EXPECT_EQ(rt::Forms::Item(before + 1).Name(), QStringLiteral("c"));
    try {
        rt::Forms::Item(before + 2);
        ADD_FAILURE() << "no error";
    } catch (const rt::RuntimeError& e) {
        EXPECT_EQ(e.Number(), rt::errSubscriptOutOfRange);
    }
    a.Unload();
    c.Unload();
}

TEST(Form, AResizeRunsTheHandlerAndItsErrorsStayInside)
{
    RecordingForm f(QStringLiteral("f"));
    f.Load();
    f.Show();
    // Lets the resizes caused by showing the window arrive first, so they are not taken for the
    // one made below.
    testing_support::Pump(20);
    const int before = f.resizes;
    f.throwOnResize = true;
    // The events are pumped inside the check because a resize may be delivered late, and an
    // escaping error would surface there.
    EXPECT_NO_THROW({
        f.Window()->resize(700, 500);
        testing_support::Pump(20);
    });
    EXPECT_GT(f.resizes, before);
    f.Unload();
}

} // namespace
