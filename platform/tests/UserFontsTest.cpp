// The user's font folder of the test's own XDG_DATA_HOME, which the tests' fontconfig reads:
// files written into it, named from hostile names, failing writes, and the fonts read again.
#include "gdi/UserFonts.h"
#include "FifoRescue.h"
#include "TestSupport.h"
#include "gdi/Gdi.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// GlypharyPreview.ttf, used from here, has a family that the rescan test expects the screen not to
// know until the file is copied into the user's folder.
QByteArray Extra(const char* name)
{
    return qgetenv("GLYPHARY_TEST_FONTS") + "/extra/" + name;
}

// The link test uses one of these as a target outside the user's folder, and compares its bytes
// before and after the link is deleted.
QByteArray Installed(const char* name)
{
    return qgetenv("GLYPHARY_TEST_FONTS") + "/installed/" + name;
}

// A file that cannot be opened gives the same empty array as an empty file, so a test that needs
// real bytes has to check for emptiness first.
QByteArray Contents(const QByteArray& file)
{
    QFile f(QFile::decodeName(file));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every name in a folder, hidden ones too.
QStringList Names(const QByteArray& folder)
{
    // QDir::System is what makes a dangling link show up in the list. The names come sorted, so
    // callers can compare whole lists in order.
    return QDir(QFile::decodeName(folder))
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// lstat reports on a link itself and not on its target. The mask keeps the permission bits and
// drops the file type; a path that cannot be read gives 0, which matches none of the modes
// expected here.
mode_t Mode(const QByteArray& path)
{
    struct stat st { };
    return ::lstat(path.constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Gives each test a folder path of its own but does not create it, so a test that needs the folder
// before its first write calls mkpath itself.
class UserFonts : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The first test gets userfonts-1/a/fonts. The extra level "a" is there so that a write
        // has a missing parent to make as well as the folder.
        folder = testing_support::TestRoot().toUtf8() + "/userfonts-" + QByteArray::number(++n) + "/a/fonts";
    }
    QByteArray folder;
    // Static because gtest builds a new fixture object for each test: a plain member would start
    // at 0 again and hand every test the same path.
    static inline int n = 0;
};

TEST(UserFontFolder, IsTheDataHomesFontsFolderOrTheHomesDefault)
{
    // The value is put back at the end, since later tests find the user's folder through it. The
    // checks between are EXPECT and not ASSERT, so a failing one cannot leave the test before
    // that.
    const QByteArray data = qgetenv("XDG_DATA_HOME");
    EXPECT_EQ(gdi::UserFontFolder(), data + "/fonts");
    const QByteArray home = QFile::encodeName(QDir::homePath());
    for (const char* value : { "", "relative/share" }) {
        qputenv("XDG_DATA_HOME", value);
        EXPECT_EQ(gdi::UserFontFolder(), home + "/.local/share/fonts") << value;
    }
    // Slashes at the end of the value are dropped, not carried into the result as "///fonts".
    qputenv("XDG_DATA_HOME", data + "//");
    EXPECT_EQ(gdi::UserFontFolder(), data + "/fonts");
    qputenv("XDG_DATA_HOME", data);
}

TEST(InstalledFileName, HostileNamesGivePlainVisibleNamesInTheFolder)
{
    const std::string tooLong(400, 'x');
    // 150 letters of two bytes each, 300 bytes in all, so a cut at an odd byte would fall inside a
    // letter.
    const std::string longUtf8 = [] {
        std::string s;
        for (int i = 0; i < 150; ++i)
            s += "\xc3\xa9"; // é
        return s;
    }();
    // Lengths are in bytes, and a cut keeps the extension. With 196 bytes left before ".ttf", the
    // plain run of é fits 98 letters exactly. After a leading "a" only 195 bytes remain, so the
    // cut falls back to 194, or 97 letters, and the name ends one byte short of the limit. A
    // replaced character gives one underscore however many bytes it has: the three-byte override
    // becomes one, while two invalid bytes become two.
    const struct {
        std::string source;
        std::string name;
    } cases[] = {
        { "/some/where/Font.ttf", "Font.ttf" },
        { "Font.ttf", "Font.ttf" },
        { "/x/../../etc/passwd", "passwd" },
        { "/x/..", "font" },
        { "/x/.", "font" },
        { "/x/", "font" },
        { "", "font" },
        { "/x/.hidden.ttf", "hidden.ttf" },
        { "/x/...ttf", "ttf" },
        { "/x/.ttf", "ttf" },
        { "/x/  . spaced.otf", "spaced.otf" },
        { "/x/trailing.ttf  ", "trailing.ttf" },
        { "/x/new\nline.ttf", "new_line.ttf" },
        { "/x/tab\tand\rcr.ttf", "tab_and_cr.ttf" },
        { "/x/del\x7f.ttf", "del_.ttf" },
        { "/x/back\\slash.ttf", "back_slash.ttf" },
        { "/x/\xff\xfe"
          ".ttf",
            "__.ttf" },
        { "/x/caf\xc3\xa9"
          ".ttf",
            "caf\xc3\xa9"
            ".ttf" },
        { "/x/right\xe2\x80\xae"
          "ftt.ttf",
            "right_ftt.ttf" }, // a right-to-left override
        { "/x/line\xe2\x80\xa8"
          "sep.ttf",
            "line_sep.ttf" },
        { "/x/" + tooLong + ".ttf", std::string(gdi::MaxInstalledName - 4, 'x') + ".ttf" },
        { "/x/" + tooLong, std::string(gdi::MaxInstalledName, 'x') },
        { "/x/" + longUtf8 + ".ttf", longUtf8.substr(0, 196) + ".ttf" },
        { "/x/a" + longUtf8 + ".ttf", "a" + longUtf8.substr(0, 194) + ".ttf" }, // no é cut in two
        { "/x/name.with.dots.woff2", "name.with.dots.woff2" },
        { "/x/noextension", "noextension" },
        { "/x/odd.ext ension", "odd.ext ension" },
    };
    // These rules are checked for each case beside its exact name, so a wrong entry in the table
    // cannot hide a name that breaks them.
    for (const auto& c : cases) {
        const QByteArray name = gdi::InstalledFileName(QByteArray::fromStdString(c.source));
        EXPECT_EQ(name.toStdString(), c.name) << c.source;
        EXPECT_FALSE(name.contains('/'));
        EXPECT_FALSE(name.startsWith('.'));
        EXPECT_LE(name.size(), gdi::MaxInstalledName);
        // Decoding turns invalid bytes into replacement characters, so the round trip gives the
        // same bytes back only for valid UTF-8.
        EXPECT_EQ(QString::fromUtf8(name).toUtf8(), name) << "valid UTF-8";
    }
}

TEST(InstalledFileName, NumberedChoicesKeepTheExtension)
{
    // Choice 1 is the name as asked, so numbering begins at 2. The number goes before the last dot
    // only, as in "a.b (12).otf", or at the end where there is no dot.
    EXPECT_EQ(gdi::NumberedFileName("Font.ttf", 1), "Font.ttf");
    EXPECT_EQ(gdi::NumberedFileName("Font.ttf", 2), "Font (2).ttf");
    EXPECT_EQ(gdi::NumberedFileName("a.b.otf", 12), "a.b (12).otf");
    EXPECT_EQ(gdi::NumberedFileName("font", 3), "font (3)");
}

TEST_F(UserFonts, AWriteMakesTheFolderAndPlacesTheFileUnderAFreeName)
{
    const QByteArray font = Contents(Extra("GlypharyPreview.ttf"));
    ASSERT_FALSE(font.isEmpty());
    int error = -1;
    // The fourth argument says whether a file of that name may be replaced. With false, a taken
    // name moves the write on to the next numbered one.
    const auto first = gdi::WriteFontFile(folder, "Preview.ttf", font, false, &error);
    ASSERT_TRUE(first) << strerror(error);
    EXPECT_EQ(*first, folder + "/Preview.ttf");
    EXPECT_EQ(Contents(*first), font);
    EXPECT_EQ(Mode(*first), 0644u);
    EXPECT_EQ(Mode(folder), 0755u);
    EXPECT_EQ(Mode(folder.left(folder.lastIndexOf('/'))), 0755u) << "parents made too";

    const auto second = gdi::WriteFontFile(folder, "Preview.ttf", "other", false, &error);
    ASSERT_TRUE(second);
    EXPECT_EQ(*second, folder + "/Preview (2).ttf");
    EXPECT_EQ(Contents(*first), font) << "the taken name is left alone";
    // A dangling link takes its name too, and is never written through.
    ASSERT_EQ(::symlink("/nonexistent-target", (folder + "/Preview (3).ttf").constData()), 0);
    // Names 1 and 2 are files and 3 is the link, so 4 is the first free one. A test for existence
    // that followed links would take 3 for free.
    const auto third = gdi::WriteFontFile(folder, "Preview.ttf", "third", false, &error);
    ASSERT_TRUE(third);
    EXPECT_EQ(*third, folder + "/Preview (4).ttf");

    // With true the write keeps the name asked for, although it is taken, and the numbered files
    // beside it stay.
    const auto replaced = gdi::WriteFontFile(folder, "Preview.ttf", "new", true, &error);
    ASSERT_TRUE(replaced);
    EXPECT_EQ(*replaced, folder + "/Preview.ttf");
    EXPECT_EQ(Contents(*replaced), "new");
    EXPECT_EQ(Names(folder),
        QStringList({ QStringLiteral("Preview (2).ttf"), QStringLiteral("Preview (3).ttf"),
            QStringLiteral("Preview (4).ttf"), QStringLiteral("Preview.ttf") }))
        << "no temporary file left";

    // A name that is not a plain file name is refused here and not cleaned up; making one out of a
    // hostile path is the work of InstalledFileName.
    for (const char* bad : { "", "a/b.ttf", "..", "." })
        EXPECT_FALSE(gdi::WriteFontFile(folder, bad, font, false, &error)) << bad;
}

TEST_F(UserFonts, AFailedWriteLeavesNothingAndSaysWhy)
{
    const QByteArray font = Contents(Extra("GlypharyPreview.ttf"));
    ASSERT_TRUE(QDir().mkpath(QFile::decodeName(folder)));
    // Put there before the names are noted, as the file that each failing write below is asked to
    // replace.
    ASSERT_TRUE(gdi::WriteFontFile(folder, "Kept.ttf", "kept", false, nullptr));
    const QStringList before = Names(folder);

    struct Case {
        const char* what;
        gdi::WriteSeam seam;
        int error;
    };
    // Shared by the calls of the first case: the first call writes 100 bytes at most and reports a
    // short write, and the call for the rest fails. Some bytes are therefore really on disk when
    // the error comes. This needs a font longer than 100 bytes.
    int written = 0;
    const Case cases[] = {
        { "a full disk after some bytes",
            { [&](int fd, const char* d, std::size_t n) -> long {
                 if (written > 0) {
                     errno = ENOSPC;
                     return -1;
                 }
                 written = 1;
                 return static_cast<long>(::write(fd, d, std::min<std::size_t>(n, 100)));
             },
                nullptr, nullptr },
            ENOSPC },
        { "a device that fails to flush",
            { nullptr,
                [](int) {
                    errno = EIO;
                    return -1;
                },
                nullptr },
            EIO },
        { "a read-only file system",
            { nullptr, nullptr,
                [](char*) {
                    errno = EROFS;
                    return -1;
                } },
            EROFS },
    };
    for (const Case& c : cases) {
        const gdi::ScopedWriteSeam seam(&c.seam);
        int error = 0;
        EXPECT_FALSE(gdi::WriteFontFile(folder, "Kept.ttf", font, true, &error)) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
        // The list includes hidden names, so a temporary file left behind would show here.
        EXPECT_EQ(Names(folder), before) << c.what;
        EXPECT_EQ(Contents(folder + "/Kept.ttf"), "kept") << c.what << ": the replaced file is intact";
    }

    // A folder that cannot be made: a file stands in its way.
    const QByteArray blocked = folder + "/file/fonts";
    ASSERT_TRUE(gdi::WriteFontFile(folder, "file", "x", false, nullptr));
    int error = 0;
    EXPECT_FALSE(gdi::WriteFontFile(blocked, "Preview.ttf", font, false, &error));
    EXPECT_EQ(error, ENOTDIR);

    // A real read-only folder, where the permission holds (not for root).
    if (::geteuid() != 0) {
        ::chmod(folder.constData(), 0555);
        // Without the write bit no entry can be created in the folder. Root is not held to that,
        // hence the condition. The mode is put back afterwards because entries could not be
        // removed from the folder either.
        EXPECT_FALSE(gdi::WriteFontFile(folder, "Preview.ttf", font, false, &error));
        EXPECT_EQ(error, EACCES);
        ::chmod(folder.constData(), 0755);
    }
}

TEST_F(UserFonts, OnlyAWholeFontInARegularFileIsRead)
{
    const auto font = gdi::ReadFontFile(Extra("GlypharyPreview.ttf"));
    ASSERT_TRUE(font);
    EXPECT_EQ(font->families, std::vector<QString> { QStringLiteral("Glyphary Preview") });
    EXPECT_EQ(font->bytes, Contents(Extra("GlypharyPreview.ttf")));
    // A collection holds several fonts in one file, so one read gives more than one family.
    const auto pair = gdi::ReadFontFile(Extra("GlypharyPair.ttc"));
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->families.size(), 2u);

    ASSERT_TRUE(QDir().mkpath(QFile::decodeName(folder)));
    // Opening a FIFO for reading normally waits for a writer, and this one has none: a reader that
    // did not guard against it would hang.
    const QByteArray fifo = folder + "/fifo.ttf";
    ASSERT_EQ(::mkfifo(fifo.constData(), 0644), 0);
    const QByteArray text = folder + "/text.ttf";
    ASSERT_TRUE(gdi::WriteFontFile(folder, "text.ttf", "not a font at all", false, nullptr));
    // Error 0 marks a file that could be read but does not hold a whole font; the others are errno
    // values. EINVAL is for what is neither a regular file nor a folder, such as /dev/zero, which
    // would never come to an end.
    const struct {
        QByteArray path;
        int error;
    } refused[] = {
        { Extra("Empty.ttf"), 0 },
        { Extra("Truncated.ttf"), 0 },
        { text, 0 },
        { folder, EISDIR },
        { folder + "/missing.ttf", ENOENT },
        { fifo, EINVAL },
        { "/dev/zero", EINVAL },
        { "", ENOENT },
    };
    for (const auto& r : refused) {
        // Both start at values the checks below reject, so a call that set neither would fail the
        // test.
        gdi::FontFileError why { -1 };
        bool read = true;
        EXPECT_FALSE(testing_support::BlocksOnFifo(fifo, [&] { read = gdi::ReadFontFile(r.path, &why).has_value(); }))
            << r.path.constData();
        EXPECT_FALSE(read) << r.path.constData();
        EXPECT_EQ(why.error, r.error) << r.path.constData();
    }
}

TEST_F(UserFonts, AFileCopiedIntoTheFolderIsSeenAfterARescanAndGoneAfterItsDeletion)
{
    // The data home's own folder and not the fixture's, because this is the one fontconfig reads.
    // It is shared with other tests, so the font placed here is deleted again at the end.
    const QByteArray user = gdi::UserFontFolder();
    const QString family = QStringLiteral("Glyphary Preview");
    ASSERT_FALSE(gdi::ScreenHasFamily(family));
    const auto placed = gdi::WriteFontFile(user, "Preview.ttf", Contents(Extra("GlypharyPreview.ttf")), false, nullptr);
    ASSERT_TRUE(placed);
    EXPECT_FALSE(gdi::ScreenHasFamily(family)) << "not before the folders are read again";

    gdi::RescanFontFolders();
    EXPECT_TRUE(gdi::ScreenHasFamily(family));
    EXPECT_TRUE(gdi::ScreenDrawsFamily(family));
    EXPECT_EQ(gdi::FamilyFiles(family), std::vector<QByteArray> { *placed });
    EXPECT_TRUE(gdi::InUserFontFolder(*placed));
    for (const QByteArray& file : gdi::FamilyFiles(QStringLiteral("glyphary sans")))
        EXPECT_FALSE(gdi::InUserFontFolder(file)) << file.constData() << " is the system's";

    // The rescan has already found the file, so adding it now makes it known a second way, and the
    // family must still list it once.
    gdi::AddInstalledFont(*placed);
    EXPECT_TRUE(QFontDatabase::families().contains(family)) << "Qt's database has it too";
    EXPECT_EQ(gdi::FamilyFiles(family), std::vector<QByteArray> { *placed }) << "listed once";

    // The file goes first, then Qt's entry for it, and the rescan comes last so that it no longer
    // finds the file.
    EXPECT_EQ(gdi::DeleteFontFile(*placed), 0);
    gdi::ForgetInstalledFont(*placed);
    gdi::RescanFontFolders();
    EXPECT_FALSE(gdi::ScreenHasFamily(family));
    EXPECT_TRUE(gdi::FamilyFiles(family).empty());
    EXPECT_FALSE(QFontDatabase::families().contains(family));
    EXPECT_TRUE(gdi::ScreenHasFamily(QStringLiteral("Glyphary Sans"))) << "the system's fonts stay";
}

TEST_F(UserFonts, ALinkToAFontElsewhereIsDeletedItselfAndAFolderLinkLeadsOutOfTheFolder)
{
    const QByteArray user = gdi::UserFontFolder();
    ASSERT_TRUE(QDir().mkpath(QFile::decodeName(user)));
    const QByteArray target = Installed("GlypharySerif-Regular.ttf");
    const QByteArray before = Contents(target);
    const QByteArray link = user + "/serif-link.ttf";
    ASSERT_EQ(::symlink(target.constData(), link.constData()), 0);
    const QByteArray folderLink = user + "/elsewhere";
    ASSERT_EQ(::symlink((qgetenv("GLYPHARY_TEST_FONTS") + "/installed").constData(), folderLink.constData()), 0);

    // A link counts by where it stands, not by where it points. A path that passes through a
    // linked folder is outside, and so is one with ".." in it, even though that one leads back to
    // the same link.
    EXPECT_TRUE(gdi::InUserFontFolder(link));
    EXPECT_FALSE(gdi::InUserFontFolder(folderLink + "/GlypharySerif-Regular.ttf"));
    EXPECT_FALSE(gdi::InUserFontFolder(user + "/../fonts/serif-link.ttf"));
    EXPECT_FALSE(gdi::InUserFontFolder(user));
    EXPECT_FALSE(gdi::InUserFontFolder(target));

    EXPECT_EQ(gdi::DeleteFontFile(link), 0);
    EXPECT_EQ(Contents(target), before) << "the link's target is untouched";
    // A link to a folder is removed like a file, while a real folder, as in the last check, is
    // refused with EISDIR.
    EXPECT_EQ(gdi::DeleteFontFile(folderLink), 0);
    EXPECT_TRUE(QFile::exists(QFile::decodeName(target)));
    EXPECT_EQ(gdi::DeleteFontFile(user), EISDIR);
}

} // namespace
