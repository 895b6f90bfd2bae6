/*
 * Switches the four text styles through the View menu and the toolbar, and checks that menu check,
 * button, status panel and preview page agree after a switch. StyleKeys and Item share one index,
 * so a test can name a style by number. Tests call StartIt first, since the other helpers use the
 * form it stores, and show the window before a toolbar click. Mark goes before an action and
 * Rendered after it, to tell whether that action rebuilt the page.
 */
#include "MainWindowFixture.h"

#include <QAction>
#include <QTest>
#include <QToolBar>

namespace {

// The order must match the items in Item, and each text serves as toolbar key, panel key and panel
// word.
const char* const StyleKeys[] = { "Bold", "Italic", "Underline", "Strikethrough" };

class Styles : public MainWindowTest {
protected:
    frmMain* f = nullptr;
    void StartIt()
    {
        f = Start();
        ASSERT_NE(f, nullptr);
    }
    ui::MenuItem* Item(int i)
    {
        ui::MenuItem* items[] = { f->mnuViewBold, f->mnuViewItalic, f->mnuViewUnderline, f->mnuViewStrikethrough };
        return items[i];
    }
    // The user's ways of switching a style: the View menu item, or a real click on its button.
    void ByMenu(int i) { Item(i)->Action()->trigger(); }
    void ByToolbar(int i)
    {
        ui::ToolbarButton& b = f->tbTools->Button(QString::fromUtf8(StyleKeys[i]));
        // A mouse click needs a widget, so the one the tool bar made for the button's action is
        // looked up.
        QWidget* w = static_cast<QToolBar*>(f->tbTools->Widget())->widgetForAction(b.Action());
        QTest::mouseClick(w, Qt::LeftButton);
    }
    QString Page() { return PageOf(*f); }
    void Mark() { MarkPage(*f); }
    bool Rendered() { return RenderedSinceMark(*f); }
};

TEST_F(Styles, SwitchingTwiceByAnyMixOfMenuAndToolbarRestoresEverythingAndRendersEachTime)
{
    StartIt();
    f->Show();
    for (int i = 0; i < 4; ++i) {
        const QString key = QString::fromUtf8(StyleKeys[i]);
        for (int mix = 0; mix < 4; ++mix) {
            // The two bits choose the way of each switch: mix 0 is toolbar twice, 1 is menu then
            // toolbar, 2 is toolbar then menu and 3 is menu twice.
            const bool firstByMenu = mix & 1, secondByMenu = mix & 2;
            Mark();
            firstByMenu ? ByMenu(i) : ByToolbar(i);
            EXPECT_TRUE(Rendered()) << key.toStdString() << " mix " << mix;
            EXPECT_TRUE(Item(i)->Checked());
            EXPECT_EQ(f->tbTools->Button(key).Value(), 1);
            EXPECT_EQ(f->sbStatus->Panels(key).Text(), key);
            // The word follows the size directly because the other styles are off at this point.
            EXPECT_TRUE(Page().contains(QStringLiteral(" - Point Size = 12, ") + key));

            Mark();
            secondByMenu ? ByMenu(i) : ByToolbar(i);
            EXPECT_TRUE(Rendered());
            EXPECT_FALSE(Item(i)->Checked());
            EXPECT_EQ(f->tbTools->Button(key).Value(), 0);
            EXPECT_EQ(f->sbStatus->Panels(key).Text(), QString());
            EXPECT_FALSE(Page().contains(key + QStringLiteral("</u>")));
        }
    }
    EXPECT_TRUE(boxes->shown.empty());
}

TEST_F(Styles, AToolbarClickLeavesTheButtonAsTheClickMadeIt)
{
    StartIt();
    f->Show();
    ui::ToolbarButton& italic = f->tbTools->Button(QStringLiteral("Italic"));
    int writes = 0;
    // The signal comes once per change of state, so a handler that turned the button off and on
    // again would be counted although the final value looks right.
    QObject::connect(italic.Action(), &QAction::toggled, [&] { ++writes; });
    ByToolbar(1);
    EXPECT_EQ(writes, 1) << "the click's own flip, nothing more";
    EXPECT_EQ(italic.Value(), 1);
    EXPECT_TRUE(f->mnuViewItalic->Checked());
    EXPECT_EQ(f->sbStatus->Panels(QStringLiteral("Italic")).Text(), QStringLiteral("Italic"));
    EXPECT_FALSE(f->mnuViewBold->Checked()) << "the other styles stay";
}

TEST_F(Styles, AButtonWhoseKeyIsNoStyleChangesNothing)
{
    StartIt();
    QAction other(QStringLiteral("bold"));
    ui::ToolbarButton notAStyle(QStringLiteral("bold"), &other, ui::tbrCheck); // letter case matters
    Mark();
    f->tbTools_ButtonClick(notAStyle);
    EXPECT_FALSE(Rendered());
    EXPECT_FALSE(f->mnuViewBold->Checked());
    EXPECT_EQ(f->sbStatus->Panels(QStringLiteral("Bold")).Text(), QString());
    EXPECT_TRUE(boxes->shown.empty());
}

TEST_F(Styles, ABarToggleNeitherRendersNorTouchesAStyle)
{
    // A style that is on gives the bar toggles something to disturb. Its panel is still expected
    // to be empty, since a restored style does not write its word.
    Store("Menu", "Underline", QStringLiteral("True"));
    StartIt();
    Mark();
    f->mnuViewToolbar->Action()->trigger();
    f->mnuViewStatusBar->Action()->trigger();
    EXPECT_FALSE(Rendered());
    EXPECT_FALSE(f->mnuViewToolbar->Checked());
    EXPECT_FALSE(f->cbTools->Visible());
    EXPECT_FALSE(f->sbStatus->Visible());
    EXPECT_TRUE(f->mnuViewUnderline->Checked());
    EXPECT_EQ(f->tbTools->Button(QStringLiteral("Underline")).Value(), 1);
    EXPECT_EQ(f->sbStatus->Panels(QStringLiteral("Underline")).Text(), QString());
    f->mnuViewToolbar->Action()->trigger();
    EXPECT_TRUE(f->cbTools->Visible());
    EXPECT_FALSE(Rendered());
}

TEST_F(Styles, ThePanelsHaveTheirWidthsOrRoomForTheirWordAndKeepItWhenTheWordGoes)
{
    StartIt();
    const std::pair<const char*, double> widths[]
        = { { "Bold", 500 }, { "Italic", 520 }, { "Underline", 860 }, { "Strikethrough", 1130 } };
    for (const auto& [key, width] : widths) {
        ui::Panel& panel = f->sbStatus->Panels(QString::fromUtf8(key));
        // Widths are in twips, 15 to a pixel, so the panel may fall one pixel short.
        EXPECT_GE(panel.Width(), width - 15) << key << ": the given width is the least";
        const double empty = panel.Width();
        panel.SetText(QString::fromUtf8(key));
        // Lets a pending layout run, so a panel that grew for its word would show it in the width.
        testing_support::Pump(10);
        EXPECT_EQ(panel.Width(), empty) << key << ": the word fits without the bar shifting";
    }
}

struct Failing {
    const char* procedure;
    int style; // -1: the toolbar's Bold button
};

class StyleFailure : public Styles, public ::testing::WithParamInterface<Failing> { };

TEST_P(StyleFailure, ReportsUnderItsOwnNameAndUnloadsTheMainWindow)
{
    StartIt();
    f->tvFontTree->ClearNodes(); // no node selected: the render cannot start
    if (GetParam().style >= 0)
        ByMenu(GetParam().style);
    else {
        f->Show();
        ByToolbar(0);
    }
    ASSERT_EQ(boxes->shown.size(), 1u);
    // The source names the handler the user's action entered, so a failed Bold click on the
    // toolbar reports tbTools_ButtonClick and not mnuViewBold_Click.
    EXPECT_EQ(boxes->shown[0].prompt,
        QStringLiteral("Critical error refreshing the display.\r\n\r\nError=(91) Object variable or With block "
                       "variable not set\r\nSource=frmMain:")
            + QString::fromUtf8(GetParam().procedure));
    EXPECT_EQ(boxes->shown[0].style, 16);
    EXPECT_FALSE(f->IsLoaded());
    // The style is switched before the render fails, so Bold is saved as True for the Bold item
    // and the Bold button. For the others it is saved as False rather than left absent, which
    // shows that the save took place.
    EXPECT_EQ(Stored("Menu", "Bold"),
        GetParam().style == 0 || GetParam().style < 0 ? QStringLiteral("True") : QStringLiteral("False"))
        << "the unload saved the settings";
}

INSTANTIATE_TEST_SUITE_P(Table, StyleFailure,
    ::testing::Values(Failing { "mnuViewBold_Click", 0 }, Failing { "mnuViewItalic_Click", 1 },
        Failing { "mnuViewUnderline_Click", 2 }, Failing { "mnuViewStrikethrough_Click", 3 },
        Failing { "tbTools_ButtonClick", -1 }));

} // namespace
