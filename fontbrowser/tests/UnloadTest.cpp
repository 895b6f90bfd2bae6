/*
 * Closes the main window in different states and compares what the settings store then holds with
 * what the window showed, and checks that other loaded windows are unloaded along with it. A test
 * usually starts the window, changes styles, geometry or the splitter, unloads it and reads the
 * stored texts back. Extra windows write their names into a list the test owns, which makes the
 * order of unloading visible. Two tests make the store impossible to write and expect the unload
 * to run to its end without a message box.
 */
#include "MainWindowFixture.h"

#include <QDir>
#include <QFile>

namespace {

// An extra window that records when its unload handler runs.
class RecordingWindow : public ui::Form {
public:
    // Keeps a reference to the caller's list, so the list has to outlive the window; the tests
    // declare it first, which destroys it last.
    RecordingWindow(const QString& name, std::vector<QString>& log)
        : ui::Form(name)
        , m_log(log)
    {
    }

protected:
    void Form_Unload(int&) override { m_log.push_back(Name()); }

private:
    std::vector<QString>& m_log;
};

TEST_F(MainWindowTest, UnloadSavesStylesGeometryAndSplitter)
{
    frmMain* f = Start();
    ASSERT_NE(f, nullptr);
    f->mnuViewBold->SetChecked(true);
    f->mnuViewUnderline->SetChecked(true);
    f->Move(1500, 1200, 9000, 7500);
    f->imgSplitter->Move(3000, 0, 45, 100);
    f->Unload();
    // The two styles left alone are expected as the text False, so an unchecked style is checked
    // as well as a checked one.
    EXPECT_EQ(Stored("Menu", "Bold"), QStringLiteral("True"));
    EXPECT_EQ(Stored("Menu", "Italic"), QStringLiteral("False"));
    EXPECT_EQ(Stored("Menu", "Underline"), QStringLiteral("True"));
    EXPECT_EQ(Stored("Menu", "Strikethrough"), QStringLiteral("False"));
    EXPECT_EQ(Stored("Settings", "MainLeft"), QStringLiteral("1500"));
    EXPECT_EQ(Stored("Settings", "MainTop"), QStringLiteral("1200"));
    EXPECT_EQ(Stored("Settings", "MainWidth"), QStringLiteral("9000"));
    EXPECT_EQ(Stored("Settings", "MainHeight"), QStringLiteral("7500"));
    EXPECT_EQ(Stored("Settings", "SplitPos"), QStringLiteral("3000"));
    EXPECT_EQ(rt::Forms::Count(), 0);
}

class ClosedNotNormal : public MainWindowTest, public ::testing::WithParamInterface<ui::WindowStateValue> { };

TEST_P(ClosedNotNormal, KeepsTheLastNormalGeometryAndTheNextStartIsNormalThere)
{
    // Four different values, all unlike the defaults, so that swapped or defaulted fields would
    // show.
    Store("Settings", "MainLeft", QStringLiteral("1200"));
    Store("Settings", "MainTop", QStringLiteral("900"));
    Store("Settings", "MainWidth", QStringLiteral("8000"));
    Store("Settings", "MainHeight", QStringLiteral("6000"));
    frmMain* f = Start();
    ASSERT_NE(f, nullptr);
    f->SetWindowState(GetParam());
    testing_support::Pump(20);
    // The rest means something only if the window really took the state; otherwise the test would
    // be measuring a normal window.
    ASSERT_EQ(f->WindowState(), GetParam());
    f->mnuViewItalic->SetChecked(true);
    f->imgSplitter->Move(2700, 0, 45, 100);
    f->Unload();
    // The old main form is let go before Start() makes the next one.
    modMain::ReleaseMainForm();
    EXPECT_EQ(Stored("Settings", "MainLeft"), QStringLiteral("1200"));
    EXPECT_EQ(Stored("Settings", "MainTop"), QStringLiteral("900"));
    EXPECT_EQ(Stored("Settings", "MainWidth"), QStringLiteral("8000"));
    EXPECT_EQ(Stored("Settings", "MainHeight"), QStringLiteral("6000"));
    EXPECT_EQ(Stored("Menu", "Italic"), QStringLiteral("True")) << "the styles are saved in any state";
    EXPECT_EQ(Stored("Settings", "SplitPos"), QStringLiteral("2700")) << "and so is the splitter";

    f = Start();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->WindowState(), ui::vbNormal);
    EXPECT_EQ(f->Left(), 1200);
    EXPECT_EQ(f->Width(), 8000);
}

INSTANTIATE_TEST_SUITE_P(States, ClosedNotNormal, ::testing::Values(ui::vbMaximized, ui::vbMinimized));

TEST_F(MainWindowTest, UnloadUnloadsEveryOtherWindowMostRecentFirst)
{
    frmMain* f = Start();
    ASSERT_NE(f, nullptr);
    std::vector<QString> order;
    RecordingWindow first(QStringLiteral("first"), order), second(QStringLiteral("second"), order);
    first.Load();
    second.Load();
    second.Show();
    // The main window and the two extra ones; a window counts once loaded, shown or not, as the
    // first is never shown.
    ASSERT_EQ(rt::Forms::Count(), 3);
    f->Unload();
    EXPECT_EQ(order, (std::vector<QString> { QStringLiteral("second"), QStringLiteral("first") }));
    EXPECT_FALSE(first.IsLoaded());
    EXPECT_FALSE(second.IsLoaded());
    EXPECT_EQ(rt::Forms::Count(), 0);
}

TEST_F(MainWindowTest, ExitUnloadsTheMainWindowAndSavesTheSettings)
{
    frmMain* f = Start();
    ASSERT_NE(f, nullptr);
    f->mnuFileClose->Action()->trigger();
    EXPECT_FALSE(f->IsLoaded());
    EXPECT_EQ(rt::Forms::Count(), 0);
    EXPECT_EQ(Stored("Settings", "MainWidth"), QStringLiteral("7500")) << "the default, widened to the minimum";
    EXPECT_EQ(Stored("Menu", "Strikethrough"), QStringLiteral("False"));
    EXPECT_TRUE(boxes->shown.empty());
}

// A store that cannot be written: every write fails quietly and the unload still completes.
TEST_F(MainWindowTest, AReadOnlySettingsFileAndFolderFailQuietlyAtUnload)
{
    // Stored before the lock below is taken, since afterwards nothing can be written.
    Store("Menu", "Bold", QStringLiteral("False"));
    Store("Settings", "MainLeft", QStringLiteral("1000"));
    testing_support::Unwritable locked(rt::SettingsFilePath(QStringLiteral("Glyphx")));
    if (!locked.Active())
        GTEST_SKIP() << "root ignores permissions and chattr is not available here";
    frmMain* f = Start();
    ASSERT_NE(f, nullptr);
    std::vector<QString> order;
    RecordingWindow other(QStringLiteral("other"), order);
    other.Load();
    // Both changes differ from the stored values, so finding the old ones at the end shows that
    // the write failed.
    f->mnuViewBold->SetChecked(true);
    f->Move(3000, 1000, 6500, 6500);
    EXPECT_NO_THROW(f->Unload());
    EXPECT_TRUE(boxes->shown.empty()) << "nothing is reported";
    EXPECT_EQ(order, std::vector<QString> { QStringLiteral("other") }) << "the later steps still ran";
    EXPECT_EQ(Stored("Menu", "Bold"), QStringLiteral("False"));
    EXPECT_EQ(Stored("Settings", "MainLeft"), QStringLiteral("1000"));
}

TEST_F(MainWindowTest, ASettingsFolderThatCannotBeCreatedFailsQuietlyAtUnload)
{
    // A plain file takes the place of the settings folder's parent, so no folder can be made
    // beneath it, whatever the user's permissions.
    QFile blocker(configHome + QStringLiteral("/blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    qputenv("XDG_CONFIG_HOME", (configHome + QStringLiteral("/blocked")).toUtf8());
    frmMain* f = Start();
    ASSERT_NE(f, nullptr) << "an unreadable store reads as defaults";
    std::vector<QString> order;
    RecordingWindow other(QStringLiteral("other"), order);
    other.Load();
    EXPECT_NO_THROW(f->Unload());
    EXPECT_TRUE(boxes->shown.empty());
    EXPECT_EQ(order.size(), 1u);
    EXPECT_EQ(rt::Forms::Count(), 0);
}

} // namespace
