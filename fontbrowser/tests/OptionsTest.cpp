/*
 * Opens the Program Options dialog through the main window's Tools, Options command and checks its
 * layout, the text it stores under Settings/CustomText and whether the font page is rendered
 * again. Each test starts the main window with StartIt, passes the user's part to WithDialog,
 * which runs it while the dialog is open, and examines the store and the page once the command has
 * returned. Rendered judges only what happened since the last Mark, so a test marks before it
 * opens the dialog. Failures are read from the recorded message boxes in the fixture's boxes.
 */
#include "MainWindowFixture.h"
#include "TestSupport.h"
#include "frmOptions.h"
#include "modForms.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace {

// Shown in the text box as long as nothing is stored, and written to the store by OK even if the
// user leaves it as it is.
const QString Default = QStringLiteral("Your own custom text here, See option menu.");

class Options : public MainWindowTest {
protected:
    // Null until StartIt has run, and the helpers below dereference it without a check, so a test
    // calls StartIt first. A second StartIt replaces the pointer.
    frmMain* f = nullptr;
    void StartIt()
    {
        f = Start();
        ASSERT_NE(f, nullptr);
    }
    // Runs the user's part once the dialog is up, then opens it through Tools, Options.
    void WithDialog(std::function<void(frmOptions&)> user)
    {
        // Proves that the scripted part got as far as the dialog. Without it, a command that
        // opened nothing would skip the checks in user and still pass.
        bool seen = false;
        // Queued before the command is triggered, because the trigger call returns only when the
        // dialog has closed. The zero delay lets the script run as soon as the dialog's event loop
        // does. Capturing by reference works since this frame is still waiting in that call.
        QTimer::singleShot(0, [&] {
            testing_support::RunScripted([&] {
                // The form loaded last is the last in the collection: with the main window at
                // index 0 the dialog is Item(1) of 2. The pointer form of dynamic_cast gives null
                // for a form of another type, which the assertion then catches.
                auto* dialog = dynamic_cast<frmOptions*>(&rt::Forms::Item(rt::Forms::Count() - 1));
                ASSERT_NE(dialog, nullptr);
                seen = true;
                // Focus counts only within the active window, so the hasFocus checks and the typed
                // keys depend on this.
                QApplication::setActiveWindow(dialog->Window());
                user(*dialog);
                // Most scripts close the dialog themselves. One that only looks leaves it open,
                // and the trigger call would then never return.
                if (dialog->IsLoaded())
                    dialog->Unload(); // closed by other means
            });
        });
        f->mnuToolsOptions->Action()->trigger();
        EXPECT_TRUE(seen);
    }
    QString Page() { return PageOf(*f); }
    void Mark() { MarkPage(*f); }
    bool Rendered() { return RenderedSinceMark(*f); }
};

TEST_F(Options, TheDialogAsTheUserSeesIt)
{
    StartIt();
    f->Show();
    WithDialog([&](frmOptions& d) {
        EXPECT_EQ(d.Caption(), QStringLiteral("Program Options"));
        EXPECT_EQ(d.ScaleWidth(), 7095);
        EXPECT_EQ(d.ScaleHeight(), 1440);
        EXPECT_EQ(d.fraCustomText->Caption(), QStringLiteral(" Custom Display Text "));
        // Left, top, width and height, in that order. Places are relative to the parent, so the
        // text box's 120 counts from the frame: 120 + 5295 = 5415, which leaves 120 of the frame's
        // 5535. The OK button ends at 6000 + 975 = 6975, again 120 short of the form's 7095.
        const std::pair<ui::Control*, std::array<double, 4>> places[]
            = { { d.fraCustomText, { 120, 120, 5535, 1215 } }, { d.txtCustom, { 120, 240, 5295, 855 } },
                  { d.cmdOK, { 6000, 240, 975, 315 } }, { d.cmdCancel, { 6000, 600, 975, 315 } } };
        for (const auto& [c, r] : places) {
            EXPECT_EQ(c->Left(), r[0]) << c->Name().toStdString();
            EXPECT_EQ(c->Top(), r[1]) << c->Name().toStdString();
            EXPECT_EQ(c->Width(), r[2]) << c->Name().toStdString();
            EXPECT_EQ(c->Height(), r[3]) << c->Name().toStdString();
        }
        EXPECT_EQ(d.txtCustom->Widget()->parentWidget(), d.fraCustomText->Widget());
        EXPECT_EQ(
            d.txtCustom->ToolTipText(), QStringLiteral("Enter text that you want displayed in the font display area."));
        EXPECT_EQ(d.txtCustom->MaxLength(), 255);
        EXPECT_EQ(d.cmdOK->Caption(), QStringLiteral("OK"));
        EXPECT_TRUE(d.cmdOK->Default());
        EXPECT_EQ(d.cmdCancel->Caption(), QStringLiteral("Cancel"));
        EXPECT_TRUE(d.cmdCancel->Cancel());
        EXPECT_EQ(d.fraCustomText->TabIndex(), 0);
        EXPECT_EQ(d.txtCustom->TabIndex(), 1);
        EXPECT_EQ(d.cmdOK->TabIndex(), 2);
        EXPECT_EQ(d.cmdCancel->TabIndex(), 3);
        EXPECT_TRUE(d.txtCustom->Edit()->hasFocus());
        EXPECT_TRUE(d.Window()->isModal());
        // The mask keeps both bits, so the result is false only if the window has neither button.
        EXPECT_FALSE(d.Window()->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        // The Manhattan length adds the offsets across and down: 3 and 1 pixels pass, 3 and 2 do
        // not. The small allowance covers rounding when the sizes differ by an odd number.
        EXPECT_LE((d.Window()->frameGeometry().center() - f->Window()->frameGeometry().center()).manhattanLength(), 4)
            << "centred on the main window";
        EXPECT_EQ(d.txtCustom->Text(), Default) << "first use shows the default sentence";
        EXPECT_FALSE(d.OKPressed());
        EXPECT_TRUE(IsFormLoaded(&d));
    });
    EXPECT_TRUE(IsFormLoaded(f));
}

// The frame's border shows above the text box placed in it: its top line runs through the
// caption's middle, not under the box.
TEST_F(Options, TheFramesBorderShowsAboveItsTextBox)
{
    StartIt();
    f->Show();
    WithDialog([&](frmOptions& d) {
        QWidget* frame = d.fraCustomText->Widget();
        const QRect box = d.txtCustom->Widget()->geometry();
        // Grabbing the frame paints its children too, so a border hidden under the text box is
        // missing from the picture as well.
        const QImage shot = frame->grab().toImage();
        const QColor background = frame->palette().color(frame->backgroundRole());
        const int x = box.right() - 10; // right of the caption
        // Stays -1 if no line is found. The scan goes down one column of pixels, from the frame's
        // top edge to just above the text box, and stops at the first hit.
        int line = -1;
        for (int y = 0; y < box.top() && line < 0; ++y) {
            // Lightness runs from 0 to 255, and a difference above 20 counts as a line: on a
            // background of 240, a pixel of 210 is one and a pixel of 225 is not.
            const QColor c = shot.pixelColor(x, y);
            if (std::abs(c.lightness() - background.lightness()) > 20)
                line = y;
        }
        EXPECT_GE(line, 0) << "no border above the text box; it starts at " << box.top();
    });
}

TEST_F(Options, EnterStoresTheTextAndRendersWithItAndTheNextStartShowsIt)
{
    StartIt();
    f->Show();
    Mark();
    WithDialog([&](frmOptions& d) {
        // With everything selected, the first typed character replaces the default sentence
        // instead of being added to it.
        d.txtCustom->Edit()->selectAll();
        QTest::keyClicks(d.txtCustom->Edit(), QStringLiteral("Pack my box with <i>five</i> dozen"));
        QTest::keyClick(d.txtCustom->Edit(), Qt::Key_Return);
        EXPECT_FALSE(d.IsLoaded());
        EXPECT_TRUE(d.OKPressed());
    });
    EXPECT_EQ(Stored("Settings", "CustomText"), QStringLiteral("Pack my box with <i>five</i> dozen"));
    // The text reaches the page as typed, markup included, directly between the end of a tag and
    // the alphabet line.
    EXPECT_TRUE(Page().contains(QStringLiteral(">Pack my box with <i>five</i> dozen<br>ABCDEF")));

    // The window is unloaded and released so that StartIt makes a new one, and the text shown next
    // can come only from the store.
    f->Unload();
    modMain::ReleaseMainForm();
    StartIt();
    WithDialog(
        [&](frmOptions& d) { EXPECT_EQ(d.txtCustom->Text(), QStringLiteral("Pack my box with <i>five</i> dozen")); });
}

TEST_F(Options, AnEmptyTextIsStoredAsEmptyAndThePageShowsNoCustomLine)
{
    StartIt();
    WithDialog([&](frmOptions& d) {
        d.txtCustom->SetText(QString());
        d.cmdOK->Press();
    });
    // Stored answers "<absent>" for a value that was never written, as the cancel test below uses,
    // so an empty answer means that an empty value was stored.
    EXPECT_EQ(Stored("Settings", "CustomText"), QString());
    // The alphabet follows the font tag at once: neither an empty custom line nor its line break
    // is left over.
    EXPECT_TRUE(Page().contains(QStringLiteral("size=\"3\">ABCDEFGHIJKLMNOPQRSTUVWXYZ")));
    WithDialog([&](frmOptions& d) { EXPECT_EQ(d.txtCustom->Text(), QString()) << "the default does not come back"; });
}

TEST_F(Options, EscCancelAndClosingStoreNothingAndDoNotRender)
{
    StartIt();
    f->Show();
    // 0 presses Esc in the text box, 1 clicks Cancel and 2 closes the window. The text is changed
    // first in each round, so there is something that could be stored by mistake.
    for (int way = 0; way < 3; ++way) {
        Mark();
        WithDialog([&](frmOptions& d) {
            d.txtCustom->SetText(QStringLiteral("not to be kept"));
            if (way == 0)
                QTest::keyClick(d.txtCustom->Edit(), Qt::Key_Escape);
            else if (way == 1)
                QTest::mouseClick(d.cmdCancel->Widget(), Qt::LeftButton);
            else
                d.Window()->close();
            EXPECT_FALSE(d.IsLoaded()) << way;
            EXPECT_FALSE(d.OKPressed());
        });
        // Still absent after each round, since no earlier one may have written it either.
        EXPECT_EQ(Stored("Settings", "CustomText"), QStringLiteral("<absent>")) << way;
        EXPECT_FALSE(Rendered()) << way;
    }
}

// The main Enter and the keypad's (which Qt marks with the keypad modifier) alike.
TEST_F(Options, EnterOnTheFocusedCancelButtonCancelsAndInTheTextBoxPressesOk)
{
    struct Key {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const Key keys[]
        = { { "Enter", Qt::Key_Return, Qt::NoModifier }, { "keypad Enter", Qt::Key_Enter, Qt::KeypadModifier } };
    StartIt();
    f->Show();
    for (const Key& k : keys) {
        // Gives each key the same start. Without it the second round would find "kept" from the
        // first.
        Store("Settings", "CustomText", QStringLiteral("before"));
        Mark();
        WithDialog([&](frmOptions& d) {
            d.txtCustom->SetText(QStringLiteral("not to be kept"));
            // A focused button takes Enter for itself. Without the focus, Enter would go to the
            // default button, which is OK.
            d.cmdCancel->Widget()->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(d.cmdCancel->Widget()->hasFocus());
            QTest::keyClick(d.cmdCancel->Widget(), k.key, k.modifiers);
            EXPECT_FALSE(d.IsLoaded()) << k.what;
            EXPECT_FALSE(d.OKPressed()) << k.what;
        });
        EXPECT_EQ(Stored("Settings", "CustomText"), QStringLiteral("before")) << k.what;
        EXPECT_FALSE(Rendered()) << k.what;

        // No new Mark is needed here, since the cancelled dialog before it has just been shown to
        // render nothing.
        WithDialog([&](frmOptions& d) {
            d.txtCustom->SetText(QStringLiteral("kept"));
            d.txtCustom->Edit()->setFocus(Qt::TabFocusReason);
            QTest::keyClick(d.txtCustom->Edit(), k.key, k.modifiers);
            EXPECT_FALSE(d.IsLoaded()) << k.what;
            EXPECT_TRUE(d.OKPressed()) << k.what;
        });
        EXPECT_EQ(Stored("Settings", "CustomText"), QStringLiteral("kept")) << k.what;
        EXPECT_TRUE(Rendered()) << k.what;
    }
}

TEST_F(Options, OkWithoutAChangeWritesAgainAndRenders)
{
    StartIt();
    // Marked after the start, so that the page made while starting does not count as a render.
    Mark();
    WithDialog([&](frmOptions& d) { QTest::mouseClick(d.cmdOK->Widget(), Qt::LeftButton); });
    EXPECT_EQ(Stored("Settings", "CustomText"), Default) << "written, though it was the default";
    EXPECT_TRUE(Rendered());
}

TEST_F(Options, TheTextBoxTakesAtMost255Characters)
{
    StartIt();
    f->Show();
    WithDialog([&](frmOptions& d) {
        // Emptied first, so that the typed characters alone fill the box: of the 300, the last 45
        // are refused.
        d.txtCustom->SetText(QString());
        QTest::keyClicks(d.txtCustom->Edit(), QString(300, QLatin1Char('w')));
        EXPECT_EQ(d.txtCustom->Text().size(), 255);
        d.cmdOK->Press();
    });
    EXPECT_EQ(Stored("Settings", "CustomText"), QString(255, QLatin1Char('w')));
}

// A stored text longer than the box holds survives OK unchanged; an edit stores what the box has.
TEST_F(Options, ALongerStoredTextIsKeptWholeUnlessItIsEdited)
{
    QString stored;
    // The pieces are numbered, so the text does not repeat itself and a lost or moved part shows
    // in the comparison. The loop overshoots, and the truncation cuts the text to its exact
    // length.
    for (int i = 0; stored.size() < 100810; ++i)
        stored += QStringLiteral("Sample %1. ").arg(i);
    stored.truncate(100810);
    struct Case {
        const char* what;
        std::function<void(frmOptions&)> user;
        QString want;
    };
    const Case cases[] = {
        { "OK without a change", [](frmOptions& d) { QTest::mouseClick(d.cmdOK->Widget(), Qt::LeftButton); }, stored },
        { "Enter without a change", [](frmOptions& d) { QTest::keyClick(d.txtCustom->Edit(), Qt::Key_Return); },
            stored },
        { "a character deleted, then OK",
            [](frmOptions& d) {
                // End puts the cursor after the 255th character and Backspace removes it. The text
                // now counts as edited, so the 254 characters in the box are stored and the rest
                // of the long text is dropped.
                QTest::keyClick(d.txtCustom->Edit(), Qt::Key_End);
                QTest::keyClick(d.txtCustom->Edit(), Qt::Key_Backspace);
                d.cmdOK->Press();
            },
            stored.left(254) },
    };
    StartIt();
    for (const Case& c : cases) {
        // Stored anew for each case, so that none depends on what the one before it wrote.
        Store("Settings", "CustomText", stored);
        WithDialog([&](frmOptions& d) {
            // The box holds only the first 255 of the 100810 characters, so an OK without an edit
            // must not write back what the box shows.
            EXPECT_EQ(d.txtCustom->Text(), stored.left(255)) << c.what;
            c.user(d);
        });
        EXPECT_EQ(Stored("Settings", "CustomText"), c.want) << c.what;
    }
}

TEST_F(Options, IsFormLoadedFollowsTheVeryWindowObject)
{
    StartIt();
    // A second object of the dialog's class, never opened by the menu. It shows that loading is
    // judged for each object, not for the class.
    frmOptions unloaded;
    EXPECT_FALSE(IsFormLoaded(&unloaded));
    unloaded.Load();
    EXPECT_TRUE(IsFormLoaded(&unloaded));
    unloaded.Unload();
    EXPECT_FALSE(IsFormLoaded(&unloaded));
    EXPECT_TRUE(IsFormLoaded(f));
    EXPECT_FALSE(IsFormLoaded(nullptr));
}

TEST_F(Options, ARenderThatCannotStartIsReportedAndTheMainWindowStays)
{
    StartIt();
    // Without nodes nothing is selected, so the render that follows OK fails with error 91.
    f->tvFontTree->ClearNodes();
    WithDialog([&](frmOptions& d) { d.cmdOK->Press(); });
    // An assertion rather than an expectation, because the next checks read element 0.
    ASSERT_EQ(boxes->shown.size(), 1u);
    EXPECT_EQ(boxes->shown[0].prompt,
        QStringLiteral("Critical error, unable to display the options.\r\n\r\nError=(91) Object variable or With "
                       "block variable not set\r\nSource=frmMain:mnuToolsOptions_Click"));
    EXPECT_EQ(boxes->shown[0].style, 16);
    EXPECT_TRUE(f->IsLoaded());
    EXPECT_EQ(rt::Forms::Count(), 1) << "the dialog is gone";
}

TEST_F(Options, AStoreThatCannotBeWrittenIsReportedAndNothingRenders)
{
    StartIt();
    // Stored before the file is locked, since this write would fail afterwards too.
    Store("Settings", "CustomText", QStringLiteral("kept"));
    testing_support::Unwritable locked(rt::SettingsFilePath(QStringLiteral("Glyphx")));
    if (!locked.Active())
        GTEST_SKIP() << "root ignores permissions and chattr is not available here";
    Mark();
    WithDialog([&](frmOptions& d) {
        d.txtCustom->SetText(QStringLiteral("lost"));
        d.cmdOK->Press();
        // The dialog closes although the save failed, but OKPressed stays false, and the main
        // window therefore does not render.
        EXPECT_FALSE(d.IsLoaded());
        EXPECT_FALSE(d.OKPressed());
    });
    ASSERT_EQ(boxes->shown.size(), 1u);
    // Only the beginning and the end are compared, which leaves the description after the error
    // number open.
    EXPECT_TRUE(boxes->shown[0].prompt.startsWith(
        QStringLiteral("Critical error, unable to save the options.\r\n\r\nError=(75) ")));
    EXPECT_TRUE(boxes->shown[0].prompt.endsWith(QStringLiteral("\r\nSource=frmOptions:cmdOK_Click")));
    EXPECT_EQ(boxes->shown[0].style, 16);
    EXPECT_FALSE(Rendered());
    EXPECT_EQ(Stored("Settings", "CustomText"), QStringLiteral("kept"));
}

} // namespace
