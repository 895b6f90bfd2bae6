// File, Test Font, with fixture font files that are not among the tests' installed fonts.
#include "FifoRescue.h"
#include "FontFilePageProbe.h"
#include "LogWindowWatch.h"
#include "MainWindowFixture.h"
#include "TestSupport.h"
#include "frmLog.h"
#include "runtime/App.h"
#include "ui/CommonDialog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEngineView>

#include <memory>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The folder comes from the environment. With the variable unset the path would begin at /extra
// and the fixtures would not be found.
QString Extra(const char* name)
{
    return qEnvironmentVariable("GLYPHARY_TEST_FONTS") + QStringLiteral("/extra/") + QString::fromUtf8(name);
}

// Returns bare names, so callers put the program's folder in front before removing one. Sorting by
// name makes the list comparable as a whole: tmpresource.fot comes before tmpresource0.fot, since
// a dot sorts before a digit.
QStringList Resources()
{
    return QDir(rt::App::Path()).entryList({ QStringLiteral("tmpresource*.fot") }, QDir::Files, QDir::Name);
}

// Answers the open-file dialog as the user would, and records what it was asked.
class ScriptedFileDialog final : public ui::FileDialogPresenter {
public:
    // Copies the properties at the moment of asking, so tests can check them after the command has
    // finished. An empty answer stands for a cancelled dialog.
    std::optional<QString> ShowOpen(const ui::CommonDialog& s) override
    {
        ++shown;
        title = s.DialogTitle;
        filter = s.Filter;
        flags = s.Flags;
        filterIndex = s.FilterIndex;
        initial = s.FileName;
        return answer;
    }
    std::optional<QString> answer;
    int shown = 0, flags = 0, filterIndex = 0;
    QString title, filter, initial;

private:
    // Declared last, so it is constructed after the fields that ShowOpen uses and destroyed before
    // them.
    ui::ScopedFileDialogPresenter m_install { this };
};

// Holds copies, because the log window and the file's faces are gone by the time Run returns. If
// no preview opened, the fields keep these defaults.
struct Preview {
    bool opened = false;
    QString caption, page;
    QStringList resourcesWhileOpen;
    bool familyWhileOpen = false;
    std::vector<ShownSample> samples; // read while the preview was open
};

class FontFile : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // A resource left by an earlier run would push the next preview to tmpresource0.fot and
        // break the tests that compare the exact list.
        for (const QString& f : Resources())
            QFile::remove(rt::App::Path() + QLatin1Char('/') + f);
        f = Start();
        ASSERT_NE(f, nullptr);
    }
    void TearDown() override
    {
        // Needed even when the program cleans up after itself, since one test puts files of these
        // names there on purpose.
        for (const QString& r : Resources())
            QFile::remove(rt::App::Path() + QLatin1Char('/') + r);
        MainWindowTest::TearDown();
    }

    // Runs File, Test Font with the dialog answering `file`; looks at the preview, then closes it.
    Preview Run(
        const std::optional<QString>& file, const QString& family = {}, const std::function<void(frmLog&)>& look = {})
    {
        dialog.answer = file;
        Preview p;
        // Shared with the pending watch, which may outlive this call. Its callback writes to p by
        // reference, so the flag has to be cleared before p goes out of scope.
        auto watch = std::make_shared<bool>(true);
        // Set up before the command is triggered, because the preview opens and closes inside
        // trigger(). The callback is the only chance to read the page and the registered faces.
        WhenLogShown(watch, [&](frmLog& log) {
            p.opened = true;
            p.caption = log.Caption();
            p.page = log.webResults->Document().Body().InnerHTML();
            p.samples = SamplesOf(p.page);
            p.resourcesWhileOpen = Resources();
            // The program's own font list and Qt's are separate, so the family has to be in both.
            // Without a family to look for this stays false, which says nothing about the preview.
            p.familyWhileOpen
                = !family.isEmpty() && gdi::ScreenHasFamily(family) && QFontDatabase::families().contains(family);
            // Runs while the window is open and the file's faces are still added, so it may redraw
            // the page and take pictures.
            if (look)
                look(log);
            // Closes the preview and lets trigger() return, so it has to come after every reading
            // above.
            log.cmdOK->Press();
        });
        f->mnuFileTest->Action()->trigger();
        *watch = false; // a preview that never opened leaves the watch with nothing to do
        return p;
    }

    frmMain* f = nullptr;
    // As a member of the fixture it answers for each test here, except where a test puts the real
    // dialog in its place for its own scope.
    ScriptedFileDialog dialog;
};

TEST_F(FontFile, TheDialogIsSetUpAsTheCommandSays)
{
    // No value means the user cancelled, so the checks below see the request alone, with no
    // preview following it.
    Run(std::nullopt);
    EXPECT_EQ(dialog.shown, 1);
    EXPECT_EQ(dialog.title, QStringLiteral("Select Font Resource"));
    EXPECT_EQ(dialog.filter,
        QStringLiteral("Font Resource (*.fon;*.fnt;*.ttf;*.ttc;*.fot;*.oft;*.pfm)|"
                       "*.fon;*.fnt;*.ttf;*.ttc;*.fot;*.oft;*.pfm|"
                       "OpenType (*.otf;*.otc)|*.otf;*.otc|Type 1 (*.pfb;*.pfa)|*.pfb;*.pfa|"
                       "Bitmap fonts (*.pcf;*.bdf)|*.pcf;*.bdf|Web fonts (*.woff;*.woff2)|*.woff;*.woff2|"
                       "All files (*)|*"));
    EXPECT_EQ(dialog.filterIndex, 1);
    EXPECT_EQ(dialog.flags, 0x281800);
    EXPECT_EQ(dialog.initial, QString()) << "every preview starts from an empty name";
    EXPECT_TRUE(boxes->shown.empty()) << "a cancelled dialog does nothing";
    // The one form left is the main window: cancelling must not leave a log form loaded.
    EXPECT_EQ(rt::Forms::Count(), 1);
}

TEST_F(FontFile, ATrueTypeFileGoesThroughATemporaryResourceThatIsGoneAfterwards)
{
    // The same font under an upper-case extension, which must take the TrueType route too.
    const QString upper = testing_support::TestRoot() + QStringLiteral("/UPPER.TTF");
    QFile::copy(Extra("GlypharyPreview.ttf"), upper);
    for (const QString& file : { Extra("GlypharyPreview.ttf"), upper }) {
        const Preview p = Run(file, QStringLiteral("Glyphary Preview"));
        ASSERT_TRUE(p.opened) << file.toStdString();
        EXPECT_EQ(p.caption, QStringLiteral("View font resource"));
        EXPECT_EQ(p.resourcesWhileOpen, QStringList { QStringLiteral("tmpresource.fot") }) << "in the program's folder";
        EXPECT_TRUE(p.familyWhileOpen);
        // Although the font is added through tmpresource.fot, the matched file must be the font
        // itself. SevenOf expects the sizes 8, 10, 12, 14, 18, 24 and 36, all from face 0.
        EXPECT_EQ(p.samples, SevenOf(QStringLiteral("Glyphary Preview Regular"), file));
        EXPECT_TRUE(Resources().isEmpty()) << "the temporary file is gone";
        // Both lists are checked again, since a face could be dropped from one and stay in the
        // other.
        EXPECT_FALSE(gdi::ScreenHasFamily(QStringLiteral("Glyphary Preview"))) << "no longer enumerated";
        EXPECT_FALSE(QFontDatabase::families().contains(QStringLiteral("Glyphary Preview"))) << "nor rendered";
    }
    EXPECT_TRUE(boxes->shown.empty());
    // A tree key is the group's name and the family's name run together without a separator.
    EXPECT_FALSE(f->tvFontTree->HasKey(QStringLiteral("Screen FontsGlyphary Preview"))) << "the tree is unchanged";
}

TEST_F(FontFile, TakenResourceNamesAreLeftAloneAndTheNextFreeOneIsUsed)
{
    // Occupies the first two names the search tries, the plain one and number 0, so the preview
    // has to settle on number 1.
    for (const char* taken : { "tmpresource.fot", "tmpresource0.fot" }) {
        QFile t(rt::App::Path() + QLatin1Char('/') + QString::fromLatin1(taken));
        ASSERT_TRUE(t.open(QIODevice::WriteOnly));
        t.write("someone else's");
    }
    const Preview p = Run(Extra("GlypharyPreview.ttf"));
    ASSERT_TRUE(p.opened);
    EXPECT_EQ(p.resourcesWhileOpen,
        (QStringList { QStringLiteral("tmpresource.fot"), QStringLiteral("tmpresource0.fot"),
            QStringLiteral("tmpresource1.fot") }));
    // Only the preview's own tmpresource1.fot may be removed; clearing by pattern would take the
    // other two with it.
    EXPECT_EQ(Resources(), (QStringList { QStringLiteral("tmpresource.fot"), QStringLiteral("tmpresource0.fot") }));
    QFile kept(rt::App::Path() + QStringLiteral("/tmpresource.fot"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The content is compared as well, because a file overwritten in place would still be in the
    // list.
    EXPECT_EQ(kept.readAll(), "someone else's");
}

// Each face of a collection has its section, in the file's order, each drawn from its own face.
TEST_F(FontFile, ACollectionShowsEachOfItsFacesAndABitmapFontIsAddedDirectly)
{
    const Preview pair = Run(Extra("GlypharyPair.ttc"), QStringLiteral("Glyphary Zeta"));
    ASSERT_TRUE(pair.opened);
    // The temporary resource belongs to the .ttf route alone; a collection is added from its own
    // path.
    EXPECT_TRUE(pair.resourcesWhileOpen.isEmpty()) << "no temporary file";
    EXPECT_TRUE(pair.familyWhileOpen);
    // Fourteen samples are expected: seven from face 0, then seven from face 1. The index tells
    // the two apart, as the file path is the same for both.
    std::vector<ShownSample> both = SevenOf(QStringLiteral("Glyphary Zeta Regular"), Extra("GlypharyPair.ttc"), 0);
    for (const ShownSample& s : SevenOf(QStringLiteral("Glyphary Eta Regular"), Extra("GlypharyPair.ttc"), 1))
        both.push_back(s);
    EXPECT_EQ(pair.samples, both);
    EXPECT_TRUE(pair.page.startsWith(QStringLiteral("<h3>Glyphary Zeta Regular</h3>"))) << pair.page.toStdString();
    EXPECT_TRUE(pair.page.contains(QStringLiteral("<h3>Glyphary Eta Regular</h3>")));

    const Preview bitmap = Run(Extra("GlypharyBitmap.bdf"), QStringLiteral("Glyphary Bitmap"));
    ASSERT_TRUE(bitmap.opened);
    EXPECT_TRUE(bitmap.resourcesWhileOpen.isEmpty());
    EXPECT_TRUE(bitmap.familyWhileOpen);
    // The page draws no bitmap face: the program does, from the file, a picture a line.
    EXPECT_TRUE(bitmap.page.startsWith(QStringLiteral("<p><font face=\"Arial\" size=\"2\"><u>Glyphary Bitmap Regular - "
                                                      "Point Size = 8</u></font><br><img class=\"glyphx-drawn\" "
                                                      "src=\"data:image/png;base64,")))
        << bitmap.page.left(300).toStdString();
    // Seven sizes with four lines each make 28 pictures.
    EXPECT_EQ(bitmap.page.count(QStringLiteral("<img ")), 7 * 4);
    EXPECT_FALSE(bitmap.page.contains(QStringLiteral("device specific")));
    EXPECT_FALSE(gdi::ScreenHasFamily(QStringLiteral("Glyphary Bitmap")));
}

// The file's own face is shown even where the screen has a face of the same family and style:
// the page is drawn from the file, not from the installed namesake.
TEST_F(FontFile, AFileWhoseFaceIsInstalledShowsItsOwnFace)
{
    const Preview p = Run(Extra("AlreadyInstalled.ttf"));
    ASSERT_TRUE(p.opened);
    // The heading carries the real name, which the installed font shares. The samples are drawn in
    // a face name beginning with glyphary-resource-, so looking that name up leads to this file
    // and not to the installed one.
    EXPECT_EQ(p.samples, SevenOf(QStringLiteral("Glyphary Sans Regular"), Extra("AlreadyInstalled.ttf")));
    // Clearing the previewed file must not take the installed font of the same family with it.
    EXPECT_TRUE(gdi::ScreenHasFamily(QStringLiteral("Glyphary Sans"))) << "the installed face stays";
    EXPECT_FALSE(p.page.contains(QStringLiteral("device specific")));
}

TEST_F(FontFile, FilesThatCannotBeAddedSayGoodbyeAndLeaveNoTemporaryFile)
{
    const QString dir = testing_support::TestRoot();
    QFile pfm(dir + QStringLiteral("/Alone.pfm"));
    ASSERT_TRUE(pfm.open(QIODevice::WriteOnly));
    // The length is given because the data starts with a zero byte; read as a C string it would be
    // empty.
    pfm.write(QByteArray("\x00\x01\x40\x01", 4) + QByteArray(200, '\x7f'));
    pfm.close();
    QFile huge(dir + QStringLiteral("/Huge.ttf"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    // Sets the length to 300 MiB without writing the data, so the test needs hardly any disk
    // space.
    ASSERT_TRUE(huge.resize(300LL * 1024 * 1024)); // sparse, beyond any font
    huge.close();
    // The three .ttf files exist and so get past preparation; they fail at loading, hence the load
    // message. By then a temporary resource may have been made, and the failure path has to remove
    // it.
    for (const QString& file : { Extra("Truncated.ttf"), Extra("Empty.ttf"), pfm.fileName(), huge.fileName() }) {
        // Boxes pile up across the loop, so they are cleared for the count of one to belong to
        // this file.
        boxes->shown.clear();
        const Preview p = Run(file);
        EXPECT_FALSE(p.opened) << file.toStdString();
        ASSERT_EQ(boxes->shown.size(), 1u) << file.toStdString();
        EXPECT_EQ(boxes->shown[0].prompt, QStringLiteral("Failed to load the specified font resource."));
        EXPECT_EQ(boxes->shown[0].style, 64);
        EXPECT_EQ(boxes->shown[0].title, QStringLiteral("Orvane Glyphary"));
        EXPECT_TRUE(Resources().isEmpty()) << file.toStdString();
    }
    QFile::remove(huge.fileName());
}

TEST_F(FontFile, AFontFileThatVanishedCannotBePrepared)
{
    // The .ttf does not exist, so the route stops while preparing the resource and shows a
    // different message from the one for a damaged file.
    const Preview p = Run(testing_support::TestRoot() + QStringLiteral("/gone.ttf"));
    EXPECT_FALSE(p.opened);
    ASSERT_EQ(boxes->shown.size(), 1u);
    EXPECT_EQ(boxes->shown[0].prompt, QStringLiteral("Failed to prepare the specified font resource for previewing."));
    EXPECT_EQ(boxes->shown[0].style, 64);
    EXPECT_TRUE(Resources().isEmpty());
}

// Only a regular file is opened: anything else is refused at once, with the box that the same
// route gives a file it cannot read.
TEST_F(FontFile, NothingButARegularFileIsOpenedAndTheUsualBoxSaysSo)
{
    const QString dir = testing_support::TestRoot() + QStringLiteral("/not-files");
    ASSERT_TRUE(QDir().mkpath(dir + QStringLiteral("/folder.ttc")));
    const QString load = QStringLiteral("Failed to load the specified font resource.");
    // The TrueType route checks the file before it makes the temporary resource.
    const QString prepare = QStringLiteral("Failed to prepare the specified font resource for previewing.");
    struct Case {
        QString file;
        QString prompt;
    };
    std::vector<Case> cases;
    // Opening a pipe for reading normally waits for a writer, and none comes here, so each
    // extension that skipped the file check would hang the program.
    for (const char* ext : { "ttc", "fon", "fnt", "fot", "oft", "pfm", "ttf", "TTC" }) {
        // One side is a std::string so that the text is compared; == between two char pointers
        // would compare addresses. Only the lower-case ttf pipe expects the prepare message.
        cases.push_back(
            { dir + QStringLiteral("/pipe.") + QLatin1String(ext), ext == std::string("ttf") ? prepare : load });
        ASSERT_EQ(::mkfifo(QFile::encodeName(cases.back().file).constData(), 0600), 0);
    }
    // Reading this device never reaches an end. It is met through a link with a font extension, so
    // the check has to look at the link's target and not at the name.
    ASSERT_EQ(::symlink("/dev/zero", QFile::encodeName(dir + QStringLiteral("/zero.fon")).constData()), 0);
    cases.push_back({ dir + QStringLiteral("/zero.fon"), load });
    cases.push_back({ QStringLiteral("/dev/null"), load });
    cases.push_back({ dir + QStringLiteral("/folder.ttc"), load });

    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        boxes->shown.clear();
        // Declared outside the callback so that the result is still there for the checks after it.
        Preview p;
        // The preview has to come back by itself, without waiting for anyone to open the pipe's
        // other end.
        EXPECT_FALSE(testing_support::BlocksOnFifo(QFile::encodeName(c.file), [&] { p = Run(c.file); }));
        EXPECT_FALSE(p.opened);
        ASSERT_EQ(boxes->shown.size(), 1u);
        EXPECT_EQ(boxes->shown[0].prompt, c.prompt);
        EXPECT_EQ(boxes->shown[0].style, 64);
        EXPECT_TRUE(Resources().isEmpty());
    }
}

// A name is previewed as itself, whatever it holds: a name cut at its newline would be "new" in
// the same folder, which holds other faces.
TEST_F(FontFile, AnyFileNameIsPreviewedAsItself)
{
    const QString root = testing_support::TestRoot() + QStringLiteral("/names");
    struct Case {
        const char* name;
        const char* fixture;
        const char* face;
    };
    const Case cases[] = {
        { "new\nline.ttf", "GlypharyPreview.ttf", "Glyphary Preview" },
        { "new\r\nline.ttf", "GlypharyPreview.ttf", "Glyphary Preview" },
        { "new\r.ttf", "GlypharyPreview.ttf", "Glyphary Preview" },
        { "quotes \"'`.ttf", "GlypharyPreview.ttf", "Glyphary Preview" },
        { "100% %41 %%.ttf", "GlypharyPreview.ttf", "Glyphary Preview" },
        { "  leading blanks.ttf", "GlypharyPreview.ttf", "Glyphary Preview" },
        { "trailing blanks.ttf  ", "GlypharyPreview.ttf", "Glyphary Preview" },
        { "\xc3\xa9t\xc3\xa9\tx.TTF", "GlypharyPreview.ttf", "Glyphary Preview" },
        { "new\nline.ttc", "GlypharyPair.ttc", "Glyphary Eta" },
    };
    // The folder part is tested as strictly as the name: blanks at both ends, a real newline, and
    // a literal %0A that must not be decoded into one.
    for (const QString& folder :
        { QStringLiteral("plain"), QStringLiteral(" blank folder "), QStringLiteral("new\nfolder%0A") }) {
        const QString dir = root + QLatin1Char('/') + folder;
        ASSERT_TRUE(QDir().mkpath(dir));
        // The decoy that a cut name would find. For "new\nline.ttc" it holds the very same faces,
        // so only the file path in the expected samples can reveal the mistake.
        ASSERT_TRUE(QFile::copy(Extra("GlypharyPair.ttc"), dir + QStringLiteral("/new")));
        for (const Case& c : cases) {
            const QString file = dir + QLatin1Char('/') + QString::fromUtf8(c.name);
            SCOPED_TRACE(file.toStdString());
            ASSERT_TRUE(QFile::copy(Extra(c.fixture), file));
            boxes->shown.clear();
            const Preview p = Run(file, QString::fromUtf8(c.face));
            ASSERT_TRUE(p.opened);
            EXPECT_TRUE(boxes->shown.empty());
            EXPECT_TRUE(p.familyWhileOpen);
            // For the pair, the seven Zeta samples of face 0 go in first and the Eta ones follow
            // as face 1. For a single font the list is still empty, so its face gets index 0.
            std::vector<ShownSample> expected;
            if (QLatin1String(c.fixture) == QLatin1String("GlypharyPair.ttc"))
                expected = SevenOf(QStringLiteral("Glyphary Zeta Regular"), file, 0);
            // The range is built once, before the loop adds anything, so the emptiness test sees
            // only the Zeta samples.
            for (const ShownSample& s :
                SevenOf(QString::fromUtf8(c.face) + QStringLiteral(" Regular"), file, expected.empty() ? 0 : 1))
                expected.push_back(s);
            EXPECT_EQ(p.samples, expected);
            EXPECT_FALSE(gdi::ScreenHasFamily(QString::fromUtf8(c.face)));
            EXPECT_TRUE(Resources().isEmpty());
        }
    }
}

// The log window's view once something is drawn in it; null if nothing came.
QImage Inked(frmLog& log)
{
    log.Move(500, 500, 9000, 7000);
    // The page is drawn in the background, so events are pumped between tries. After 100 tries
    // without ink a null image is returned, which the caller has to check for.
    for (int i = 0; i < 100; ++i) {
        testing_support::Pump(20);
        const QImage shot = log.webResults->View()->grab().toImage();
        // Looks at every third pixel in both directions, about one in nine. A grey value below 100
        // of 255 counts as ink, so a blank light page is not taken for a finished one.
        for (int y = 0; y < shot.height(); y += 3)
            for (int x = 0; x < shot.width(); x += 3)
                if (qGray(shot.pixel(x, y)) < 100)
                    return shot;
    }
    return {};
}

// The same page with its samples in the previewed face, in a face nobody has (the fallback) and,
// for a file whose family and style are installed, in the installed face all look different.
TEST_F(FontFile, ThePreviewedFaceReallyRendersInTheLogWindow)
{
    for (const char* file : { "GlypharyPreview.ttf", "AlreadyInstalled.ttf" }) {
        SCOPED_TRACE(file);
        // Declared outside the callback because the window closes before the pictures are
        // compared.
        QImage previewed, fallback, installed;
        Run(Extra(file), {}, [&](frmLog& log) {
            previewed = Inked(log);
            const QString page = log.webResults->Document().Body().InnerHTML();
            static const QRegularExpression drawnIn(QStringLiteral("face=\"glyphary-resource-[^\"]*\""));
            // A failure here leaves only the callback, not the test. The images then stay null
            // where they were not taken, and the null checks below stop the comparison.
            ASSERT_TRUE(page.contains(drawnIn)) << page.toStdString();
            // Works on a copy, since replace() changes the string in place. Both variants start
            // from the same page and differ from it only in the face name.
            log.DisplayHTML(QString(page).replace(drawnIn, QStringLiteral("face=\"No Such Face Anywhere\"")));
            // Inked accepts the first picture with dark pixels, and the old page has them too, so
            // the new one needs time to take its place.
            testing_support::Pump(200);
            fallback = Inked(log);
            log.DisplayHTML(QString(page).replace(drawnIn, QStringLiteral("face=\"Glyphary Sans\"")));
            testing_support::Pump(200);
            installed = Inked(log);
        });
        ASSERT_FALSE(previewed.isNull()) << "nothing was drawn";
        ASSERT_FALSE(fallback.isNull());
        ASSERT_FALSE(installed.isNull());
        EXPECT_NE(previewed, fallback);
        // For AlreadyInstalled.ttf this compares the file with its installed namesake. For
        // GlypharyPreview.ttf the installed face is simply another family.
        EXPECT_NE(previewed, installed) << "drawn in the installed face";
    }
}

// Calls back once the real open-file dialog is on screen; gives up after ten seconds.
void WhenFileDialogShown(std::function<void(QFileDialog*)> act, int triesLeft = 500)
{
    // Each timer fires once and starts the next, 20 ms apart, so 500 tries make about ten seconds.
    // It must be started before the command, as the dialog's own event loop is what runs it. The
    // lambda is mutable so that act can be moved on to the next try.
    QTimer::singleShot(20, [act = std::move(act), triesLeft]() mutable {
        QFileDialog* d = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* fd = qobject_cast<QFileDialog*>(w); fd && fd->isVisible())
                d = fd;
        if (d)
            act(d);
        else if (triesLeft > 0)
            WhenFileDialogShown(std::move(act), triesLeft - 1);
    });
}

// The page renderer looks fonts up on threads of its own while a preview adds and clears application
// fonts. The program's own lookups keep the two apart and keep a cleared font alive; without them
// (once, in these tests) a preview's clear freed a font while a renderer thread was taking it, and
// the renderer freed it again.
TEST(FontFileLookups, TheseTestsRunWithTheProgramsOwnFontLookups)
{
    // Finds the definition that comes first in the global search order, the one the font libraries
    // are bound to as well. dladdr then tells which loaded file holds it.
    void* clear = dlsym(RTLD_DEFAULT, "FcConfigAppFontClear");
    ASSERT_NE(clear, nullptr);
    Dl_info info {};
    ASSERT_NE(dladdr(clear, &info), 0);
    // Both sides are resolved to canonical paths, so a link to the program does not count as a
    // difference.
    EXPECT_EQ(QFileInfo(QFile::decodeName(info.dli_fname)).canonicalFilePath(),
        QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath())
        << "fontconfig's own clear is bound: " << info.dli_fname;
}

TEST_F(FontFile, TheRealOpenFileDialogAsksAndAnswers)
{
    // The null presenter replaces the fixture's scripted one here, so the command brings up the
    // real dialog.
    const ui::ScopedFileDialogPresenter realDialog(nullptr);
    QString title;
    QStringList filters;
    QFileDialog::FileMode mode = QFileDialog::AnyFile;
    bool opened = false;
    auto watch = std::make_shared<bool>(true);
    // Answers as the user would once the dialog is up; gives up (cancelling) after ten seconds.
    WhenFileDialogShown([&](QFileDialog* d) {
        title = d->windowTitle();
        filters = d->nameFilters();
        mode = d->fileMode();
        // Started before Enter is pressed, because accepting the dialog leads straight into the
        // preview within the same trigger() call, and that preview waits for OK.
        WhenLogShown(watch, [&](frmLog& log) {
            opened = true;
            log.cmdOK->Press();
        });
        // The user types the file's whole path and presses Enter.
        auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        // The edit is found by the object name Qt gives it in its own dialog. If it is missing,
        // the dialog is cancelled; otherwise trigger() would never return.
        if (!name) {
            static_cast<QDialog*>(d)->reject();
            return;
        }
        name->setText(Extra("GlypharyPair.ttc"));
        QTest::keyClick(name, Qt::Key_Return);
    });
    f->mnuFileTest->Action()->trigger();
    *watch = false;
    EXPECT_EQ(title, QStringLiteral("Select Font Resource"));
    // The platform's other formats follow the resource types, and anything last.
    EXPECT_EQ(filters,
        (QStringList { QStringLiteral("Font Resource (*.fon *.fnt *.ttf *.ttc *.fot *.oft *.pfm)"),
            QStringLiteral("OpenType (*.otf *.otc)"), QStringLiteral("Type 1 (*.pfb *.pfa)"),
            QStringLiteral("Bitmap fonts (*.pcf *.bdf)"), QStringLiteral("Web fonts (*.woff *.woff2)"),
            QStringLiteral("All files (*)") }));
    // In this mode the dialog accepts only a file that exists.
    EXPECT_EQ(mode, QFileDialog::ExistingFile);
    EXPECT_TRUE(opened);
}

TEST_F(FontFile, TheRealOpenFileDialogStartsInTheHomeFolderNotTheWorkingFolder)
{
    const ui::ScopedFileDialogPresenter realDialog(nullptr);
    // Two different folders, so that the one the dialog starts in shows which setting it followed.
    QTemporaryDir home, elsewhere;
    ASSERT_TRUE(home.isValid() && elsewhere.isValid());
    const QByteArray oldHome = qgetenv("HOME");
    // Kept apart from the value, because qgetenv gives an empty result both for an unset variable
    // and for an empty one.
    const bool hadHome = qEnvironmentVariableIsSet("HOME");
    const QString oldWorking = QDir::currentPath();
    qputenv("HOME", QFile::encodeName(home.path()));
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    QString shownIn;
    QString filter;
    WhenFileDialogShown([&](QFileDialog* d) {
        shownIn = d->directory().absolutePath();
        // Cancelling is enough, since only the starting folder matters; no preview follows and no
        // log watch is needed.
        d->reject();
    });
    f->mnuFileTest->Action()->trigger();
    filter = f->dlgCommon.Filter;
    // The working folder and HOME belong to the whole process, so both are put back before the
    // checks; later tests would otherwise inherit temporary folders that no longer exist.
    QDir::setCurrent(oldWorking);
    if (hadHome)
        qputenv("HOME", oldHome);
    else
        qunsetenv("HOME");
    EXPECT_EQ(shownIn, QDir(home.path()).absolutePath());
    EXPECT_TRUE(filter.startsWith(QStringLiteral(
        "Font Resource (*.fon;*.fnt;*.ttf;*.ttc;*.fot;*.oft;*.pfm)|*.fon;*.fnt;*.ttf;*.ttc;*.fot;*.oft;*.pfm|")))
        << filter.toStdString();
}

} // namespace
