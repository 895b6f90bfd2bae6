// The program as a screen reader meets it: the built glyphx on an X server of its own, on a private
// accessibility bus, read through libatspi and driven from the keyboard (xdotool) or by the screen
// reader's own actions.
#include "AccessibleGlyphx.h"
#include "TestSupport.h"
#include "runtime/Settings.h"

#include <QDir>
#include <QFile>
#include <memory>

namespace {

// Qt marks the tree's current row and the page's document focused whatever has the focus.
const QStringList AlwaysFocused = { QStringLiteral("table cell"), QStringLiteral("document web") };
// The pages' markup is the program's content, not its controls: searches for controls stop there.
const QStringList Pages = { QStringLiteral("document web") };

class ScreenReader : public AccessibleGlyphx {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(AccessibleGlyphx::SetUp());
        // Whether or not a screen reader has said it runs.
        env.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    }

    void Key(const char* keys) { Xdotool({ QStringLiteral("key"), QString::fromLatin1(keys) }); }

    // Alt and a menu's letter, then an item's letter once the menu shows.
    void Menu(const char* altKey, const char* menuName, const char* item)
    {
        Key(altKey);
        ASSERT_TRUE(WaitFor(
            [&] {
                const atspi::Accessible menu
                    = App().Find(QStringLiteral("popup menu"), QString::fromLatin1(menuName), Pages);
                return menu.Valid() && menu.Showing();
            },
            10000))
            << "no " << menuName << " menu";
        Key(item);
    }

    // What has the focus in the window, as "role 'name'".
    static QString Focused(const atspi::Accessible& window)
    {
        QStringList focused;
        std::function<void(const atspi::Accessible&)> walk = [&](const atspi::Accessible& a) {
            if (a.Focused() && !AlwaysFocused.contains(a.Role()))
                focused << a.Role() + QStringLiteral(" '") + a.Name() + QLatin1Char('\'');
            if (!Pages.contains(a.Role()))
                for (const atspi::Accessible& child : a.Children())
                    walk(child);
        };
        walk(window);
        return focused.join(QStringLiteral(", "));
    }

    // Presses Tab and checks that the focus goes through the controls in this order and back to
    // the first.
    void ExpectTabOrder(const atspi::Accessible& window, const QStringList& order)
    {
        ASSERT_FALSE(order.isEmpty());
        QString now;
        EXPECT_TRUE(WaitFor([&] { return (now = Focused(window)) == order.first(); }, 10000))
            << "the focus starts in " << now.toStdString();
        for (qsizetype i = 1; i <= order.size(); ++i) {
            Key("Tab");
            const QString& next = order[i % order.size()];
            EXPECT_TRUE(WaitFor([&] { return (now = Focused(window)) == next; }, 10000))
                << "Tab " << i << " went to " << now.toStdString() << ", not " << next.toStdString();
        }
    }

    static QString Outline(const atspi::Accessible& window) { return window.Outline(Pages).join(QLatin1Char('\n')); }
};

// Every window: each control by role and name, as a screen reader lists them, and the order
// in which Tab visits them, starting where the focus is when the window opens.
struct WindowCase {
    const char* test;
    const char* altKey; // the menu that opens it, none for the main window
    const char* menu;
    const char* item;
    bool pickFontFile; // opened through the open-file dialog
    const char* role;
    const char* title;
    const char* outline;
    QStringList tabOrder;
};

class EveryWindow : public ScreenReader, public ::testing::WithParamInterface<WindowCase> { };

TEST_P(EveryWindow, NamesEachControlForWhatItIsAndTabVisitsThemAll)
{
    const WindowCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartAndFindMainWindow());
    if (c.altKey) {
        ASSERT_NO_FATAL_FAILURE(Menu(c.altKey, c.menu, c.item));
        if (c.pickFontFile) {
            ASSERT_TRUE(Window(QStringLiteral("dialog"), QStringLiteral("Select Font Resource")).Valid())
                << "no open-file dialog";
            Xdotool({ QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"),
                qEnvironmentVariable("GLYPHARY_TEST_FONTS") + QStringLiteral("/extra/GlypharyPreview.ttf") });
            Key("Return");
        }
    }
    const atspi::Accessible window = Window(QString::fromLatin1(c.role), QString::fromLatin1(c.title));
    ASSERT_TRUE(window.Valid()) << "no " << c.role << " '" << c.title << "' on the bus";

    const QString expected = QString::fromUtf8(c.outline).trimmed();
    QString outline;
    WaitFor([&] { return (outline = Outline(window)) == expected; }, 10000);
    EXPECT_EQ(outline.toStdString(), expected.toStdString());
    ExpectTabOrder(window, c.tabOrder);

    // Closed as the user closes it: a font file's preview takes its resource away again.
    if (c.altKey) {
        Key("Escape");
        EXPECT_TRUE(WaitFor([&] { return !window.Showing(); }, 10000)) << "Esc does not close it";
    }
    ASSERT_NO_FATAL_FAILURE(ExitByFileExit(mainWindow));
}

INSTANTIATE_TEST_SUITE_P(Table, EveryWindow,
    ::testing::Values(
        WindowCase { "MainWindow", nullptr, nullptr, nullptr, false, "frame", "Orvane Glyphary", R"(
frame 'Orvane Glyphary'
  menu bar ''
    menu item 'File'
      popup menu 'File'
        menu item 'Test Font'
        menu item 'Install Font...'
        menu item 'Remove Font...'
        separator ''
        menu item 'Print'
        separator ''
        menu item 'Exit'
    menu item 'View'
      popup menu 'View'
        menu item 'Bold'
        menu item 'Italic'
        menu item 'Underline'
        menu item 'Strikethrough'
        separator ''
        menu item 'Toolbar'
        menu item 'Status Bar'
        separator ''
        menu item 'Refresh'
        separator ''
        menu item 'Characters...'
        menu item 'Properties...'
    menu item 'Tools'
      popup menu 'Tools'
        menu item 'Options'
    menu item 'Help'
      popup menu 'Help'
        menu item 'Contents'
        separator ''
        menu item 'Check For Upgrade'
        separator ''
        menu item 'About Glyphary...'
  filler ''
    panel 'Toolbar'
      tool bar 'Styles'
        push button 'More Buttons'
        check box 'Bold'
        check box 'Italic'
        check box 'Underline'
        check box 'Strikethrough'
      text 'Search faces'
        push button 'Clear'
    status bar 'Status'
      label 'Bold off'
      label 'Italic off'
      label 'Underline off'
      label 'Strikethrough off'
    tree 'Fonts'
      table column header 'Fonts'
      table cell 'Screen Fonts'
    filler 'Preview'
      document web ''
    split pane 'Splitter'
)",
            { "tree 'Fonts'", "split pane 'Splitter'", "filler 'Preview'", "check box 'Bold'", "check box 'Italic'",
                "check box 'Underline'", "check box 'Strikethrough'", "text 'Search faces'" } },
        WindowCase { "OptionsDialog", "alt+t", "Tools", "o", false, "dialog", "Program Options", R"(
dialog 'Program Options'
  filler ''
    panel 'Custom Display Text'
      text 'Custom Display Text'
    push button 'OK'
    push button 'Cancel'
)",
            { "text 'Custom Display Text'", "push button 'OK'", "push button 'Cancel'" } },
        WindowCase { "AboutBox", "alt+h", "Help", "a", false, "dialog", "About Orvane Glyphary", R"(
dialog 'About Orvane Glyphary'
  filler ''
    image 'Glyphary icon'
    label 'Orvane Glyphary'
    label 'Version : 1.0 (Build 2)'
    link 'http://orvane.example/'
    push button 'OK'
)",
            { "push button 'OK'", "link 'http://orvane.example/'" } },
        WindowCase { "LogWindow", "alt+f", "File", "t", true, "dialog", "View font resource", R"(
dialog 'View font resource'
  filler ''
    status bar 'Status'
    filler 'Page'
      document web ''
    push button 'OK'
    push button 'Install'
)",
            { "push button 'OK'", "push button 'Install'", "filler 'Page'" } }),
    [](const ::testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.test); });

TEST_F(ScreenReader, TheApplicationHoldsOnlyItsWindows)
{
    ASSERT_NO_FATAL_FAILURE(StartAndFindMainWindow());
    // No frame of the page renderer's offscreen scene beside the main window.
    EXPECT_EQ(App().Outline({ QStringLiteral("frame") }).join(QLatin1Char('\n')).toStdString(),
        "application 'glyphx'\n  frame 'Orvane Glyphary'");
}

// A font installed from File, Install Font appears in the tree; removed from File, Remove Font
// it leaves; one another program copies in appears on F5. The user's font folder is the test's.
TEST_F(ScreenReader, InstalledFontsAppearRemovedOnesLeaveAndRefreshFindsOthers)
{
    const QString folder = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/fonts");
    QDir(folder).removeRecursively();
    ASSERT_NO_FATAL_FAILURE(StartAndFindMainWindow());
    const atspi::Accessible window = Window(QStringLiteral("frame"), QStringLiteral("Orvane Glyphary"));
    const atspi::Accessible tree = window.Find(QStringLiteral("tree"), QStringLiteral("Fonts"), Pages);
    ASSERT_TRUE(tree.Valid());
    auto listed
        = [&](const char* face) { return tree.Find(QStringLiteral("table cell"), QString::fromLatin1(face)).Valid(); };
    const QString extra = qEnvironmentVariable("GLYPHARY_TEST_FONTS") + QStringLiteral("/extra/");

    ASSERT_NO_FATAL_FAILURE(Menu("alt+f", "File", "i"));
    ASSERT_TRUE(Window(QStringLiteral("dialog"), QStringLiteral("Select Font Resource")).Valid());
    Xdotool({ QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"),
        extra + QStringLiteral("GlypharyPreview.ttf") });
    Key("Return");
    EXPECT_TRUE(WaitFor([&] { return listed("Glyphary Preview"); }, 20000)) << "the installed face is not listed";
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/GlypharyPreview.ttf")));

    Xdotool({ QStringLiteral("windowfocus"), QStringLiteral("--sync"), mainWindow });
    ASSERT_NO_FATAL_FAILURE(Menu("alt+f", "File", "m"));
    const atspi::Accessible question = Window(QStringLiteral("alert"), QStringLiteral("Orvane Glyphary"));
    ASSERT_TRUE(question.Valid()) << "no confirmation";
    Key("alt+y");
    EXPECT_TRUE(WaitFor([&] { return !listed("Glyphary Preview"); }, 20000)) << "the removed face is still listed";
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/GlypharyPreview.ttf")));

    // Another program's copy.
    ASSERT_TRUE(QFile::copy(extra + QStringLiteral("GlypharyPreview.ttf"), folder + QStringLiteral("/other.ttf")));
    Xdotool({ QStringLiteral("windowfocus"), QStringLiteral("--sync"), mainWindow });
    Key("F5");
    EXPECT_TRUE(WaitFor([&] { return listed("Glyphary Preview"); }, 20000)) << "Refresh did not find it";

    ASSERT_NO_FATAL_FAILURE(ExitByFileExit(mainWindow));
    QDir(folder).removeRecursively();
}

// Faces side by side from the keyboard alone: the tree says it takes several, and Shift and Ctrl
// with the arrows and Space select them as a screen reader hears it.
TEST_F(ScreenReader, TheTreeTakesSeveralFacesFromTheKeyboard)
{
    ASSERT_NO_FATAL_FAILURE(StartAndFindMainWindow());
    const atspi::Accessible window = Window(QStringLiteral("frame"), QStringLiteral("Orvane Glyphary"));
    const atspi::Accessible tree = window.Find(QStringLiteral("tree"), QStringLiteral("Fonts"), Pages);
    ASSERT_TRUE(tree.Valid());
    EXPECT_TRUE(tree.MultiSelectable());
    ASSERT_TRUE(WaitFor([&] { return tree.Focused(); }, 10000)) << "the focus starts in the tree";
    auto cell = [&](const char* name) { return tree.Find(QStringLiteral("table cell"), QString::fromUtf8(name)); };

    Key("Right"); // opens the screen's branch
    ASSERT_TRUE(WaitFor([&] { return cell("Glyphary Sans").Valid(); }, 10000));
    Key("Down");
    Key("Down");
    Key("Down"); // Glyphary Sans
    Key("shift+Down"); // and Glyphary Sans Light
    Key("ctrl+Down"); // on to Glyphary Serif without selecting it
    Key("ctrl+space"); // and in
    EXPECT_TRUE(WaitFor(
        [&] {
            return cell("Glyphary Sans").Selected() && cell("Glyphary Sans Light").Selected()
                && cell("Glyphary Serif").Selected();
        },
        10000))
        << "the three faces are not selected";
    EXPECT_FALSE(cell("Glyphary Fixed").Selected());
    ASSERT_NO_FATAL_FAILURE(ExitByFileExit(mainWindow));
}

// Each step switches a style; the four panels then read as they show.
struct StyleStep {
    const char* how; // a View menu letter, or a toolbar button pressed by the screen reader
    bool fromToolbar;
    QStringList panels;
};

TEST_F(ScreenReader, TheStatusPanelsReadAsTheyShowAfterEachSwitch)
{
    ASSERT_NO_FATAL_FAILURE(StartAndFindMainWindow());
    const atspi::Accessible window = Window(QStringLiteral("frame"), QStringLiteral("Orvane Glyphary"));
    const atspi::Accessible bar = window.Find(QStringLiteral("status bar"), QStringLiteral("Status"), Pages);
    ASSERT_TRUE(bar.Valid());
    auto panels = [&] {
        QStringList names;
        for (const atspi::Accessible& p : bar.Children())
            names << p.Name();
        return names;
    };
    const StyleStep steps[] = {
        { "b", false, { "Bold on", "Italic off", "Underline off", "Strikethrough off" } },
        { "i", false, { "Bold on", "Italic on", "Underline off", "Strikethrough off" } },
        { "b", false, { "Bold off", "Italic on", "Underline off", "Strikethrough off" } },
        { "Strikethrough", true, { "Bold off", "Italic on", "Underline off", "Strikethrough on" } },
    };
    for (const StyleStep& step : steps) {
        if (step.fromToolbar) {
            const atspi::Accessible button
                = window.Find(QStringLiteral("check box"), QString::fromLatin1(step.how), Pages);
            ASSERT_TRUE(button.DoAction(QStringLiteral("Toggle")) || button.DoAction(QStringLiteral("Press")))
                << "the " << step.how << " button has no action";
        } else {
            Xdotool({ QStringLiteral("windowfocus"), QStringLiteral("--sync"), mainWindow });
            ASSERT_NO_FATAL_FAILURE(Menu("alt+v", "View", step.how));
        }
        QStringList now;
        EXPECT_TRUE(WaitFor([&] { return (now = panels()) == step.panels; }, 10000))
            << "after " << step.how << ": " << now.join(QStringLiteral(", ")).toStdString();
    }
    EXPECT_FALSE(window.Find(QStringLiteral("check box"), QStringLiteral("Bold"), Pages).Checked());
    EXPECT_TRUE(window.Find(QStringLiteral("check box"), QStringLiteral("Italic"), Pages).Checked());
    EXPECT_TRUE(window.Find(QStringLiteral("check box"), QStringLiteral("Strikethrough"), Pages).Checked());
}

// The splitter's place in twips after each key (or a screen reader's setting); the default 500
// pixel window (7500 twips) lets it go from 1500 to 6000.
struct SplitterStep {
    const char* key; // null: the screen reader sets the value
    double value;
};

TEST_F(ScreenReader, TheSplitterTakesTheFocusAndMovesByKeys)
{
    ASSERT_NO_FATAL_FAILURE(StartAndFindMainWindow());
    const atspi::Accessible window = Window(QStringLiteral("frame"), QStringLiteral("Orvane Glyphary"));
    const atspi::Accessible splitter = window.Find(QStringLiteral("split pane"), QStringLiteral("Splitter"), Pages);
    const atspi::Accessible tree = window.Find(QStringLiteral("tree"), QStringLiteral("Fonts"), Pages);
    const atspi::Accessible preview = window.Find(QStringLiteral("filler"), QStringLiteral("Preview"), Pages);
    ASSERT_TRUE(splitter.Valid() && tree.Valid() && preview.Valid());
    ASSERT_TRUE(WaitFor([&] { return tree.Focused(); }, 10000)) << "the focus starts in the tree";
    EXPECT_EQ(splitter.Value(), 2500.0);
    Key("Tab");
    ASSERT_TRUE(WaitFor([&] { return splitter.Focused(); }, 10000)) << "Tab does not reach the splitter";

    const SplitterStep steps[] = { { "Right", 2650 }, { "Right", 2800 }, { "Left", 2650 }, { "Home", 1500 },
        { "Left", 1500 }, { "End", 6000 }, { "Right", 6000 }, { nullptr, 3000 } };
    for (const SplitterStep& step : steps) {
        if (step.key)
            Key(step.key);
        else
            ASSERT_TRUE(splitter.SetValue(step.value));
        const char* what = step.key ? step.key : "a set value";
        EXPECT_TRUE(WaitFor([&] { return splitter.Value() == step.value; }, 10000))
            << "after " << what << ": " << splitter.Value().value_or(-1);
        // 15 twips to the pixel: the tree is as wide as the place, the preview starts 3 pixels on.
        const int pixels = qRound(step.value / 15);
        EXPECT_EQ(tree.Extents().width(), pixels) << "after " << what;
        EXPECT_EQ(preview.Extents().x(), tree.Extents().x() + pixels + 3) << "after " << what;
        EXPECT_TRUE(splitter.Focused()) << "after " << what;
    }
    ASSERT_NO_FATAL_FAILURE(ExitByFileExit(mainWindow));
    EXPECT_EQ(Stored("SplitPos"), QStringLiteral("3000"));
}

// Finding faces from the keyboard, as a screen reader follows it, over the generated families
// (GLYPHARY_TEST_FONTS/scale-N.conf: N of them beside the five fixture families; "Amber Basalt
// 00010" is one, and one family in fifty holds both words).
class SearchByKeyboard : public ScreenReader, public ::testing::WithParamInterface<int> { };

TEST_P(SearchByKeyboard, CtrlFTypeEscAndDownAsAScreenReaderHearsThem)
{
    const int families = GetParam();
    env.insert(QStringLiteral("FONTCONFIG_FILE"),
        qEnvironmentVariable("GLYPHARY_TEST_FONTS") + QStringLiteral("/scale-%1.conf").arg(families));
    ASSERT_NO_FATAL_FAILURE(StartAndFindMainWindow());
    const atspi::Accessible window = Window(QStringLiteral("frame"), QStringLiteral("Orvane Glyphary"));
    const atspi::Accessible box = window.Find(QStringLiteral("text"), QStringLiteral("Search faces"), Pages);
    const atspi::Accessible tree = window.Find(QStringLiteral("tree"), QStringLiteral("Fonts"), Pages);
    const atspi::Accessible bar = window.Find(QStringLiteral("status bar"), QStringLiteral("Status"), Pages);
    ASSERT_TRUE(box.Valid() && tree.Valid() && bar.Valid());
    ASSERT_TRUE(WaitFor([&] { return tree.Focused(); }, 10000)) << "the focus starts in the tree";
    auto panels = [&] {
        QStringList names;
        for (const atspi::Accessible& p : bar.Children())
            names << p.Name();
        return names.join(QStringLiteral(", "));
    };
    const QString styles = QStringLiteral("Bold off, Italic off, Underline off, Strikethrough off");
    auto cell = [&](const char* name) { return tree.Find(QStringLiteral("table cell"), QString::fromUtf8(name)); };

    Key("ctrl+f");
    ASSERT_TRUE(WaitFor([&] { return box.Focused(); }, 10000)) << "Ctrl+F does not reach the box";
    Xdotool(
        { QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), QStringLiteral("amber basalt") });
    const QString total = families == 1500 ? QStringLiteral("1,505") : QStringLiteral("10,005");
    const QString counted = QStringLiteral("%1 of %2 faces, ").arg(families / 50).arg(total) + styles;
    QString now;
    EXPECT_TRUE(WaitFor([&] { return (now = panels()) == counted; }, 20000)) << now.toStdString();
    EXPECT_TRUE(cell("Amber Basalt 00010").Valid());
    EXPECT_FALSE(cell("Amber Cedar 00020").Valid()) << "a face that does not match is still there";

    // Down goes to the first match, in the tree.
    Key("Down");
    EXPECT_TRUE(WaitFor([&] { return tree.Focused(); }, 10000)) << "Down does not go to the tree";
    Xdotool({ QStringLiteral("windowfocus"), QStringLiteral("--sync"), mainWindow });

    // Nothing matches: the branch says so.
    Key("ctrl+f");
    ASSERT_TRUE(WaitFor([&] { return box.Focused(); }, 10000));
    Xdotool({ QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), QStringLiteral(" zzz") });
    EXPECT_TRUE(WaitFor([&] { return cell("No matching faces").Valid(); }, 20000)) << "no note in the branch";
    EXPECT_TRUE(WaitFor([&] { return (now = panels()).startsWith(QStringLiteral("0 of ")); }, 20000))
        << now.toStdString();

    // Esc: the box empty, the focus back in the tree, the panel silent again.
    Key("Escape");
    EXPECT_TRUE(WaitFor([&] { return tree.Focused(); }, 10000)) << "Esc does not go back to the tree";
    EXPECT_TRUE(WaitFor([&] { return (now = panels()) == styles; }, 20000)) << now.toStdString();
    EXPECT_FALSE(cell("No matching faces").Valid());
    ASSERT_NO_FATAL_FAILURE(ExitByFileExit(mainWindow));
}

INSTANTIATE_TEST_SUITE_P(Families, SearchByKeyboard, ::testing::Values(1500, 10000),
    [](const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param); });

// The about box's link takes the focus and opens its address, with the box staying open, with a
// stand-in for the default-program opener that records what it was given.
class AboutLink : public ScreenReader, public ::testing::WithParamInterface<bool> { };

TEST_P(AboutLink, OpensItsAddressFromTheKeyboardOrTheScreenReader)
{
    const QString bin = testing_support::TestRoot() + QStringLiteral("/a11y-opener-") + display.mid(1);
    QDir().mkpath(bin);
    const QString log = bin + QStringLiteral("/calls");
    QFile script(bin + QStringLiteral("/xdg-open"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + log.toUtf8() + ".part\"\nmv \"" + log.toUtf8() + ".part\" \""
        + log.toUtf8() + "\"\n");
    script.close();
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::WriteOwner);
    env.insert(QStringLiteral("PATH"), bin + QLatin1Char(':') + env.value(QStringLiteral("PATH")));

    ASSERT_NO_FATAL_FAILURE(StartAndFindMainWindow());
    ASSERT_NO_FATAL_FAILURE(Menu("alt+h", "Help", "a"));
    const atspi::Accessible about = Window(QStringLiteral("dialog"), QStringLiteral("About Orvane Glyphary"));
    ASSERT_TRUE(about.Valid());
    const atspi::Accessible link = about.Find(QStringLiteral("link"), QStringLiteral("http://orvane.example/"), Pages);
    ASSERT_TRUE(link.Valid());
    if (GetParam()) {
        Key("Tab");
        ASSERT_TRUE(WaitFor([&] { return link.Focused(); }, 10000)) << "Tab does not reach the link";
        Key("Return");
    } else {
        ASSERT_TRUE(link.DoAction(QStringLiteral("Press")));
    }
    QString calls;
    EXPECT_TRUE(WaitFor(
        [&] {
            QFile f(log);
            calls = f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
            return !calls.isEmpty();
        },
        10000))
        << "nothing was opened";
    EXPECT_EQ(calls.toStdString(), "http://orvane.example/\n");
    EXPECT_TRUE(about.Showing()) << "the about box stays open";
}

INSTANTIATE_TEST_SUITE_P(Ways, AboutLink, ::testing::Bool(),
    [](const ::testing::TestParamInfo<bool>& info) { return std::string(info.param ? "Enter" : "PressAction"); });

// The program in the user's language as a screen reader meets it: German in German; a right-to-left
// language without a catalogue lays the windows out right to left, their texts in English.
struct LanguageCase {
    const char* lang;
    QStringList menus; // the menu bar's, in order
    const char* toolsKey;
    const char* tools;
    const char* fonts;
    const char* preview;
    const char* options; // the dialog's title
    const char* text; // its text box's
    const char* cancel;
    bool rightToLeft;
};

void PrintTo(const LanguageCase& c, std::ostream* os)
{
    *os << c.lang;
}

class InTheLanguage : public ScreenReader, public ::testing::WithParamInterface<LanguageCase> { };

TEST_P(InTheLanguage, TheMainWindowAndOptionsReadAndRunInIt)
{
    const LanguageCase& c = GetParam();
    for (const char* name : { "LANGUAGE", "LC_ALL", "LC_MESSAGES" })
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("LANG"), QString::fromLatin1(c.lang));
    ASSERT_NO_FATAL_FAILURE(StartAndFindMainWindow());
    const atspi::Accessible frame = Window(QStringLiteral("frame"), QStringLiteral("Orvane Glyphary"));
    const atspi::Accessible bar = frame.Find(QStringLiteral("menu bar"), QString(), Pages);
    ASSERT_TRUE(bar.Valid());
    QStringList menus;
    for (const atspi::Accessible& item : bar.Children())
        menus << item.Name();
    EXPECT_EQ(menus, c.menus);

    const atspi::Accessible tree = frame.Find(QStringLiteral("tree"), QString::fromUtf8(c.fonts), Pages);
    const atspi::Accessible preview = frame.Find(QStringLiteral("filler"), QString::fromUtf8(c.preview), Pages);
    ASSERT_TRUE(tree.Valid() && preview.Valid()) << "no tree or preview";
    EXPECT_EQ(tree.Extents().center().x() > preview.Extents().center().x(), c.rightToLeft)
        << "tree " << tree.Extents().x() << ", preview " << preview.Extents().x();

    ASSERT_NO_FATAL_FAILURE(Menu(c.toolsKey, c.tools, "o"));
    const atspi::Accessible dialog = Window(QStringLiteral("dialog"), QString::fromUtf8(c.options));
    ASSERT_TRUE(dialog.Valid()) << "no dialog '" << c.options << "'";
    const atspi::Accessible text = dialog.Find(QStringLiteral("text"), QString::fromUtf8(c.text));
    const atspi::Accessible ok = dialog.Find(QStringLiteral("push button"), QStringLiteral("OK"));
    EXPECT_TRUE(dialog.Find(QStringLiteral("push button"), QString::fromUtf8(c.cancel)).Valid()) << c.cancel;
    ASSERT_TRUE(text.Valid() && ok.Valid()) << "no text box '" << c.text << "' or OK";
    EXPECT_EQ(ok.Extents().center().x() < text.Extents().center().x(), c.rightToLeft)
        << "OK " << ok.Extents().x() << ", text box " << text.Extents().x();
    Key("Escape");
    EXPECT_TRUE(WaitFor([&] { return !dialog.Showing(); }, 10000)) << "Esc does not close it";
    End(glyphx);
}

INSTANTIATE_TEST_SUITE_P(Table, InTheLanguage,
    ::testing::Values(
        LanguageCase { "de_DE.UTF-8",
            { QStringLiteral("Datei"), QStringLiteral("Ansicht"), QStringLiteral("Extras"), QStringLiteral("Hilfe") },
            "alt+e", "Extras", "Schriftarten", "Vorschau", "Programmoptionen", "Eigener Anzeigetext", "Abbrechen",
            false },
        LanguageCase { "he_IL.UTF-8",
            { QStringLiteral("File"), QStringLiteral("View"), QStringLiteral("Tools"), QStringLiteral("Help") },
            "alt+t", "Tools", "Fonts", "Preview", "Program Options", "Custom Display Text", "Cancel", true }),
    [](const ::testing::TestParamInfo<LanguageCase>& i) { return std::string(i.param.lang).substr(0, 5); });

} // namespace
