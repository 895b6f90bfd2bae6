/*
 * Starts the main window against settings stored beforehand and checks what comes of them: window
 * place, style checks, toolbar buttons, status panels and message boxes. Values go in with Store,
 * or as a raw settings file, before Start reads them; Start gives the form, or null when the start
 * fails. Parameterised tables hold the stored texts beside the expected outcome, and ShowCounter
 * watches for the window appearing even briefly. Places are in twips, 15 to a pixel on the test's
 * screen.
 */
#include "MainWindowFixture.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <array>

namespace {

// Counts the times a window named frmMain is shown, anywhere in the program.
class ShowCounter : public QObject {
public:
    // A filter on the application object sees the events of all objects in the main thread, so no
    // pointer to the window is needed before it exists.
    ShowCounter() { qApp->installEventFilter(this); }
    ~ShowCounter() override { qApp->removeEventFilter(this); }
    int shows = 0;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show && o->objectName() == QLatin1String("frmMain"))
            ++shows;
        // False lets the event go on to its receiver, so counting changes nothing.
        return false;
    }
};

TEST_F(MainWindowTest, FirstStartWithNothingStored)
{
    frmMain* f = Start();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(boxes->shown.empty());
    EXPECT_TRUE(f->Window()->isVisible());
    EXPECT_EQ(f->WindowState(), ui::vbNormal);
    EXPECT_EQ(f->Left(), 1000);
    EXPECT_EQ(f->Top(), 1000);
    EXPECT_EQ(f->Width(), 7500) << "the default 6500 is below the window's 500-pixel minimum";
    EXPECT_EQ(f->Height(), 6500);
    for (ui::MenuItem* m : { f->mnuViewBold, f->mnuViewItalic, f->mnuViewUnderline, f->mnuViewStrikethrough })
        EXPECT_FALSE(m->Checked()) << m->Name().toStdString();
    for (std::int32_t i = 1; i <= f->tbTools->ButtonCount(); ++i)
        EXPECT_EQ(f->tbTools->Button(i).Value(), 0) << i;
    for (std::int32_t i = 1; i <= f->sbStatus->PanelCount(); ++i)
        EXPECT_EQ(f->sbStatus->Panels(i).Text(), QString()) << i;
    EXPECT_EQ(rt::Forms::Count(), 1);
}

struct StyleCase {
    const char* stored;
    bool checked;
};

class StyleRestore : public MainWindowTest, public ::testing::WithParamInterface<StyleCase> { };

// The panels stay empty even for a style that is on: restoring sets the check and the button, and
// the word appears when the user switches a style.
TEST_P(StyleRestore, EachStyleCheckAndButtonFollowTheStoredTextAndThePanelStaysEmpty)
{
    const StyleCase& c = GetParam();
    for (const char* key : { "Bold", "Italic", "Underline", "Strikethrough" })
        Store("Menu", key, QString::fromUtf8(c.stored));
    frmMain* f = Start();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(boxes->shown.empty());
    const std::pair<ui::MenuItem*, const char*> styles[] = { { f->mnuViewBold, "Bold" }, { f->mnuViewItalic, "Italic" },
        { f->mnuViewUnderline, "Underline" }, { f->mnuViewStrikethrough, "Strikethrough" } };
    for (const auto& [item, key] : styles) {
        EXPECT_EQ(item->Checked(), c.checked) << key << " from " << c.stored;
        EXPECT_EQ(f->tbTools->Button(QString::fromUtf8(key)).Value(), c.checked ? 1 : 0) << key;
        EXPECT_EQ(f->sbStatus->Panels(QString::fromUtf8(key)).Text(), QString()) << key;
    }
}

// Numbers count as Booleans here: 0 is false, 1 and -1 are true.
INSTANTIATE_TEST_SUITE_P(Table, StyleRestore,
    ::testing::Values(StyleCase { "True", true }, StyleCase { "true", true }, StyleCase { "False", false },
        StyleCase { "1", true }, StyleCase { "0", false }, StyleCase { "-1", true }));

TEST_F(MainWindowTest, OnlyBoldStoredTrueChecksBoldAlone)
{
    Store("Menu", "Bold", QStringLiteral("True"));
    frmMain* f = Start();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->mnuViewBold->Checked());
    EXPECT_EQ(f->tbTools->Button(QStringLiteral("Bold")).Value(), 1);
    EXPECT_EQ(f->sbStatus->Panels(QStringLiteral("Bold")).Text(), QString());
    EXPECT_FALSE(f->mnuViewItalic->Checked());
    EXPECT_EQ(f->tbTools->Button(QStringLiteral("Italic")).Value(), 0);
}

// Halves go to the even neighbour: 1000.5 becomes 1000 and 1001.5 becomes 1002, where rounding
// half up would give 1001 for the first. 5400.4 simply rounds down.
TEST_F(MainWindowTest, StoredNumbersAreRoundedHalfToEven)
{
    Store("Settings", "MainLeft", QStringLiteral("1000.5"));
    Store("Settings", "MainTop", QStringLiteral("1001.5"));
    Store("Settings", "MainWidth", QStringLiteral("8200"));
    Store("Settings", "MainHeight", QStringLiteral("5400.4"));
    frmMain* f = Start();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Left(), 1000);
    EXPECT_EQ(f->Top(), 1002);
    EXPECT_EQ(f->Width(), 8200);
    EXPECT_EQ(f->Height(), 5400);
}

struct StoredMainPlace {
    const char* left;
    const char* top;
    const char* width;
    const char* height;
    std::array<double, 4> opened;
};

class MainPlaceAtStart : public MainWindowTest, public ::testing::WithParamInterface<StoredMainPlace> { };

// The offscreen screen is 800 by 800 pixels (12000 by 12000 twips): the window starts on it, no
// bigger than it and no smaller than 500 by 300 pixels, and a place partly on it stays as stored.
TEST_P(MainPlaceAtStart, StartsOnTheScreenWhateverWasStored)
{
    const StoredMainPlace& c = GetParam();
    Store("Settings", "MainLeft", QString::fromUtf8(c.left));
    Store("Settings", "MainTop", QString::fromUtf8(c.top));
    Store("Settings", "MainWidth", QString::fromUtf8(c.width));
    Store("Settings", "MainHeight", QString::fromUtf8(c.height));
    frmMain* f = Start();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(boxes->shown.empty());
    EXPECT_TRUE(f->Window()->isVisible());
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ((std::array<double, 4> { f->Left(), f->Top(), f->Width(), f->Height() }), c.opened);
    EXPECT_GT(f->webDisplay->Width(), 0) << "the preview has room";
}

// Sizes are held between 7500 by 4500 twips (500 by 300 pixels) and the screen's 12000 by 12000. A
// place wholly off the screen is moved just far enough to fit: top 90000 with height 6000 becomes
// 12000 - 6000, and -90000 becomes 0. At left -3000 a window 9000 wide still shows 6000 twips, so
// it stays.
INSTANTIATE_TEST_SUITE_P(Table, MainPlaceAtStart,
    ::testing::Values(StoredMainPlace { "1000", "1000", "500000", "500000", { 1000, 1000, 12000, 12000 } },
        StoredMainPlace { "1000", "1000", "-6500", "-1", { 1000, 1000, 7500, 4500 } },
        StoredMainPlace { "1000", "1000", "0", "0", { 1000, 1000, 7500, 4500 } },
        StoredMainPlace { "-90000", "-90000", "9000", "6000", { 0, 0, 9000, 6000 } },
        StoredMainPlace { "1500", "90000", "9000", "6000", { 1500, 12000 - 6000, 9000, 6000 } },
        StoredMainPlace { "-3000", "-1500", "9000", "6000", { -3000, -1500, 9000, 6000 } }));

struct BadSetting {
    const char* section;
    const char* key;
    const char* value;
};

class StartupFailure : public MainWindowTest, public ::testing::WithParamInterface<BadSetting> { };

TEST_P(StartupFailure, ShowsTheFailureBoxAndNeverTheWindowAndKeepsTheStore)
{
    const BadSetting& c = GetParam();
    Store(c.section, c.key, QString::fromUtf8(c.value));
    // Made before Start, so a window shown and hidden again during the failed start is counted
    // too.
    ShowCounter counter;
    Start();
    ASSERT_EQ(boxes->shown.size(), 1u);
    EXPECT_EQ(boxes->shown[0].prompt, StartupFailureText);
    EXPECT_EQ(boxes->shown[0].style, 16);
    EXPECT_EQ(boxes->shown[0].title, QStringLiteral("Orvane Glyphary"));
    EXPECT_EQ(counter.shows, 0);
    EXPECT_EQ(modMain::MainForm(), nullptr);
    EXPECT_EQ(rt::Forms::Count(), 0) << "the program ends";
    EXPECT_EQ(Stored(c.section, c.key), QString::fromUtf8(c.value)) << "nothing was written back";
    // No case stores Bold, so a value here would mean the failing start had saved the settings.
    EXPECT_EQ(Stored("Menu", "Bold"), QStringLiteral("<absent>"));
}

// "abc" is no number, "maybe" is no Boolean, and 99999999999 is more than a 32-bit integer holds.
INSTANTIATE_TEST_SUITE_P(Table, StartupFailure,
    ::testing::Values(BadSetting { "Settings", "MainWidth", "abc" }, BadSetting { "Settings", "MainLeft", "" },
        BadSetting { "Settings", "MainTop", "99999999999" }, BadSetting { "Menu", "Italic", "maybe" }));

TEST_F(MainWindowTest, ASettingsFileOfGarbageDoesNotCrashTheStart)
{
    QDir().mkpath(configHome + QStringLiteral("/Glyphx"));
    QFile ini(configHome + QStringLiteral("/Glyphx/Glyphx.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // Broken lines surround a good one: a value before any section, bytes that are not UTF-8, a
    // line without an equals sign and a section header left open. MainTop under [Settings] must
    // still be read.
    ini.write("MainLeft=5\n\xff\xfe garbage \xc3\x28\n[Settings]\nMainTop=2000\nno equals here\n[Menu\nBold=1\n");
    ini.close();
    frmMain* f = Start();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(boxes->shown.empty());
    EXPECT_EQ(f->Top(), 2000);

    // The same garbage as a value: a clear start-up failure, no crash.
    f->Unload();
    modMain::ReleaseMainForm();
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write("[Settings]\nMainLeft=\xff\xfe\xc3\x28\n");
    ini.close();
    EXPECT_EQ(Start(), nullptr);
    ASSERT_EQ(boxes->shown.size(), 1u);
    EXPECT_EQ(boxes->shown[0].prompt, StartupFailureText);
}

} // namespace
