/*
 * Checks the main window as it stands after start-up: menus, controls, image lists, toolbar,
 * status panels, the preview's properties and the window handle. The expected values stand in
 * local tables that are walked by index beside the real items, so order is tested along with
 * content. Item counts are asserted first, since a mismatch would otherwise index past an end. The
 * last test does more than read: it puts its own procedure in front of the window's, broadcasts a
 * message, and puts the old procedure back before it unloads the window.
 */
#include "MainWindowFixture.h"

#include <algorithm>

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

TEST_F(MainWindowTest, MenusInOrderWithTheirCaptionsAndChecks)
{
    frmMain* f = Start();
    ASSERT_NE(f, nullptr);
    struct Entry {
        const char* name;
        const char* caption;
        // Left empty for an item without a shortcut, which then checks that it has none.
        const char* keys = "";
    };
    struct Row {
        ui::Menu* menu;
        const char* caption;
        std::vector<Entry> items;
    };
    // An ampersand marks the letter used with Alt, and a caption of a single dash is a separator.
    // Separators are counted and named like other items, so leaving one out shifts the rows after
    // it.
    const Row rows[] = {
        { f->mnuFile, "&File",
            { { "mnuFileTest", "&Test Font", "Ctrl+O" }, { "mnuFileInstall", "&Install Font..." },
                { "mnuFileRemove", "Re&move Font..." }, { "mnuFileSplit1", "-" },
                { "mnuFilePrint", "&Print", "Ctrl+P" }, { "mnuFileSplit2", "-" },
                { "mnuFileClose", "E&xit", "Ctrl+Q" } } },
        { f->mnuView, "&View",
            { { "mnuViewBold", "&Bold", "Ctrl+B" }, { "mnuViewItalic", "&Italic", "Ctrl+I" },
                { "mnuViewUnderline", "&Underline", "Ctrl+U" }, { "mnuViewStrikethrough", "&Strikethrough" },
                { "mnuViewSplit", "-" }, { "mnuViewToolbar", "&Toolbar" }, { "mnuViewStatusBar", "St&atus Bar" },
                { "mnuViewSplit2", "-" }, { "mnuViewRefresh", "&Refresh", "F5" }, { "mnuViewSplit3", "-" },
                { "mnuViewCharacters", "&Characters..." }, { "mnuViewProperties", "&Properties...", "Alt+Return" } } },
        { f->mnuTools, "&Tools", { { "mnuToolsOptions", "&Options" } } },
        { f->mnuHelp, "&Help",
            { { "mnuHelpContents", "&Contents", "F1" }, { "mnuHelpSplit1", "-" },
                { "mnuHelpUpgrade", "Check For Upgrade" }, { "mnuHelpSplit2", "-" },
                { "mnuHelpAbout", "&About Glyphary..." } } },
    };
    const QList<QAction*> bar = f->MenuBar()->actions();
    ASSERT_EQ(bar.size(), 4);
    for (int i = 0; i < 4; ++i) {
        const Row& r = rows[i];
        EXPECT_EQ(bar[i]->text(), QString::fromUtf8(r.caption));
        EXPECT_EQ(r.menu->Caption(), QString::fromUtf8(r.caption));
        // Must stop the test on a mismatch, because the loop below indexes both lists by j. The
        // menu's caption in the message tells which row failed.
        ASSERT_EQ(r.menu->Items().size(), r.items.size()) << r.caption;
        const QList<QAction*> shown = r.menu->Popup()->actions();
        for (std::size_t j = 0; j < r.items.size(); ++j) {
            const ui::MenuItem& item = *r.menu->Items()[j];
            const Entry& e = r.items[j];
            EXPECT_EQ(item.Name(), QString::fromUtf8(e.name));
            EXPECT_EQ(item.Caption(), QString::fromUtf8(e.caption)) << e.name;
            // Compares the pointers, so the popup must hold this item's own action at place j, not
            // one that merely has the same text.
            EXPECT_EQ(shown[static_cast<int>(j)], item.Action()) << "shown in table order";
            EXPECT_EQ(item.Shortcut(), QString::fromUtf8(e.keys)) << e.name;
        }
    }
    EXPECT_TRUE(f->mnuViewToolbar->Checked());
    EXPECT_TRUE(f->mnuViewStatusBar->Checked());
    EXPECT_FALSE(f->mnuFileTest->Checked());
}

TEST_F(MainWindowTest, ControlsAsCreated)
{
    frmMain* f = Start();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Caption(), QStringLiteral("Orvane Glyphary"));
    EXPECT_FALSE(f->Window()->windowIcon().isNull());

    EXPECT_EQ(f->dlgCommon.DialogTitle, QStringLiteral("Select Font To View"));
    EXPECT_FALSE(f->tmrUpdate.Enabled());
    EXPECT_EQ(f->tmrUpdate.Interval(), 100);
    EXPECT_FALSE(f->picSplitter->Visible());
    EXPECT_EQ(f->picSplitter->BackColor(), QColor(128, 128, 128));
    EXPECT_EQ(f->lblFontTest->Caption(), QStringLiteral("Test if font can be displayed. Not visible at run time"));
    EXPECT_FALSE(f->lblFontTest->Widget()->isVisible()) << "the user never sees it";
    EXPECT_EQ(f->imgSplitter->MousePointer(), ui::vbSizeWE);
    // Reads Qt's own cursor as well, to prove that the MousePointer value reached the widget.
    EXPECT_EQ(f->imgSplitter->Widget()->cursor().shape(), Qt::SizeHorCursor);

    const char* treeKeys[] = { "Screen", "Printer", "Raster", "TrueType", "Vector" };
    ASSERT_EQ(f->imgTree.Count(), 5);
    for (int i = 0; i < 5; ++i) {
        // The image list counts from 1 and the array from 0, so treeKeys[0], "Screen", is Key(1).
        // The toolbar's buttons and the status bar's panels below count from 1 too.
        EXPECT_EQ(f->imgTree.Key(i + 1), QString::fromUtf8(treeKeys[i]));
        EXPECT_FALSE(f->imgTree.Item(i + 1).pixmap(16, 16).isNull());
    }
    EXPECT_EQ(f->imgTree.ImageSize(), QSize(16, 16));
    EXPECT_EQ(f->tvFontTree->ImageListOf(), &f->imgTree);

    const std::pair<const char*, const char*> buttons[]
        = { { "Bold", "Display Selected Font In Bold Text" }, { "Italic", "Display Selected Font In Italic Text" },
              { "Underline", "Display Selected Font In Underlined Text" },
              { "Strikethrough", "Display Selected Font In Strikethrough Text" } };
    ASSERT_EQ(f->imgToolbar.Count(), 4);
    ASSERT_EQ(f->tbTools->ButtonCount(), 4);
    for (int i = 0; i < 4; ++i) {
        const ui::ToolbarButton& b = f->tbTools->Button(i + 1);
        EXPECT_EQ(b.Key(), QString::fromUtf8(buttons[i].first));
        // One name links three things: button 1 has the key Bold, names its image Bold, and image
        // 1 of imgToolbar carries that same key. Renaming one alone breaks the link.
        EXPECT_EQ(b.Image(), b.Key());
        EXPECT_EQ(f->imgToolbar.Key(i + 1), b.Key());
        EXPECT_EQ(b.ToolTipText(), QString::fromUtf8(buttons[i].second));
        EXPECT_EQ(b.Style(), ui::tbrCheck);
        EXPECT_FALSE(b.Action()->icon().isNull());
    }
    EXPECT_EQ(f->tbTools->Widget()->parentWidget(), f->cbTools->Band()) << "the toolbar is the band's child";

    const std::pair<const char*, const char*> panels[]
        = { { "", "" }, { "Bold", "Displays the status of the bold setting." },
              { "Italic", "Displays the status of the italic setting." },
              { "Underline", "Displays the status of the underline setting." },
              { "Strikethrough", "Displays the status of the strikethrough setting." } };
    ASSERT_EQ(f->sbStatus->PanelCount(), 5);
    for (int i = 0; i < 5; ++i) {
        const ui::Panel& p = f->sbStatus->Panels(i + 1);
        EXPECT_EQ(p.Key(), QString::fromUtf8(panels[i].first));
        EXPECT_EQ(p.ToolTipText(), QString::fromUtf8(panels[i].second));
        EXPECT_EQ(p.Text(), QString());
    }
}

TEST_F(MainWindowTest, TheLoadConfiguresThePreviewBrowser)
{
    frmMain* f = Start();
    ASSERT_NE(f, nullptr);
    // Start has already loaded the form, so these read back what the load left, with nothing done
    // to the browser in between.
    EXPECT_FALSE(f->webDisplay->GetProperty(555).toBool());
    EXPECT_FALSE(f->webDisplay->GetProperty(406).toBool());
    EXPECT_FALSE(f->webDisplay->GetProperty(552).toBool());
    EXPECT_FALSE(f->webDisplay->GetProperty(553).toBool());
    EXPECT_TRUE(f->webDisplay->GetProperty(551).toBool());
    EXPECT_FALSE(f->webDisplay->GetProperty(403).toBool());
}

TEST_F(MainWindowTest, TheMainWindowHasAHandleThatMessagesReach)
{
    frmMain* f = Start();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(user::IsWindow(f->hWnd()));
    EXPECT_EQ(user::WidgetFromHandle(f->hWnd()), f->Window());
    // A procedure of the test's own in front of the window's chain sees the broadcast arrive.
    static std::vector<user::UINT> seen;
    // Static, because a lambda turned into a plain function pointer cannot capture, yet can still
    // use static locals. These outlive the test, so seen is cleared for a repeated run.
    static user::WNDPROC previous = nullptr;
    seen.clear();
    previous = reinterpret_cast<user::WNDPROC>(user::SetWindowLongA(f->hWnd(), user::GWL_WNDPROC,
        reinterpret_cast<user::LONG_PTR>(+[](user::HWND h, user::UINT m, user::WPARAM w, user::LPARAM l) {
            seen.push_back(m);
            return user::CallWindowProcA(previous, h, m, w, l);
        })));
    ASSERT_NE(previous, nullptr);
    // SendMessage returns once the message has been handled, so seen can be counted at once with
    // no pumping.
    EXPECT_EQ(user::SendMessage(user::HWND_BROADCAST, user::WM_FONTCHANGE, 0, 0), 1);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), user::WM_FONTCHANGE), 1) << "the broadcast reached the window once";
    // Put back before Unload, so the messages of the closing window no longer pass through the
    // test's procedure.
    user::SetWindowLongA(f->hWnd(), user::GWL_WNDPROC, reinterpret_cast<user::LONG_PTR>(previous));
    const user::HWND h = f->hWnd();
    f->Unload();
    EXPECT_FALSE(user::IsWindow(h));
}

} // namespace
