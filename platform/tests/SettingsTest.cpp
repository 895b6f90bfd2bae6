/*
 * Tests the settings store against real files in a config folder that FreshConfigHome sets up at
 * the start of each test. Values go in through SaveSetting, or as raw bytes through WriteRaw when
 * the test plays another writer or a damaged file, and come back through GetSetting and its typed
 * forms. Failures are checked as RuntimeError numbers, and for typed reads also by the place named
 * in the description.
 */
#include "runtime/Settings.h"
#include "TestSupport.h"
#include "runtime/ErrObject.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

using testing_support::FreshConfigHome;

const QString App = QStringLiteral("Glyphx");

// Turns a failed write into its error number, with 0 for a write that did not throw. Exceptions of
// other types pass through to the test.
std::int32_t SaveError(const QString& key, const QString& value)
{
    try {
        rt::SaveSetting(App, QStringLiteral("Settings"), key, value);
    } catch (const rt::RuntimeError& e) {
        return e.Number();
    }
    return 0;
}

// Replaces the whole file, so keys not in bytes are gone. The folder is made first because a fresh
// config home may not have it yet. The bytes are on disk when this returns, as the QFile closes
// when it goes out of scope. A failed open ends only this function, not the calling test.
void WriteRaw(const QByteArray& bytes)
{
    const QString path = rt::SettingsFilePath(App);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(Settings, AbsentKeyGivesTheDefaultAndAStoredEmptyStringIsAValue)
{
    FreshConfigHome();
    EXPECT_EQ(rt::GetSetting(App, QStringLiteral("Settings"), QStringLiteral("CustomText"), QStringLiteral("dflt")),
        QStringLiteral("dflt"));
    // The default passed to the next read is not empty, so an empty result can only come from the
    // stored value.
    rt::SaveSetting(App, QStringLiteral("Settings"), QStringLiteral("CustomText"), QString());
    EXPECT_EQ(rt::GetSetting(App, QStringLiteral("Settings"), QStringLiteral("CustomText"), QStringLiteral("dflt")),
        QString());
}

TEST(Settings, TextsComeBackAsWritten)
{
    FreshConfigHome();
    // The values hold characters that can mean something in an INI file: quotes, an equals sign, a
    // semicolon, a hash, a backslash, a leading @, outer spaces and a line break, with non-ASCII
    // text besides.
    const QStringList values = { QStringLiteral("Your own custom text here, See option menu."),
        QStringLiteral("a <b>bold</b> \"quoted\" = value; with # and \\"), QStringLiteral("@at start"),
        QStringLiteral("  spaced  "), QStringLiteral("Ünïcödé ✓ 漢字"), QStringLiteral("line1\nline2") };
    // All six keys, K0 to K5, are written before the first is read, so a write that damaged an
    // earlier key would show.
    for (int i = 0; i < values.size(); ++i)
        rt::SaveSetting(App, QStringLiteral("Settings"), QStringLiteral("K%1").arg(i), values[i]);
    for (int i = 0; i < values.size(); ++i)
        EXPECT_EQ(rt::GetSetting(App, QStringLiteral("Settings"), QStringLiteral("K%1").arg(i)), values[i]);
    // Sections keep keys of the same name apart.
    rt::SaveSetting(App, QStringLiteral("Menu"), QStringLiteral("K0"), QStringLiteral("menu"));
    EXPECT_EQ(rt::GetSetting(App, QStringLiteral("Settings"), QStringLiteral("K0")), values[0]);
}

TEST(Settings, LivesUnderTheConfigFolderOfTheMoment)
{
    const QString home = FreshConfigHome();
    rt::SaveSetting(App, QStringLiteral("Settings"), QStringLiteral("MainLeft"), QStringLiteral("1234"));
    EXPECT_TRUE(QFile::exists(home + QStringLiteral("/Glyphx/Glyphx.ini")));
    // A second fresh folder within the same process must hide the value just saved, so neither the
    // path nor the contents may be carried over from the first.
    FreshConfigHome();
    EXPECT_EQ(rt::GetSetting(App, QStringLiteral("Settings"), QStringLiteral("MainLeft"), QStringLiteral("none")),
        QStringLiteral("none"));
}

TEST(Settings, ASnapshotReadsTheFileOnceAndSeesThisProcesssOwnWrites)
{
    FreshConfigHome();
    const auto read = [](const char* key) {
        return rt::GetSetting(App, QStringLiteral("Settings"), QString::fromLatin1(key), QStringLiteral("none"));
    };
    WriteRaw("[Settings]\nCustomText=first\n");
    EXPECT_EQ(read("CustomText"), QStringLiteral("first"));
    {
        // Lives until the closing brace; the reads after it show that the ordinary behaviour is
        // back.
        const rt::SettingsSnapshot snapshot;
        // Written after the snapshot is made but before anything is read under it, which shows
        // that the file is taken at the first read and not at construction.
        WriteRaw("[Settings]\nCustomText=second, from another writer\n");
        EXPECT_EQ(read("CustomText"), QStringLiteral("second, from another writer")) << "the first read looks";
        WriteRaw("[Settings]\nCustomText=third, from another writer again\n");
        EXPECT_EQ(read("CustomText"), QStringLiteral("second, from another writer")) << "later reads do not";
        // At this point the file says "third" while reads still give "second". The save must add
        // its key to what the file holds now, and not write the older contents back over it.
        rt::SaveSetting(App, QStringLiteral("Settings"), QStringLiteral("MainLeft"), QStringLiteral("12"));
        EXPECT_EQ(read("MainLeft"), QStringLiteral("12"));
    }
    // The write kept the other writer's last value; every read looks again.
    EXPECT_EQ(read("CustomText"), QStringLiteral("third, from another writer again"));
    EXPECT_EQ(read("MainLeft"), QStringLiteral("12"));
    WriteRaw("[Settings]\nCustomText=fourth\n");
    EXPECT_EQ(read("CustomText"), QStringLiteral("fourth"));
}

TEST(Settings, AWriteSurvivesTheProcessBeingKilledRightAfterIt)
{
    const QString home = FreshConfigHome();
    QProcess child;
    // SETTINGS_WRITE_AND_DIE is a build-time macro with the path of a helper program, which gets
    // the key and the value as arguments.
    child.setProgram(QStringLiteral(SETTINGS_WRITE_AND_DIE));
    child.setArguments({ QStringLiteral("SplitPos"), QStringLiteral("3210") });
    child.start();
    ASSERT_TRUE(child.waitForFinished(10000));
    // Confirms that the helper really died abnormally. After a normal exit the value could have
    // been written during shutdown, and the test would prove nothing.
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(rt::GetSetting(App, QStringLiteral("Settings"), QStringLiteral("SplitPos")), QStringLiteral("3210"));
}

TEST(Settings, AFileOfGarbageReadsWithoutCrashingAndCanBeWrittenAgain)
{
    FreshConfigHome();
    WriteRaw(QByteArray("MainTop=77\n" // before any section header
                        "this line has no equals sign\n"
                        "\xff\xfe\xc3\x28=\xe2\x28\xa1\n" // invalid UTF-8 on both sides
                        "[Settings\n" // an unclosed header
                        "MainLeft=12\n"
                        "[Menu]\n"
                        "Bold=True\n"
                        "==\n"));
    // MainLeft stands below the unclosed header, so its value is left open and only the absence of
    // an exception is checked. The well-formed [Menu] section after it must still read properly.
    EXPECT_NO_THROW(rt::GetSetting(App, QStringLiteral("Settings"), QStringLiteral("MainLeft"), QStringLiteral("1")));
    EXPECT_EQ(rt::GetSetting(App, QStringLiteral("Menu"), QStringLiteral("Bold")), QStringLiteral("True"));
    rt::SaveSetting(App, QStringLiteral("Settings"), QStringLiteral("SplitPos"), QStringLiteral("2600"));
    EXPECT_EQ(rt::GetSetting(App, QStringLiteral("Settings"), QStringLiteral("SplitPos")), QStringLiteral("2600"));
    // The save has rewritten a damaged file, and the good section must come through that.
    EXPECT_EQ(rt::GetSetting(App, QStringLiteral("Menu"), QStringLiteral("Bold")), QStringLiteral("True"));
}

TEST(Settings, AnUnquotedListWrittenByHandReadsAsText)
{
    FreshConfigHome();
    WriteRaw("[Settings]\nCustomText=one, two,three\n");
    // The list is joined again with a comma and a space, so "two,three" comes back as "two, three"
    // and not exactly as it was typed.
    EXPECT_EQ(rt::GetSetting(App, QStringLiteral("Settings"), QStringLiteral("CustomText")),
        QStringLiteral("one, two, three"));
}

TEST(Settings, AFolderThatCannotBeMadeRaisesAFileAccessError)
{
    const QString home = FreshConfigHome();
    // A regular file stands where the path needs a folder, so creating the folder fails whatever
    // the user's rights, even for root.
    QFile blocker(home + QStringLiteral("/blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/blocker/config")).toUtf8());
    EXPECT_EQ(SaveError(QStringLiteral("MainLeft"), QStringLiteral("1")), rt::errPathFileAccess);
    // With the same unusable path a read does not raise an error but gives the default.
    EXPECT_EQ(rt::GetSetting(App, QStringLiteral("Settings"), QStringLiteral("MainLeft"), QStringLiteral("d")),
        QStringLiteral("d"));
}

TEST(Settings, AnUnwritableStoreFailsWithAFileAccessErrorAndKeepsTheOldValue)
{
    FreshConfigHome();
    rt::SaveSetting(App, QStringLiteral("Settings"), QStringLiteral("MainLeft"), QStringLiteral("1111"));
    // Stays in scope to the end of the test, so the reads below also run while the file is locked.
    testing_support::Unwritable locked(rt::SettingsFilePath(App));
    if (!locked.Active())
        GTEST_SKIP() << "root ignores permissions and chattr is not available here";
    // First a key that already exists, then a new one: the first must keep 1111 and the second
    // must stay absent.
    EXPECT_EQ(SaveError(QStringLiteral("MainLeft"), QStringLiteral("2222")), rt::errPathFileAccess);
    EXPECT_EQ(SaveError(QStringLiteral("NewKey"), QStringLiteral("x")), rt::errPathFileAccess);
    // The failed writes are not left behind in memory either.
    EXPECT_EQ(rt::GetSetting(App, QStringLiteral("Settings"), QStringLiteral("MainLeft")), QStringLiteral("1111"));
    EXPECT_EQ(rt::GetSetting(App, QStringLiteral("Settings"), QStringLiteral("NewKey"), QStringLiteral("absent")),
        QStringLiteral("absent"));
}

// One row of the table: the stored text and the outcome expected from reading it as a number. The
// description is compared only when an error is thrown.
struct TypedRead {
    const char* stored; // nullptr for absent
    std::int32_t number; // 0 for none
    const char* description; // the standard text the place is added to
};

class TypedReads : public ::testing::TestWithParam<TypedRead> { };

// A number read fails with its own number and names the file, the section and the key.
TEST_P(TypedReads, ANumberThatCannotBeReadNamesTheSetting)
{
    const TypedRead& c = GetParam();
    FreshConfigHome();
    // For an absent value nothing is saved, so the read falls back on its default, the text
    // "6500", and must give the number 6500.
    if (c.stored)
        rt::SaveSetting(App, QStringLiteral("Settings"), QStringLiteral("MainWidth"), QString::fromUtf8(c.stored));
    try {
        const std::int32_t got
            = rt::GetSettingLong(App, QStringLiteral("Settings"), QStringLiteral("MainWidth"), QStringLiteral("6500"));
        // Reached only when the read did not throw, so a row that expects an error fails here and
        // reports the number it got.
        EXPECT_EQ(c.number, 0) << "read " << got;
        EXPECT_EQ(got, c.stored ? QString::fromUtf8(c.stored).toInt() : 6500);
    } catch (const rt::RuntimeError& e) {
        EXPECT_EQ(e.Number(), c.number);
        // The whole text is compared, so for "abc" it is "Type mismatch in", the file's path, then
        // ", [Settings] MainWidth".
        EXPECT_EQ(e.Description(),
            QString::fromUtf8(c.description) + QStringLiteral(" in ") + rt::SettingsFilePath(App)
                + QStringLiteral(", [Settings] MainWidth"));
    }
}

// 99999999999 is a well-formed number but lies above 2147483647, the largest 32-bit value, so it
// must give an overflow and not a type mismatch.
INSTANTIATE_TEST_SUITE_P(Table, TypedReads,
    ::testing::Values(TypedRead { nullptr, 0, "" }, TypedRead { "7200", 0, "" },
        TypedRead { "abc", rt::errTypeMismatch, "Type mismatch" },
        TypedRead { "99999999999", rt::errOverflow, "Overflow" }));

TEST(Settings, ABooleanReadNamesTheSettingToo)
{
    FreshConfigHome();
    rt::SaveSetting(App, QStringLiteral("Menu"), QStringLiteral("Bold"), QStringLiteral("True"));
    EXPECT_TRUE(rt::GetSettingBool(App, QStringLiteral("Menu"), QStringLiteral("Bold"), QStringLiteral("False")));
    // Italic was never saved, so this is the default text "False" read as a boolean.
    EXPECT_FALSE(rt::GetSettingBool(App, QStringLiteral("Menu"), QStringLiteral("Italic"), QStringLiteral("False")));
    rt::SaveSetting(App, QStringLiteral("Menu"), QStringLiteral("Bold"), QStringLiteral("maybe"));
    try {
        rt::GetSettingBool(App, QStringLiteral("Menu"), QStringLiteral("Bold"), QStringLiteral("False"));
        // Without this line a read that accepted "maybe" would skip the catch block and the test
        // would pass.
        ADD_FAILURE() << "maybe read as a boolean";
    } catch (const rt::RuntimeError& e) {
        EXPECT_EQ(e.Number(), rt::errTypeMismatch);
        // Only the end of the description is checked here, the file, section and key; the error
        // number above covers the kind of failure.
        EXPECT_TRUE(e.Description().endsWith(rt::SettingsFilePath(App) + QStringLiteral(", [Menu] Bold")))
            << e.Description().toStdString();
    }
}

} // namespace
