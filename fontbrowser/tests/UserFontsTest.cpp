// Installing and removing the user's own fonts, and View, Refresh, against the test's own
// XDG_DATA_HOME, whose font folder the tests' fontconfig reads.
#include "gdi/UserFonts.h"
#include "FifoRescue.h"
#include "FontInstall.h"
#include "LogWindowWatch.h"
#include "MainWindowFixture.h"
#include "TestSupport.h"
#include "frmLog.h"
#include "ui/CommonDialog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QMenu>
#include <QSet>
#include <QTest>
#include <QTreeWidget>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Joins the name to GLYPHARY_TEST_FONTS, so the variable must be set. With it unset, the path
// would start at "/extra/" and no font would be found there. Tests count on the faces of these
// files being absent from the tree until something installs them.
QString Extra(const char* name)
{
    return qEnvironmentVariable("GLYPHARY_TEST_FONTS") + QStringLiteral("/extra/") + QString::fromUtf8(name);
}

// Turns the folder's file name bytes into a QString. Paths that go the other way, to gdi or to a
// system call, must pass through QFile::encodeName.
QString UserFolder()
{
    return QFile::decodeName(gdi::UserFontFolder());
}

// Every name in the user's folder, hidden ones too.
QStringList InFolder()
{
    // QDir::System adds what is neither a file, a folder nor a working link, so a stray FIFO or a
    // dangling link would show up too. A folder that does not exist gives an empty list, so an
    // empty result does not prove that the folder is there.
    return QDir(UserFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Takes the place of the file dialog, so that tests can pick a file without a window. It counts
// how often it was asked and keeps the filter it was given.
class ChosenFile final : public ui::FileDialogPresenter {
public:
    // The answer is handed out but not used up, so a second dialog in the same test gets the same
    // file until the test sets another.
    std::optional<QString> ShowOpen(const ui::CommonDialog& s) override
    {
        ++shown;
        filter = s.Filter;
        return answer;
    }
    // Left without a value, the dialog returns no file.
    std::optional<QString> answer;
    int shown = 0;
    QString filter;

private:
    // Declared last, so it is built after the answer, the counter and the filter and destroyed
    // before them. ShowOpen therefore finds them alive for as long as this member exists.
    ui::ScopedFileDialogPresenter m_install { this };
};

// The faces under the screen's node, in tree order.
QStringList ScreenFaces(frmMain& f)
{
    // Goes through the tree widget's own items, so the list has the order the user sees. Only
    // direct children of the device are read, and an unsorted insertion would show in the result.
    QStringList faces;
    const ui::Node& screen = f.tvFontTree->Nodes(QStringLiteral("Screen Fonts"));
    for (int i = 0; i < screen.Item()->childCount(); ++i)
        faces << f.tvFontTree->NodeOf(screen.Item()->child(i))->Text();
    return faces;
}

// Compares by UTF-16 code unit and not by the rules of a language, so "Z" comes before "a". Tests
// append a new face to an earlier list and sort the whole with this to get the order they expect
// of the tree.
QStringList Ordinal(QStringList faces)
{
    std::sort(faces.begin(), faces.end(), [](const QString& a, const QString& b) { return a < b; });
    return faces;
}

// Builds the full page expected for one face: sizes 1 to 7 one after the other, with the four
// style flags off. Tests compare it with the whole page, so an extra heading or notice makes them
// fail.
QString SevenSizes(const QString& face)
{
    QString page;
    for (int n = 1; n <= 7; ++n)
        page += frmMain::FontSampleHTML(face, n, false, false, false, false);
    return page;
}

// Gives each test a main window started on an empty user folder. The recorded message boxes and
// their prepared answers come from the base class; the chosen file comes from the dialog member.
// The boxes add up through a test unless it clears them, so the counts expected below are running
// totals.
class UserFonts : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // Clearing must come before Start, or the window would list fonts left behind by an
        // earlier run.
        Clear();
        f = Start();
        ASSERT_NE(f, nullptr);
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        // Runs after the base class has finished its own teardown, and leaves nothing in the
        // folder for the next test.
        Clear();
    }
    // The folder as a new user has it: none.
    static void Clear()
    {
        // The names come from the folder's listing, so this loop has to run before the folder is
        // deleted. gdi is told of each file by its full path in encoded form.
        for (const QString& name : InFolder())
            gdi::ForgetInstalledFont(QFile::encodeName(UserFolder() + QLatin1Char('/') + name));
        QDir(UserFolder()).removeRecursively();
        // The rescan comes last, when the files are already gone, so that it finds the folder's
        // final state.
        gdi::RescanFontFolders();
    }
    // Runs the real File menu command with the dialog's answer already set. Tests look at the
    // tree, the folder and the boxes right after it returns.
    void Install(const QString& file)
    {
        dialog.answer = file;
        f->mnuFileInstall->Action()->trigger();
    }
    void Select(const QString& face)
    {
        // A face's key is the device's name and the face's name with nothing between them, as in
        // "Screen FontsGlyphary Sans". The face must be in the tree already.
        f->tvFontTree->SetSelectedItem(f->tvFontTree->Nodes(QStringLiteral("Screen Fonts") + face));
        // Calls the click handler directly with the node just selected, the way a user's click
        // would lead to it.
        f->tvFontTree_NodeClick(f->tvFontTree->SelectedItem());
    }
    // Returns the key and not the text, so that a selected device, "Screen Fonts", can be told
    // from a face beneath it.
    QString Selected() const { return f->tvFontTree->SelectedItem().Key(); }
    // The Remove command as the File menu shows it.
    bool RemoveOffered()
    {
        // Sends the signal that goes with the menu opening, without opening it, so that the
        // command's state is read as of now. Tests that check the command's tip call RemoveOffered
        // first for the same reason.
        emit f->mnuFile->Popup()->aboutToShow();
        return f->mnuFileRemove->Enabled();
    }
    // Gives an empty string when no box was shown, so it can be used in a failure message without
    // a check.
    QString LastBox() const { return boxes->shown.empty() ? QString() : boxes->shown.back().prompt; }

    frmMain* f = nullptr;
    ChosenFile dialog;
};

TEST_F(UserFonts, AnInstalledFaceTakesItsPlaceInTheTreeAndShowsOnItsPage)
{
    const QStringList before = ScreenFaces(*f);
    // Were the face there already, its presence after the install would prove nothing.
    ASSERT_FALSE(before.contains(QStringLiteral("Glyphary Preview")));
    Install(Extra("GlypharyPreview.ttf"));

    EXPECT_EQ(dialog.shown, 1);
    EXPECT_TRUE(dialog.filter.startsWith(QStringLiteral("Font Resource"))) << "the Test Font dialog's filter";
    EXPECT_TRUE(boxes->shown.empty()) << LastBox().toStdString();
    EXPECT_EQ(InFolder(), QStringList { QStringLiteral("GlypharyPreview.ttf") });
    const QByteArray installed = gdi::UserFontFolder() + "/GlypharyPreview.ttf";
    struct stat st { };
    ASSERT_EQ(::stat(installed.constData(), &st), 0);
    // st_mode also holds the file's type, so the mask keeps the permission bits alone. The copy
    // must be readable by all and writable by its owner only.
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    QFile source(Extra("GlypharyPreview.ttf"));
    QFile copy(QFile::decodeName(installed));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly) && copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), source.readAll());

    QStringList after = before;
    after << QStringLiteral("Glyphary Preview");
    EXPECT_EQ(ScreenFaces(*f), Ordinal(after)) << "in the tree's order";
    EXPECT_EQ(Selected(), QStringLiteral("Screen FontsGlyphary Preview"));
    EXPECT_TRUE(f->tvFontTree->Nodes(QStringLiteral("Screen Fonts")).Expanded());
    EXPECT_EQ(PageOf(*f), SevenSizes(QStringLiteral("Glyphary Preview"))) << "drawn, not a device-font notice";
    EXPECT_TRUE(QFontDatabase::families().contains(QStringLiteral("Glyphary Preview")));
    EXPECT_TRUE(RemoveOffered());
    EXPECT_EQ(f->mnuFileRemove->Action()->toolTip(), FontInstall::RemoveTip);
}

TEST_F(UserFonts, ARemovedFaceLeavesTheTreeAndThePageAtOnce)
{
    Install(Extra("GlypharyPair.ttc"));
    ASSERT_TRUE(boxes->shown.empty()) << LastBox().toStdString();
    const QStringList installed = ScreenFaces(*f);
    // Takes whichever face the install left selected, so the test does not depend on which face of
    // the collection the program picks.
    const QString face = f->tvFontTree->SelectedItem().Text();
    ASSERT_TRUE(face.startsWith(QStringLiteral("Glyphary"))) << face.toStdString();
    const QString file = UserFolder() + QStringLiteral("/GlypharyPair.ttc");

    // No keeps everything.
    boxes->answers = { rt::vbNo };
    ASSERT_TRUE(RemoveOffered());
    f->mnuFileRemove->Action()->trigger();
    ASSERT_EQ(boxes->shown.size(), 1u);
    // The second button, No, is the default, so pressing Enter without thinking deletes nothing.
    EXPECT_EQ(boxes->shown[0].style, rt::vbQuestion + rt::vbYesNo + rt::vbDefaultButton2);
    EXPECT_TRUE(LastBox().contains(QStringLiteral("\"") + face + QStringLiteral("\""))) << LastBox().toStdString();
    EXPECT_TRUE(LastBox().contains(file)) << "names the files";
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(ScreenFaces(*f), installed);

    // A file that cannot be deleted is named with the reason; the face stays, selected.
    {
        // Lives only in this block, because the removal after it has to succeed. Where the lock
        // cannot be set up, Active is false and the step is skipped.
        testing_support::Unwritable locked(file);
        if (locked.Active()) {
            boxes->answers = { rt::vbYes };
            f->mnuFileRemove->Action()->trigger();
            // The question answered No, the question answered Yes and the failure message make
            // three.
            ASSERT_EQ(boxes->shown.size(), 3u);
            // Root is not stopped by permissions and gets EPERM from an immutable folder, while
            // other users get EACCES.
            EXPECT_EQ(
                LastBox(), FontInstall::RemoveFailedText(QFile::encodeName(file), ::geteuid() == 0 ? EPERM : EACCES));
            EXPECT_TRUE(QFile::exists(file));
            EXPECT_EQ(f->tvFontTree->SelectedItem().Text(), face);
            // Drops the last question and the failure message. The total is then 1 whether or not
            // this block ran, and the final removal's question brings it to the 2 checked at the
            // end.
            boxes->shown.resize(1);
        }
    }

    boxes->answers = { rt::vbYes };
    f->mnuFileRemove->Action()->trigger();
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(InFolder(), QStringList());
    EXPECT_FALSE(ScreenFaces(*f).contains(face));
    // The key is checked apart from the listed faces, because a node could leave the widget and
    // still be found by its key.
    EXPECT_FALSE(f->tvFontTree->HasKey(QStringLiteral("Screen Fonts") + face));
    EXPECT_FALSE(gdi::ScreenHasFamily(face));
    EXPECT_TRUE(f->tvFontTree->HasSelectedItem());
    EXPECT_FALSE(PageOf(*f).contains(face)) << "the page follows at once";
    EXPECT_EQ(boxes->shown.size(), 2u) << "no failure to report";
}

// Remove Font acts on the face with the focus; of faces side by side, the others stay compared
// while two or more are left, and otherwise its neighbour is selected as for one face.
TEST_F(UserFonts, RemovingAComparedFaceLeavesTheOthersCompared)
{
    Install(Extra("GlypharyPreview.ttf"));
    ASSERT_TRUE(boxes->shown.empty()) << LastBox().toStdString();
    const QString screen = QStringLiteral("Screen Fonts");
    ui::TreeView& tree = *f->tvFontTree;
    // Puts the focus on Glyphary Preview first and then selects all the given faces, so Preview
    // must be among them. The click at the end brings the page in line with the selection.
    const auto compare = [&](const QStringList& faces) {
        std::vector<ui::Node*> nodes;
        for (const QString& face : faces)
            nodes.push_back(&tree.Nodes(screen + face));
        tree.SetSelectedItem(tree.Nodes(screen + QStringLiteral("Glyphary Preview")));
        tree.SelectNodes(nodes);
        f->tvFontTree_NodeClick(tree.SelectedItem());
    };
    compare({ QStringLiteral("Glyphary Preview"), QStringLiteral("Glyphary Sans"), QStringLiteral("Glyphary Serif") });
    // A comparison has one h2 heading for each face, so counting the headings counts the faces on
    // the page. A page for a single face has none.
    ASSERT_EQ(PageOf(*f).count(QStringLiteral("<h2>")), 3);
    ASSERT_TRUE(RemoveOffered());
    boxes->answers = { rt::vbYes };
    f->mnuFileRemove->Action()->trigger();
    ASSERT_EQ(boxes->shown.size(), 1u);
    EXPECT_TRUE(LastBox().contains(QStringLiteral("\"Glyphary Preview\""))) << "it names the face it removes";
    EXPECT_FALSE(tree.HasKey(screen + QStringLiteral("Glyphary Preview")));
    QStringList selected;
    for (const ui::Node* n : tree.SelectedNodes())
        selected << n->Text();
    // SelectedNodes is expected in tree order, and the focus passes to the first of the faces that
    // remain.
    EXPECT_EQ(selected, (QStringList { QStringLiteral("Glyphary Sans"), QStringLiteral("Glyphary Serif") }));
    EXPECT_EQ(tree.SelectedItem().Text(), QStringLiteral("Glyphary Sans"));
    const QString page = PageOf(*f);
    EXPECT_EQ(page.count(QStringLiteral("<h2>")), 2);
    // The heading names the face but is itself set in Arial, so the name stays readable whatever
    // the compared font looks like.
    EXPECT_TRUE(page.contains(QStringLiteral("<h2><font face=\"Arial\">Glyphary Serif</font></h2>")));

    // One face left of two: its neighbour alone, as ever.
    boxes->shown.clear();
    // The first half removed the face, so it has to be installed again before it can be compared.
    Install(Extra("GlypharyPreview.ttf"));
    compare({ QStringLiteral("Glyphary Preview"), QStringLiteral("Glyphary Serif") });
    boxes->answers = { rt::vbYes };
    f->mnuFileRemove->Action()->trigger();
    EXPECT_EQ(tree.SelectedNodes().size(), 1u);
    EXPECT_FALSE(PageOf(*f).contains(QStringLiteral("<h2>")));
}

// Each menu's access keys, the tree's menu (Remove Font and Refresh) among them, are its own.
TEST_F(UserFonts, TheNewCommandsAccessKeysClashWithNoOther)
{
    // Returns the letter after the first '&' in lower case, since access keys ignore case:
    // "&Install" gives 'i'. A caption without '&' gives a null QChar, and one with it needs a
    // character after it.
    auto keyOf = [](const QString& caption) {
        const qsizetype at = caption.indexOf(QLatin1Char('&'));
        return at < 0 ? QChar() : caption.at(at + 1).toLower();
    };
    // Keys have to differ only within one menu, so each menu gets its own list of captions. The
    // last list holds the two commands the tree's menu shares with the menu bar.
    const std::vector<std::vector<QString>> menus = {
        [&] {
            std::vector<QString> c;
            for (const auto& item : f->mnuFile->Items())
                c.push_back(item->Caption());
            return c;
        }(),
        [&] {
            std::vector<QString> c;
            for (const auto& item : f->mnuView->Items())
                c.push_back(item->Caption());
            return c;
        }(),
        { f->mnuFileRemove->Caption(), f->mnuViewRefresh->Caption() },
    };
    for (const auto& captions : menus) {
        QSet<QChar> keys;
        for (const QString& caption : captions) {
            const QChar key = keyOf(caption);
            // Separators, whose caption is "-", and captions without a key cannot clash. Without
            // this check, two null keys would count as a clash.
            if (caption == QLatin1String("-") || key.isNull())
                continue;
            EXPECT_FALSE(keys.contains(key)) << caption.toStdString();
            keys.insert(key);
        }
    }
}

TEST_F(UserFonts, ASystemFaceCannotBeRemovedAndTheCommandSaysWhy)
{
    Select(QStringLiteral("Glyphary Sans"));
    EXPECT_FALSE(RemoveOffered());
    EXPECT_EQ(f->mnuFileRemove->Action()->toolTip(), FontInstall::SystemFontTip);
    f->mnuFileRemove->Action()->trigger(); // as a stale menu would
    EXPECT_TRUE(boxes->shown.empty());
    EXPECT_TRUE(f->tvFontTree->HasKey(QStringLiteral("Screen FontsGlyphary Sans")));

    // With the device itself selected there is no face to remove, which calls for a different tip
    // from the one for a system face.
    f->tvFontTree->SetSelectedItem(f->tvFontTree->Nodes(QStringLiteral("Screen Fonts")));
    EXPECT_FALSE(RemoveOffered()) << "a device is no face";
    EXPECT_EQ(f->mnuFileRemove->Action()->toolTip(), FontInstall::NoFaceTip);

    // A link in the user's folder to a file elsewhere is the user's own: removed, it is the link
    // that goes.
    ASSERT_TRUE(QDir().mkpath(UserFolder()));
    const QString target = qEnvironmentVariable("GLYPHARY_TEST_FONTS") + QStringLiteral("/extra/GlypharyPreview.ttf");
    ASSERT_TRUE(QFile::link(target, UserFolder() + QStringLiteral("/linked.ttf")));
    // The link was made behind the program's back, so its face enters the tree only after a
    // refresh.
    f->mnuViewRefresh->Action()->trigger();
    Select(QStringLiteral("Glyphary Preview"));
    ASSERT_TRUE(RemoveOffered());
    boxes->answers = { rt::vbYes };
    f->mnuFileRemove->Action()->trigger();
    EXPECT_TRUE(QFile::exists(target)) << "the link's target stays";
    EXPECT_EQ(InFolder(), QStringList());
    EXPECT_FALSE(f->tvFontTree->HasKey(QStringLiteral("Screen FontsGlyphary Preview")));
}

TEST_F(UserFonts, RefreshPicksUpFontsAnotherProgramAddedOrRemovedAndKeepsTheSelection)
{
    Select(QStringLiteral("Glyphary Serif"));
    f->tvFontTree->Nodes(QStringLiteral("Screen Fonts")).SetExpanded(true);
    const QStringList before = ScreenFaces(*f);
    // Another program copies a font in.
    ASSERT_TRUE(QDir().mkpath(UserFolder()));
    ASSERT_TRUE(QFile::copy(Extra("GlypharyPreview.ttf"), UserFolder() + QStringLiteral("/other.ttf")));
    // The file is on disk by now, but the tree is not expected to change until it is told to.
    EXPECT_EQ(ScreenFaces(*f), before) << "not before a refresh";

    // F5, with the focus in the tree.
    f->Window()->activateWindow();
    // Qt has a focus widget only while one of its windows is active, so the test waits for the
    // window first and for the focus after that. The key press is sent to that widget.
    ASSERT_TRUE(QTest::qWaitForWindowActive(f->Window()));
    f->tvFontTree->Widget()->setFocus(Qt::MouseFocusReason);
    testing_support::WaitFor([&] { return QApplication::focusWidget() != nullptr; }, 2000);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    QStringList after = before;
    after << QStringLiteral("Glyphary Preview");
    EXPECT_EQ(ScreenFaces(*f), Ordinal(after));
    // The new face goes in before Glyphary Serif and moves it down a row, so the selection has to
    // follow the face and not its position.
    EXPECT_EQ(Selected(), QStringLiteral("Screen FontsGlyphary Serif"));
    EXPECT_TRUE(f->tvFontTree->Nodes(QStringLiteral("Screen Fonts")).Expanded());
    EXPECT_EQ(PageOf(*f), SevenSizes(QStringLiteral("Glyphary Serif")));

    // ... and takes it away again while its face is selected: the device takes the selection.
    Select(QStringLiteral("Glyphary Preview"));
    // The selected face loses its only file, so its node cannot survive the refresh.
    ASSERT_TRUE(QFile::remove(UserFolder() + QStringLiteral("/other.ttf")));
    f->mnuViewRefresh->Action()->trigger();
    EXPECT_EQ(ScreenFaces(*f), before);
    EXPECT_EQ(Selected(), QStringLiteral("Screen Fonts"));
    EXPECT_FALSE(PageOf(*f).contains(QStringLiteral("Glyphary Preview")));
    EXPECT_TRUE(boxes->shown.empty());
}

TEST_F(UserFonts, AFaceInstalledByTheUserIsReplacedOnlyAfterAskingAndASystemFaceIsInstalledBeside)
{
    Install(Extra("GlypharyPreview.ttf"));
    ASSERT_EQ(InFolder(), QStringList { QStringLiteral("GlypharyPreview.ttf") });
    // The same face from a file of another name.
    const QString again = testing_support::TestRoot() + QStringLiteral("/Preview copy.ttf");
    // QFile::copy does not overwrite, so a copy left by an earlier run would make the next line
    // fail.
    QFile::remove(again);
    ASSERT_TRUE(QFile::copy(Extra("GlypharyPreview.ttf"), again));

    boxes->answers = { rt::vbNo };
    Install(again);
    ASSERT_EQ(boxes->shown.size(), 1u);
    const QString existing = UserFolder() + QStringLiteral("/GlypharyPreview.ttf");
    EXPECT_EQ(LastBox(),
        FontInstall::ReplaceText(
            { QStringLiteral("Glyphary Preview"), QFile::encodeName(existing) }, QFile::encodeName(again)));
    EXPECT_TRUE(LastBox().contains(QStringLiteral("\"Glyphary Preview\""))) << LastBox().toStdString();
    EXPECT_TRUE(LastBox().contains(existing));
    EXPECT_EQ(InFolder(), QStringList { QStringLiteral("GlypharyPreview.ttf") }) << "No changes nothing";

    boxes->answers = { rt::vbYes };
    Install(again);
    // One question for the install answered No and one for this install. A further box would mean
    // that the replacement had failed.
    EXPECT_EQ(boxes->shown.size(), 2u);
    // The new copy takes over the existing file's name. "Preview copy.ttf" must not appear beside
    // it, or the face would have two files.
    EXPECT_EQ(InFolder(), QStringList { QStringLiteral("GlypharyPreview.ttf") }) << "replaced, not doubled";
    EXPECT_EQ(Selected(), QStringLiteral("Screen FontsGlyphary Preview"));

    // A face that only the system has goes in beside it, without a question.
    const QStringList faces = ScreenFaces(*f);
    Install(Extra("AlreadyInstalled.ttf"));
    EXPECT_EQ(boxes->shown.size(), 2u) << LastBox().toStdString();
    EXPECT_TRUE(InFolder().contains(QStringLiteral("AlreadyInstalled.ttf")));
    EXPECT_EQ(ScreenFaces(*f), faces) << "the face is still listed once";
    // The face now has a file in the user's folder and one of the system's. Deleting the user's
    // would not take the face out of the tree, so the command is not offered.
    EXPECT_FALSE(RemoveOffered()) << "the system's file is the face's too";
}

TEST_F(UserFonts, AFailedInstallSaysWhatWentWrongAndLeavesNothingBehind)
{
    const QStringList faces = ScreenFaces(*f);
    const QString root = testing_support::TestRoot() + QStringLiteral("/install-failures");
    // Needed on a second run, because mkfifo fails on a name that already exists.
    QDir(root).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/folder.ttf")));
    const QString fifo = root + QStringLiteral("/fifo.ttf");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    QFile text(root + QStringLiteral("/text.ttf"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a font");
    // Closing flushes the text to disk. Before that, the install could find an empty file and so
    // test the wrong case.
    text.close();

    // Each file is paired with the end of the message it must produce. The first three can be read
    // but hold no usable font, the next three are not regular files, and the last is never
    // created, so its reason comes from ENOENT.
    const struct {
        QString file;
        QString reason;
    } refused[] = {
        { Extra("Empty.ttf"), QStringLiteral("it is not a font file this program can read") },
        { Extra("Truncated.ttf"), QStringLiteral("it is not a font file this program can read") },
        { text.fileName(), QStringLiteral("it is not a font file this program can read") },
        { root + QStringLiteral("/folder.ttf"), QStringLiteral("it is a folder, not a file") },
        { fifo, QStringLiteral("it is not a regular file (a FIFO, a device or a socket)") },
        { QStringLiteral("/dev/zero"), QStringLiteral("it is not a regular file (a FIFO, a device or a socket)") },
        { root + QStringLiteral("/gone.ttf"), FontInstall::Reason(ENOENT) },
    };
    for (const auto& r : refused) {
        boxes->shown.clear();
        // Opening a FIFO to read waits until something opens it to write, so a careless open would
        // hang the test. The FIFO's path is passed for each file, and none of the installs may
        // block.
        EXPECT_FALSE(testing_support::BlocksOnFifo(QFile::encodeName(fifo), [&] { Install(r.file); }))
            << r.file.toStdString();
        ASSERT_EQ(boxes->shown.size(), 1u) << r.file.toStdString();
        EXPECT_EQ(
            boxes->shown[0].prompt, QStringLiteral("The file \"%1\" cannot be installed: %2.").arg(r.file, r.reason));
        EXPECT_EQ(boxes->shown[0].title, QStringLiteral("Orvane Glyphary"));
        // This holds only while nothing in the test has made the folder, so the refused files have
        // to come before the steps that do.
        EXPECT_FALSE(QDir(UserFolder()).exists()) << "not even the folder is made";
    }

    // The disk fills up halfway through the copy.
    gdi::WriteSeam full;
    // Writes half of what it is offered and fails once fewer than 64 bytes are offered. If the
    // caller keeps offering the rest, 1000 bytes go out as 500, 250, 125 and 62, and the last 63
    // fail with ENOSPC. This tests short writes as well as the full disk, with part of the file
    // already written.
    full.write = [](int fd, const char* data, std::size_t size) -> long {
        if (size < 64) {
            errno = ENOSPC;
            return -1;
        }
        return static_cast<long>(::write(fd, data, size / 2));
    };
    {
        // Limited to this block, so that the install into the locked folder further down meets the
        // real write and its own error.
        const gdi::ScopedWriteSeam seam(&full);
        boxes->shown.clear();
        Install(Extra("GlypharyPreview.ttf"));
    }
    ASSERT_EQ(boxes->shown.size(), 1u);
    EXPECT_EQ(LastBox(),
        QStringLiteral("The font file \"%1\" could not be installed in your font folder \"%2\": %3.\r\n\r\nNothing "
                       "was changed.")
            .arg(Extra("GlypharyPreview.ttf"), UserFolder(), FontInstall::Reason(ENOSPC)));
    EXPECT_EQ(InFolder(), QStringList()) << "no partial file";

    // A folder that cannot be written to (immutable for root, whom permissions do not stop).
    ASSERT_TRUE(QDir().mkpath(UserFolder()));
    // Gives the lock a path inside the folder. The file must also be the only thing there
    // afterwards, which shows that the failed install neither added nor removed anything.
    QFile keep(UserFolder() + QStringLiteral("/keep"));
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.close();
    {
        testing_support::Unwritable locked(keep.fileName());
        if (locked.Active()) {
            boxes->shown.clear();
            Install(Extra("GlypharyPreview.ttf"));
            ASSERT_EQ(boxes->shown.size(), 1u);
            EXPECT_TRUE(LastBox().contains(FontInstall::Reason(::geteuid() == 0 ? EPERM : EACCES)))
                << LastBox().toStdString();
        }
    }
    EXPECT_EQ(InFolder(), QStringList { QStringLiteral("keep") });
    EXPECT_EQ(ScreenFaces(*f), faces);
}

TEST_F(UserFonts, HostileFileNamesInstallUnderSaneNamesInsideTheFolder)
{
    const QString root = testing_support::TestRoot() + QStringLiteral("/hostile-installs");
    QDir(root).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(root));
    QFile font(Extra("GlypharyPreview.ttf"));
    ASSERT_TRUE(font.open(QIODevice::ReadOnly));
    const QByteArray bytes = font.readAll();
    // Pairs a source name with the name it must have in the user's folder: a leading dot is
    // dropped, a newline becomes an underscore, and a long name is cut. The 254 bytes of the last
    // one shrink to MaxInstalledName in all, with the four of ".ttf" kept and the cut taken from
    // the stem.
    const struct {
        QByteArray name;
        QString installed;
    } cases[] = {
        { "..", QString() }, // names a folder: refused
        { ".hidden.ttf", QStringLiteral("hidden.ttf") },
        { "new\nline.ttf", QStringLiteral("new_line.ttf") },
        { QByteArray(250, 'n') + ".ttf",
            QString(gdi::MaxInstalledName - 4, QLatin1Char('n')) + QStringLiteral(".ttf") },
    };
    for (const auto& c : cases) {
        const QByteArray path = QFile::encodeName(root) + '/' + c.name;
        // The path ending in ".." is the parent folder, which exists already, so there is no file
        // to make for it.
        if (c.name != "..") {
            // Uses the system call with the raw bytes, so the name reaches the disk exactly as the
            // table has it.
            const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            ASSERT_GE(fd, 0) << c.name.constData();
            ASSERT_EQ(::write(fd, bytes.constData(), static_cast<size_t>(bytes.size())), bytes.size());
            ::close(fd);
        }
        boxes->shown.clear();
        Install(QFile::decodeName(path));
        if (c.name == "..") {
            ASSERT_EQ(boxes->shown.size(), 1u) << "a folder is refused";
            continue;
        }
        ASSERT_TRUE(boxes->shown.empty()) << LastBox().toStdString();
        EXPECT_EQ(InFolder(), QStringList { c.installed }) << c.name.constData();
        // Each round deletes its source file at the end, so exactly one file is expected here. A
        // second would be something the install had left behind.
        EXPECT_EQ(QDir(root).entryList(QDir::Files | QDir::Hidden).size(), 1) << "nothing written beside the source";
        // Removing the font through the program empties the folder, so that the next case can
        // expect its own name and no other.
        boxes->answers = { rt::vbYes };
        f->mnuFileRemove->Action()->trigger();
        EXPECT_EQ(InFolder(), QStringList());
        ::unlink(path.constData());
    }
}

TEST_F(UserFonts, ThePreviewsInstallButtonInstallsThePreviewedFile)
{
    // Set inside the callback and checked after the log has closed. If the log never appears, they
    // stay false and the test fails on the first of them.
    bool shown = false, offered = false, done = false;
    QString caption;
    auto watch = std::make_shared<bool>(true);
    dialog.answer = Extra("GlypharyPreview.ttf");
    // Has to be in place before the Test Font command runs, because the callback is what presses
    // the log's buttons, OK included.
    WhenLogShown(watch, [&](frmLog& log) {
        shown = true;
        offered = log.cmdInstall->Visible() && log.cmdInstall->Widget()->isEnabled();
        EXPECT_EQ(log.cmdInstall->Caption(), QStringLiteral("&Install"));
        EXPECT_LT(log.cmdInstall->Left() + log.cmdInstall->Width(), log.cmdOK->Left()) << "left of OK";
        EXPECT_EQ(log.cmdInstall->Top(), log.cmdOK->Top());
        log.cmdInstall->Press();
        // Read straight after the press and before OK, while the log is still there. The button
        // must be disabled by then, so the same file cannot be installed twice from one preview.
        done = !log.cmdInstall->Widget()->isEnabled();
        caption = log.cmdInstall->Caption();
        log.cmdOK->Press();
    });
    f->mnuFileTest->Action()->trigger();
    *watch = false;
    ASSERT_TRUE(shown);
    EXPECT_TRUE(offered);
    EXPECT_TRUE(done);
    EXPECT_EQ(caption, QStringLiteral("Installed"));
    EXPECT_TRUE(boxes->shown.empty()) << LastBox().toStdString();
    EXPECT_EQ(InFolder(), QStringList { QStringLiteral("GlypharyPreview.ttf") });
    EXPECT_TRUE(f->tvFontTree->HasKey(QStringLiteral("Screen FontsGlyphary Preview")));
    EXPECT_TRUE(gdi::ScreenHasFamily(QStringLiteral("Glyphary Preview"))) << "still there after the preview ends";
    EXPECT_TRUE(RemoveOffered()) << "the previewed file is no longer the face's";

    // A log window of another kind offers nothing to install.
    frmLog other;
    other.Load();
    EXPECT_FALSE(other.cmdInstall->Visible());
    other.Unload();
}

} // namespace
