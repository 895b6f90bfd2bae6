/*
 * Checks how file names are split and rejoined and how the file helpers behave on disk. Each table
 * row goes through Check, which gives one input to a clsFilename and compares the seven values
 * read back, with one table for the backslash rules and one for the slash rules. The tests on real
 * files each work in a numbered folder of their own and cover existence, deletion with its error
 * numbers, and the search for a free name. The last test parses with rules whose source object has
 * already been destroyed.
 */
#include "TestSupport.h"
#include "clsFilename.h"
#include "modFile.h"
#include "runtime/ErrObject.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Rows fill these fields by position, so their order must match both tables. After the input come
// the four parts, then the three joined forms. Joining need not give the input back: "font.ttf"
// becomes "\font.ttf\." under the classic rules.
struct NameCase {
    const char* input;
    const char* drive;
    const char* path;
    const char* file;
    const char* ext;
    const char* fullPath;
    const char* driveAndPath;
    const char* fullFilename;
};

// The checks do not stop at the first mismatch, so one run shows which parts of a row are wrong,
// each labelled with its input.
void Check(const FilenameRules& rules, const NameCase& c)
{
    clsFilename f(rules);
    f.SetFullPath(QString::fromUtf8(c.input));
    EXPECT_EQ(f.Drive(), QString::fromUtf8(c.drive)) << c.input;
    EXPECT_EQ(f.Path(), QString::fromUtf8(c.path)) << c.input;
    EXPECT_EQ(f.file(), QString::fromUtf8(c.file)) << c.input;
    EXPECT_EQ(f.Ext(), QString::fromUtf8(c.ext)) << c.input;
    EXPECT_EQ(f.FullPath(), QString::fromUtf8(c.fullPath)) << c.input;
    EXPECT_EQ(f.DriveAndPath(), QString::fromUtf8(c.driveAndPath)) << c.input;
    EXPECT_EQ(f.FullFilename(), QString::fromUtf8(c.fullFilename)) << c.input;
}

class ClassicNames : public ::testing::TestWithParam<NameCase> { };
TEST_P(ClassicNames, ParseAndJoin)
{
    Check(FilenameRules::Classic(), GetParam());
}

// Joining puts a separator on both sides of the path, even an empty one, so C:\font.ttf comes back
// as C:\\font.ttf; a path that starts with two separators gets no further one before it. A name
// without a separator counts wholly as path, leaving file and extension empty. The dot is written
// even when there is no extension, and the last dot splits, giving archive.tar and gz. In
// D:\a:b\c.d the second colon stays in the path.
INSTANTIATE_TEST_SUITE_P(Table, ClassicNames,
    ::testing::Values(NameCase { R"(C:\Windows\Fonts\arial.ttf)", "C:", R"(Windows\Fonts)", "arial", "ttf",
                          R"(C:\Windows\Fonts\arial.ttf)", R"(C:\Windows\Fonts)", "arial.ttf" },
        NameCase { "C:/Windows/Fonts/arial.ttf", "C:", R"(Windows\Fonts)", "arial", "ttf",
            R"(C:\Windows\Fonts\arial.ttf)", R"(C:\Windows\Fonts)", "arial.ttf" },
        NameCase { R"(\\server\share\dir\f.fon)", "", R"(\\server\share\dir)", "f", "fon",
            R"(\\server\share\dir\f.fon)", R"(\\server\share\dir)", "f.fon" },
        NameCase { R"(\dir\f.txt)", "", "dir", "f", "txt", R"(\dir\f.txt)", R"(\dir)", "f.txt" },
        NameCase { R"(C:\font.ttf)", "C:", "", "font", "ttf", R"(C:\\font.ttf)", R"(C:\)", "font.ttf" },
        NameCase { "font.ttf", "", "font.ttf", "", "", R"(\font.ttf\.)", R"(\font.ttf)", "." },
        NameCase { "C:font.ttf", "C:", "font.ttf", "", "", R"(C:\font.ttf\.)", R"(C:\font.ttf)", "." },
        NameCase { R"(C:\dir\README)", "C:", "dir", "README", "", R"(C:\dir\README.)", R"(C:\dir)", "README." },
        NameCase { R"(C:\my.dir\file)", "C:", "my.dir", "file", "", R"(C:\my.dir\file.)", R"(C:\my.dir)", "file." },
        NameCase { R"(C:\dir\.hidden)", "C:", "dir", "", "hidden", R"(C:\dir\.hidden)", R"(C:\dir)", ".hidden" },
        NameCase { R"(C:\dir\archive.tar.gz)", "C:", "dir", "archive.tar", "gz", R"(C:\dir\archive.tar.gz)",
            R"(C:\dir)", "archive.tar.gz" },
        NameCase { R"(C:\dir\)", "C:", "dir", "", "", R"(C:\dir\.)", R"(C:\dir)", "." },
        NameCase { "", "", "", "", "", R"(\\.)", R"(\)", "." },
        NameCase { R"(D:\a:b\c.d)", "D:", R"(a:b)", "c", "d", R"(D:\a:b\c.d)", R"(D:\a:b)", "c.d" }));

class PlatformNames : public ::testing::TestWithParam<NameCase> { };
TEST_P(PlatformNames, ParseAndJoin)
{
    Check(FilenameRules::Platform(), GetParam());
}

// Joining works as in the classic table, with a slash. The empty input gives "//." because the two
// separators meet round an empty path and the dot follows an empty name.
INSTANTIATE_TEST_SUITE_P(Table, PlatformNames,
    ::testing::Values(NameCase { "/usr/share/fonts/arial.ttf", "", "usr/share/fonts", "arial", "ttf",
                          "/usr/share/fonts/arial.ttf", "/usr/share/fonts", "arial.ttf" },
        NameCase { "//server/share/dir/f.fon", "", "//server/share/dir", "f", "fon", "//server/share/dir/f.fon",
            "//server/share/dir", "f.fon" },
        NameCase { "/dir/f.txt", "", "dir", "f", "txt", "/dir/f.txt", "/dir", "f.txt" },
        NameCase { "/font.ttf", "", "", "font", "ttf", "//font.ttf", "/", "font.ttf" },
        NameCase { "font.ttf", "", "font.ttf", "", "", "/font.ttf/.", "/font.ttf", "." },
        // No drives and no second separator here: a colon and a backslash are characters of a name.
        NameCase { "C:font.ttf", "", "C:font.ttf", "", "", "/C:font.ttf/.", "/C:font.ttf", "." },
        NameCase { R"(/home/me/odd\name.ttf)", "", "home/me", R"(odd\name)", "ttf", R"(/home/me/odd\name.ttf)",
            "/home/me", R"(odd\name.ttf)" },
        NameCase { "/dir/README", "", "dir", "README", "", "/dir/README.", "/dir", "README." },
        NameCase { "/my.dir/file", "", "my.dir", "file", "", "/my.dir/file.", "/my.dir", "file." },
        NameCase { "/dir/.hidden", "", "dir", "", "hidden", "/dir/.hidden", "/dir", ".hidden" },
        NameCase {
            "/dir/archive.tar.gz", "", "dir", "archive.tar", "gz", "/dir/archive.tar.gz", "/dir", "archive.tar.gz" },
        NameCase { "/dir/", "", "dir", "", "", "/dir/.", "/dir", "." },
        NameCase { "", "", "", "", "", "//.", "/", "." }));

class Files : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The framework builds a new fixture object for each test, and the static counter gives
        // each its own folder, files-1, files-2 and so on, so names taken by one test are free in
        // the next.
        dir = testing_support::TestRoot() + QStringLiteral("/files-%1").arg(++n);
        QDir().mkpath(dir);
    }
    // Leaves an empty file and returns its path. The file is closed when f goes out of scope,
    // before the test acts on it.
    QString Touch(const QString& name)
    {
        QFile f(dir + QLatin1Char('/') + name);
        f.open(QIODevice::WriteOnly);
        return f.fileName();
    }
    QString dir;
    static inline int n = 0;
};

TEST_F(Files, ExistenceIsForRegularFilesOnly)
{
    EXPECT_TRUE(FileExists(Touch(QStringLiteral("a.fot"))));
    EXPECT_FALSE(FileExists(dir)) << "a folder is no file";
    EXPECT_FALSE(FileExists(dir + QStringLiteral("/missing.fot")));
    EXPECT_FALSE(FileExists(QString()));
    // The link's target does not exist, so the folder has an entry of this name but following it
    // leads to no file.
    QFile::link(dir + QStringLiteral("/nowhere"), dir + QStringLiteral("/broken"));
    EXPECT_FALSE(FileExists(dir + QStringLiteral("/broken")));
}

TEST_F(Files, DeletingFailsForReadOnlyAndMissingFiles)
{
    const QString plain = Touch(QStringLiteral("plain.fot"));
    DeleteFile(plain);
    EXPECT_FALSE(FileExists(plain));
    // Gives the number of the runtime error, or 0 when the deletion raised none.
    const auto errorOf = [](const QString& p) {
        try {
            DeleteFile(p);
        } catch (const rt::RuntimeError& e) {
            return e.Number();
        }
        return 0;
    };
    EXPECT_EQ(errorOf(plain), rt::errFileNotFound);
    const QString locked = Touch(QStringLiteral("locked.fot"));
    // On POSIX systems, removing a file needs write access to its folder, not to the file, so the
    // refusal has to come from looking at the file's own mode.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    EXPECT_EQ(errorOf(locked), rt::errPermissionDenied);
    EXPECT_TRUE(FileExists(locked)) << "not forced";
    EXPECT_EQ(errorOf(dir), rt::errFileNotFound) << "a folder is not a file to delete";
}

TEST_F(Files, UniqueFilenameTakesTheNameOrTheFirstFreeNumberFromZero)
{
    const QString wanted = dir + QStringLiteral("/tmpresource.fot");
    EXPECT_EQ(UniqueFilename(wanted), wanted);
    Touch(QStringLiteral("tmpresource.fot"));
    EXPECT_EQ(UniqueFilename(wanted), dir + QStringLiteral("/tmpresource0.fot"));
    Touch(QStringLiteral("tmpresource0.fot"));
    EXPECT_EQ(UniqueFilename(wanted), dir + QStringLiteral("/tmpresource1.fot"));
    // With the plain name, 0 and 2 taken, 1 is the gap; a search that went on from the highest
    // number would give 3.
    Touch(QStringLiteral("tmpresource2.fot"));
    EXPECT_EQ(UniqueFilename(wanted), dir + QStringLiteral("/tmpresource1.fot")) << "the first free one";
    EXPECT_EQ(UniqueFilename(QStringLiteral(R"(C:\App\tmpresource.fot)"), FilenameRules::Classic()),
        QStringLiteral(R"(C:\App\tmpresource.fot)"));
    // Takes the place of the disk: a name is free only if it ends in 3.fot, so counting from 0 has
    // to pass 0, 1 and 2.
    const auto taken = [](const QString& p) { return !p.endsWith(QLatin1String("3.fot")); };
    EXPECT_EQ(detail::UniqueFilename(QStringLiteral(R"(C:\App\tmpresource.fot)"), FilenameRules::Classic(), taken, 0),
        QStringLiteral(R"(C:\App\tmpresource3.fot)"));
}

TEST_F(Files, TheCounterCannotPassTheLargest32BitValue)
{
    // With every name taken, only an error can end the search. Starting at 2147483645 leaves three
    // numbers up to 2147483647, so the limit is reached after a few tries.
    const auto allTaken = [](const QString&) { return true; };
    try {
        detail::UniqueFilename(dir + QStringLiteral("/t.fot"), FilenameRules::Platform(), allTaken, 2147483645);
        ADD_FAILURE() << "no error";
    } catch (const rt::RuntimeError& e) {
        EXPECT_EQ(e.Number(), rt::errOverflow);
    }
}

} // namespace

namespace {

TEST(clsFilenameRules, RulesGivenAsATemporaryStayValid)
{
    // The temporary is destroyed at the end of this statement and the parsing comes later, so
    // clsFilename must not hold a reference to it.
    clsFilename name(FilenameRules { QLatin1Char('\\'), QLatin1Char('/'), true });
    std::string junk(4096, 'x'); // reuses the temporary's stack room if anything still points there
    name.SetFullPath(QStringLiteral("C:/fonts/a.ttf"));
    EXPECT_EQ(name.Drive(), QStringLiteral("C:"));
    EXPECT_EQ(name.FullFilename(), QStringLiteral("a.ttf"));
    EXPECT_EQ(name.Path(), QStringLiteral("fonts"));
}

} // namespace
