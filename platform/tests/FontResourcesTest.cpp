// Font files added to the process's font table and removed again, with the tests' fixture files
// that are not among their installed fonts.
#include "FifoRescue.h"
#include "TestSupport.h"
#include "gdi/Gdi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QWidget>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The variable is read at each call and the name appended as it is: with GLYPHARY_TEST_FONTS set
// to /f, "Empty.ttf" gives "/f/extra/Empty.ttf". When it is unset, the path starts at "/extra/".
QString Extra(const char* name)
{
    return qEnvironmentVariable("GLYPHARY_TEST_FONTS") + QStringLiteral("/extra/") + QString::fromUtf8(name);
}

// Asks the enumeration through a real window: a throwaway widget is registered for a handle, its
// device context is enumerated with no family given, and each face name is compared with the one
// wanted. Handle and context are given back before returning, so calls leave nothing behind.
bool Enumerated(const QString& family)
{
    // The callback has no captures, so it can serve as a plain function pointer; what it looks for
    // and what it found travel in this struct through the LPARAM. The struct lives on the stack,
    // so it is valid only until this function returns.
    struct Look {
        QString family;
        bool found = false;
    } look { family };
    QWidget w;
    const user::HWND h = user::RegisterWindow(&w, {});
    const gdi::HDC dc = gdi::GetDC(h);
    gdi::EnumFontFamiliesA(
        dc, nullptr,
        [](const gdi::LOGFONTA* lf, const gdi::TEXTMETRICA*, gdi::DWORD, gdi::LPARAM l) {
            auto* look = reinterpret_cast<Look*>(l);
            // The old value is or-ed in so that a later face with another name does not wipe out a
            // hit. Returning 1 lets the enumeration go on.
            look->found = look->found || QString::fromUtf8(lf->lfFaceName) == look->family;
            return 1;
        },
        reinterpret_cast<gdi::LPARAM>(&look));
    // The context goes back while its window is still registered, and the window is unregistered
    // before the widget goes out of scope.
    gdi::ReleaseDC(h, dc);
    user::UnregisterWindow(h);
    return look.found;
}

// True only when all three views list the family. Its negation would pass as soon as one view
// lacked the family, so the tests use it after adding and ask for absence view by view.
bool Everywhere(const QString& family)
{
    return Enumerated(family) && gdi::ScreenHasFamily(family) && QFontDatabase::families().contains(family);
}

// A file written by its name's bytes: Qt's names cannot hold bytes that are no UTF-8.
bool WriteBytes(const QByteArray& path, const QByteArray& bytes)
{
    // O_EXCL makes an existing file a failure, so a caller needs a fresh name for each file and
    // can never overwrite a fixture by mistake.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    // A short write counts as failure. The close stands first in the return expression so that the
    // descriptor is closed even when the write failed.
    const bool written = ::write(fd, bytes.constData(), static_cast<size_t>(bytes.size())) == bytes.size();
    return ::close(fd) == 0 && written;
}

// An empty result stands for an unreadable file as well as an empty one, so a caller that depends
// on the bytes has to check for emptiness itself.
QByteArray Contents(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Gives each test a directory of its own. The font table belongs to the whole process and nothing
// here clears it between tests, so a test has to remove as often as it added.
class Resources : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The counter is shared by all tests of the fixture and raised before use, so the first
        // directory ends in "resources-1" and no number comes twice in one run.
        dir = testing_support::TestRoot() + QStringLiteral("/resources-%1").arg(++n);
        QDir().mkpath(dir);
        // The same directory as bytes, for joining with file names that a QString could not carry.
        native = QFile::encodeName(dir);
    }
    QString dir;
    QByteArray native;
    static inline int n = 0;
};

TEST_F(Resources, AnAddedFileIsSeenEverywhereUntilItIsRemoved)
{
    const QByteArray ttf = Extra("GlypharyPreview.ttf").toUtf8();
    // Asserted, not just expected: were the family there beforehand, seeing it after the add would
    // prove nothing.
    ASSERT_FALSE(Enumerated(QStringLiteral("Glyphary Preview")));
    EXPECT_EQ(gdi::AddFontResourceA(ttf.constData()), 1);
    EXPECT_TRUE(Everywhere(QStringLiteral("Glyphary Preview")));
    EXPECT_TRUE(Enumerated(QStringLiteral("Glyphary Sans"))) << "the installed fonts stay";
    EXPECT_NE(gdi::RemoveFontResourceA(ttf.constData()), 0);
    EXPECT_FALSE(Enumerated(QStringLiteral("Glyphary Preview")));
    EXPECT_FALSE(gdi::ScreenHasFamily(QStringLiteral("Glyphary Preview")));
    EXPECT_FALSE(QFontDatabase::families().contains(QStringLiteral("Glyphary Preview")));
    EXPECT_EQ(gdi::RemoveFontResourceA(ttf.constData()), 0) << "not added any more";
}

TEST_F(Resources, ACollectionCountsItsFacesAndABitmapFontIsRaster)
{
    const QByteArray ttc = Extra("GlypharyPair.ttc").toUtf8();
    const QByteArray bdf = Extra("GlypharyBitmap.bdf").toUtf8();
    // The result is the number of faces, not of files: the collection holds Zeta and Eta and gives
    // 2, the bitmap file gives 1.
    EXPECT_EQ(gdi::AddFontResourceA(ttc.constData()), 2);
    EXPECT_EQ(gdi::AddFontResourceA(bdf.constData()), 1);
    EXPECT_TRUE(Enumerated(QStringLiteral("Glyphary Zeta")));
    EXPECT_TRUE(Enumerated(QStringLiteral("Glyphary Eta")));
    EXPECT_TRUE(Enumerated(QStringLiteral("Glyphary Bitmap")));
    // Removing one keeps the other.
    gdi::RemoveFontResourceA(ttc.constData());
    EXPECT_FALSE(Enumerated(QStringLiteral("Glyphary Zeta")));
    EXPECT_TRUE(Enumerated(QStringLiteral("Glyphary Bitmap")));
    gdi::RemoveFontResourceA(bdf.constData());
    EXPECT_FALSE(Enumerated(QStringLiteral("Glyphary Bitmap")));
}

// The file's own faces, each with a family name that fontconfig matches to that face alone: the
// installed namesake of a face does not answer to it, and the screen lists no such family. The
// names outlive the removal of another resource, which takes the other fonts back.
TEST_F(Resources, EachFaceIsNamedAsTheFileNamesItAndDrawnByANameOfItsOwn)
{
    const QByteArray ttc = Extra("GlypharyPair.ttc").toUtf8();
    const QByteArray namesake = Extra("AlreadyInstalled.ttf").toUtf8();
    // Runs an ordinary fontconfig match and returns "file#index", or an empty string when there is
    // no match. A match falls back to the nearest font when the family is unknown, so a result
    // alone says little and the tests compare the file and index.
    const auto matched = [](const QString& family) {
        FcPattern* p = FcPatternCreate();
        const QByteArray name = family.toUtf8();
        FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
        // FcFontMatch expects a pattern that has been through both substitutions; the null
        // configuration means the current one.
        FcConfigSubstitute(nullptr, p, FcMatchPattern);
        FcDefaultSubstitute(p);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(nullptr, p, &result);
        FcPatternDestroy(p);
        QString where;
        FcChar8* file = nullptr;
        int index = -1;
        // The file string belongs to the match, so it is copied into the result before the match
        // is destroyed.
        if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
            where = QString::fromUtf8(reinterpret_cast<const char*>(file)) + QLatin1Char('#') + QString::number(index);
        }
        if (match)
            FcPatternDestroy(match);
        return where;
    };
    EXPECT_TRUE(gdi::ResourceFaces(ttc.constData()).empty()) << "not added yet";
    ASSERT_EQ(gdi::AddFontResourceA(ttc.constData()), 2);
    ASSERT_EQ(gdi::AddFontResourceA(namesake.constData()), 1);
    // These vectors hold their own strings, so the names in them can still be asked for after the
    // resources are removed, as the last checks do.
    const std::vector<gdi::ResourceFace> pair = gdi::ResourceFaces(ttc.constData());
    const std::vector<gdi::ResourceFace> own = gdi::ResourceFaces(namesake.constData());
    ASSERT_EQ(pair.size(), 2u);
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(pair[0].index, 0);
    EXPECT_EQ(pair[0].family, QStringLiteral("Glyphary Zeta"));
    EXPECT_EQ(pair[1].index, 1);
    EXPECT_EQ(pair[1].family, QStringLiteral("Glyphary Eta"));
    EXPECT_EQ(own[0].family, QStringLiteral("Glyphary Sans"));
    EXPECT_EQ(own[0].style, QStringLiteral("Regular"));
    for (const auto* face : { &pair[0], &pair[1], &own[0] }) {
        EXPECT_TRUE(face->outline);
        EXPECT_FALSE(gdi::ScreenHasFamily(face->drawnAs)) << "not a family of the screen";
        EXPECT_FALSE(Enumerated(face->drawnAs));
    }
    // The index matters here: "#1" shows that the name leads to the second face of the collection,
    // where "#0" would be Zeta in the same file.
    EXPECT_EQ(matched(pair[1].drawnAs), Extra("GlypharyPair.ttc") + QStringLiteral("#1"));
    EXPECT_EQ(matched(own[0].drawnAs), Extra("AlreadyInstalled.ttf") + QStringLiteral("#0"));
    EXPECT_NE(matched(QStringLiteral("Glyphary Sans")), Extra("AlreadyInstalled.ttf") + QStringLiteral("#0"))
        << "the installed face keeps its family";

    ASSERT_NE(gdi::RemoveFontResourceA(ttc.constData()), 0);
    EXPECT_TRUE(gdi::ResourceFaces(ttc.constData()).empty());
    EXPECT_EQ(matched(own[0].drawnAs), Extra("AlreadyInstalled.ttf") + QStringLiteral("#0"))
        << "named again when the others were taken back";
    ASSERT_NE(gdi::RemoveFontResourceA(namesake.constData()), 0);
    // With the resource gone fontconfig may answer with some other font, so the check only rules
    // out this file.
    EXPECT_NE(matched(own[0].drawnAs), Extra("AlreadyInstalled.ttf") + QStringLiteral("#0"));
}

// Adds of one path are counted: two adds and one removal leave one, and the family stays; the
// second removal brings it to none.
TEST_F(Resources, AddingTwiceNeedsTwoRemovals)
{
    const QByteArray ttf = Extra("GlypharyPreview.ttf").toUtf8();
    EXPECT_EQ(gdi::AddFontResourceA(ttf.constData()), 1);
    EXPECT_EQ(gdi::AddFontResourceA(ttf.constData()), 1);
    gdi::RemoveFontResourceA(ttf.constData());
    EXPECT_TRUE(Enumerated(QStringLiteral("Glyphary Preview")));
    gdi::RemoveFontResourceA(ttf.constData());
    EXPECT_FALSE(Enumerated(QStringLiteral("Glyphary Preview")));
}

TEST_F(Resources, FilesThatAreNoWholeFontAddNothing)
{
    QFile pfm(dir + QStringLiteral("/metrics.pfm"));
    ASSERT_TRUE(pfm.open(QIODevice::WriteOnly));
    // The length 6 is needed because the literal begins with a NUL byte, where a length taken from
    // the string would end at once.
    pfm.write(QByteArray("\x00\x01\x40\x01\x00\x00", 6) + QByteArray(300, 'x'));
    pfm.close();
    QFile unreadable(dir + QStringLiteral("/secret.ttf"));
    ASSERT_TRUE(QFile::copy(Extra("GlypharyPreview.ttf"), unreadable.fileName()));
    unreadable.setPermissions({});
    QFile badResource(dir + QStringLiteral("/relative.fot"));
    ASSERT_TRUE(badResource.open(QIODevice::WriteOnly));
    badResource.write("GLYPHARY-FONT-RESOURCE 1\nrelative/font.ttf\n");
    badResource.close();
    // Escapes that are none, a path cut short before its newline, a relative one, a blank in it.
    const QByteArray ttf = QFile::encodeName(Extra("GlypharyPreview.ttf"));
    std::vector<QString> bad;
    int i = 0;
    // Four of the lines begin with a font that exists, so a reader that merely dropped the bad
    // ending would add it and return 1. In the fifth, %2F stands for "/", and the path is still
    // relative once decoded.
    for (const QByteArray& line : std::vector<QByteArray> {
             ttf + "%zz\n", ttf + "%4\n", ttf + "%", ttf, "relative%2Ffont.ttf\n", "/with space.ttf\n", "\n" }) {
        bad.push_back(dir + QStringLiteral("/bad%1.fot").arg(++i));
        ASSERT_TRUE(WriteBytes(QFile::encodeName(bad.back()), "GLYPHARY-FONT-RESOURCE 2\n" + line));
    }

    // The last two are the directory itself and an empty path. The empty one arrives as a pointer
    // to "", which is a different case from the null pointer tested at the end.
    bad.insert(bad.end(),
        { Extra("Truncated.ttf"), Extra("Empty.ttf"), pfm.fileName(), badResource.fileName(),
            dir + QStringLiteral("/missing.ttf"), dir, QString() });
    if (::geteuid() != 0)
        bad.push_back(unreadable.fileName()); // root reads it anyway
    for (const QString& path : bad) {
        const QByteArray p = path.toUtf8();
        EXPECT_EQ(gdi::AddFontResourceA(p.constData()), 0) << p.constData();
        // A refused add must leave no count behind, so there is nothing to remove either.
        EXPECT_EQ(gdi::RemoveFontResourceA(p.constData()), 0) << p.constData();
    }
    EXPECT_EQ(gdi::AddFontResourceA(nullptr), 0);
}

TEST_F(Resources, AScalableResourceNamesItsFontAndAddingItAddsThatFont)
{
    const QByteArray fot = (dir + QStringLiteral("/tmpresource.fot")).toUtf8();
    const QByteArray ttf = Extra("GlypharyPreview.ttf").toUtf8();
    ASSERT_NE(gdi::CreateScalableFontResourceA(0, fot.constData(), ttf.constData(), nullptr), 0);
    QFile made(QString::fromUtf8(fot));
    ASSERT_TRUE(made.open(QIODevice::ReadOnly));
    // Fixes the format byte for byte: a header line, then the path and its newline. The comparison
    // holds only while the path of the test fonts has no character that needs an escape.
    EXPECT_EQ(made.readAll(), "GLYPHARY-FONT-RESOURCE 2\n" + ttf + "\n") << "a plain path reads as it is";
    EXPECT_EQ(gdi::CreateScalableFontResourceA(0, fot.constData(), ttf.constData(), nullptr), 0)
        << "never over a file that is there";

    EXPECT_EQ(gdi::AddFontResourceA(fot.constData()), 1);
    EXPECT_TRUE(Everywhere(QStringLiteral("Glyphary Preview")));
    gdi::RemoveFontResourceA(fot.constData());
    EXPECT_FALSE(Enumerated(QStringLiteral("Glyphary Preview")));

    const QByteArray missing = (dir + QStringLiteral("/other.fot")).toUtf8();
    // That the failed call leaves no file also matters for the last step, which makes its resource
    // under the same name and would be refused if one were there.
    EXPECT_EQ(gdi::CreateScalableFontResourceA(0, missing.constData(), "/no/such/font.ttf", nullptr), 0);
    EXPECT_FALSE(QFile::exists(QString::fromUtf8(missing))) << "nothing was made";
    // A relative font file is taken against the current path given.
    const QByteArray folder = QFileInfo(QString::fromUtf8(ttf)).absolutePath().toUtf8();
    EXPECT_NE(gdi::CreateScalableFontResourceA(0, missing.constData(), "GlypharyPreview.ttf", folder.constData()), 0);
}

TEST_F(Resources, AResourceOfTheFirstVersionStillAddsItsFont)
{
    const QByteArray fot = native + "/old.fot";
    // Differs from the present format by the 1 in the header. The path is absolute; a relative one
    // under this header is refused in the test of bad files.
    ASSERT_TRUE(WriteBytes(fot, "GLYPHARY-FONT-RESOURCE 1\n" + QFile::encodeName(Extra("GlypharyPreview.ttf")) + "\n"));
    EXPECT_EQ(gdi::AddFontResourceA(fot.constData()), 1);
    EXPECT_TRUE(Everywhere(QStringLiteral("Glyphary Preview")));
    gdi::RemoveFontResourceA(fot.constData());
    EXPECT_FALSE(Enumerated(QStringLiteral("Glyphary Preview")));
}

// Every file name is bytes but NUL and "/": each must come back from its resource as itself,
// never as another file (a name cut at its newline names "new" here, which holds other faces).
TEST_F(Resources, EveryFileNameComesBackFromItsResource)
{
    // Both copies are decoys holding the faces Zeta and Eta: "new" is what a name cut at its
    // newline would reach, "lead.ttf" what "  lead.ttf" would become if its blanks were trimmed.
    ASSERT_TRUE(QFile::copy(Extra("GlypharyPair.ttc"), dir + QStringLiteral("/new")));
    ASSERT_TRUE(QFile::copy(Extra("GlypharyPair.ttc"), dir + QStringLiteral("/lead.ttf")));
    const QByteArray font = Contents(Extra("GlypharyPreview.ttf"));
    ASSERT_FALSE(font.isEmpty());
    int n = 0;
    // Each name breaks a different shortcut. In "100% %41 %%.ttf", for one, a percent sign written
    // without an escape would have %41 read back as "A".
    for (const QByteArray& name : { QByteArray("new\nline.ttf"), QByteArray("new\r\nline.ttf"), QByteArray("cr\r.ttf"),
             QByteArray("quotes \"'`.ttf"), QByteArray("100% %41 %%.ttf"), QByteArray("  lead.ttf"),
             QByteArray("trail.ttf  "), QByteArray("tab\there\v\f.ttf"), QByteArray("back\\slash.ttf"),
             QByteArray("\xc3\xa9t\xc3\xa9.ttf"), QByteArray("not \xff\xfe utf-8 \xc3.ttf"), QByteArray("\x01\x7f.ttf"),
             QByteArray("GLYPHARY-FONT-RESOURCE 2") }) {
        SCOPED_TRACE(name.toHex().constData());
        const QByteArray file = native + '/' + name;
        ASSERT_TRUE(WriteBytes(file, font));
        // The number gives each resource a fresh path, since making one over an existing file
        // fails.
        const QByteArray fot = native + "/resource" + QByteArray::number(++n) + ".fot";
        ASSERT_NE(gdi::CreateScalableFontResourceA(0, fot.constData(), file.constData(), nullptr), 0);
        const QByteArray content = Contents(QFile::decodeName(fot));
        // One newline ends the header and one the path. The name "new\nline.ttf" written raw would
        // make three.
        EXPECT_EQ(content.count('\n'), 2) << "one line for the path";
        // Only printable ASCII and newlines may appear. Bytes from 0x80 up fail whether char is
        // signed or not: 0xc3 is -61 or 195, and neither lies between the bounds.
        EXPECT_TRUE(std::all_of(
            content.begin(), content.end(), [](char c) { return c == '\n' || (c > 0x20 && c < 0x7f) || c == ' '; }));

        // A decoy would give 2 here, as it holds two faces.
        EXPECT_EQ(gdi::AddFontResourceA(fot.constData()), 1) << "the font named, not another";
        EXPECT_TRUE(Everywhere(QStringLiteral("Glyphary Preview")));
        EXPECT_FALSE(Enumerated(QStringLiteral("Glyphary Zeta")));
        gdi::RemoveFontResourceA(fot.constData());
        EXPECT_FALSE(Enumerated(QStringLiteral("Glyphary Preview")));

        // The same name added directly, and relative to its folder.
        EXPECT_EQ(gdi::AddFontResourceA(file.constData()), 1);
        EXPECT_TRUE(Everywhere(QStringLiteral("Glyphary Preview")));
        EXPECT_NE(gdi::RemoveFontResourceA(file.constData()), 0);
        const QByteArray relative = fot + ".relative.fot";
        ASSERT_NE(gdi::CreateScalableFontResourceA(0, relative.constData(), name.constData(), native.constData()), 0);
        EXPECT_EQ(gdi::AddFontResourceA(relative.constData()), 1);
        EXPECT_FALSE(Enumerated(QStringLiteral("Glyphary Zeta")));
        gdi::RemoveFontResourceA(relative.constData());
        ::unlink(file.constData()); // by its bytes: Qt's clean-up cannot name it
    }
}

// Only regular files are opened: a FIFO would block open() for ever, a device may never end.
TEST_F(Resources, NothingButARegularFileIsOpened)
{
    const QByteArray fifo = native + "/pipe.ttc";
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    std::vector<QByteArray> others;
    // One link for each extension, all leading to the same FIFO, so a kind of file that skipped
    // the check would show up under its own name.
    for (const char* ext : { "ttf", "ttc", "fon", "fnt", "fot", "oft", "pfm" }) {
        others.push_back(native + "/pipe-" + ext + "." + ext);
        ASSERT_EQ(::symlink(fifo.constData(), others.back().constData()), 0);
    }
    ASSERT_EQ(::symlink("/dev/zero", (native + "/zero.fon").constData()), 0);
    ASSERT_TRUE(QDir().mkpath(dir + QStringLiteral("/folder.ttc")));
    others.insert(others.end(), { fifo, native + "/zero.fon", "/dev/null", native + "/folder.ttc" });
    // Regular resources that name them.
    std::vector<QByteArray> namers;
    // These are regular files themselves, so a check on the path passed in is not enough; the font
    // named inside has to be checked as well.
    for (const QByteArray& named : { fifo, QByteArray("/dev/zero"), native + "/folder.ttc" }) {
        namers.push_back(native + "/names" + QByteArray::number(namers.size()) + ".fot");
        ASSERT_TRUE(WriteBytes(namers.back(), "GLYPHARY-FONT-RESOURCE 2\n" + named + "\n"));
    }

    const QByteArray fot = native + "/made.fot";
    // The flag is true for the .fot files, which are only added; the other paths are also tried as
    // the font of a new resource.
    for (const auto& [paths, resource] : { std::pair { others, false }, std::pair { namers, true } }) {
        for (const QByteArray& path : paths) {
            SCOPED_TRACE(path.constData());
            // Starting at -1 keeps a call that never finished from looking like a refusal, which
            // is 0.
            int added = -1, made = -1;
            EXPECT_FALSE(testing_support::BlocksOnFifo(fifo, [&] {
                added = gdi::AddFontResourceA(path.constData());
                if (!resource)
                    made = gdi::CreateScalableFontResourceA(0, fot.constData(), path.constData(), nullptr);
            }));
            EXPECT_EQ(added, 0);
            EXPECT_EQ(gdi::RemoveFontResourceA(path.constData()), 0);
            if (!resource) {
                EXPECT_EQ(made, 0) << "no resource for what cannot be read";
                // All rounds share this one path, so a file left by an earlier round would make
                // later creations fail for the wrong reason.
                EXPECT_FALSE(QFile::exists(QFile::decodeName(fot)));
            }
        }
    }
}

} // namespace
