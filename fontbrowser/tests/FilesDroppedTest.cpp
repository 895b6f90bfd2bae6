// Files dropped on the real main window as a file manager drops them: real drag-and-drop events
// sent to its window, which Qt hands to the widget under the pointer.
#include "FontFilePageProbe.h"
#include "LogWindowWatch.h"
#include "MainWindowFixture.h"
#include "OutsideFiles.h"
#include "TestSupport.h"
#include "frmLog.h"
#include "runtime/App.h"

#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <memory>
#include <ostream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

QString Extra(const char* name)
{
    return qEnvironmentVariable("GLYPHARY_TEST_FONTS") + QStringLiteral("/extra/") + QString::fromUtf8(name);
}

const QString Preview = QStringLiteral("Glyphary Preview Regular");

std::vector<std::vector<ShownSample>> Pages(std::initializer_list<std::vector<ShownSample>> pages)
{
    return pages;
}

std::unique_ptr<QMimeData> UriList(const QByteArray& list)
{
    auto data = std::make_unique<QMimeData>();
    data->setData(QStringLiteral("text/uri-list"), list);
    return data;
}

QByteArray FileUrl(const QString& path)
{
    return QUrl::fromLocalFile(path).toEncoded();
}

struct DragOutcome {
    bool entered = false, moved = false, dropped = false;
    Qt::DropAction action = Qt::IgnoreAction;
};

class FilesDropped : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        f = Start();
        ASSERT_NE(f, nullptr);
        ASSERT_NE(f->Window()->windowHandle(), nullptr);
    }

    // Where a widget of the window is, in the window's own coordinates.
    QPoint Over(QWidget* w) const { return w->mapTo(f->Window(), w->rect().center()); }

    // Drags the data over the window at the point and drops it there: the events a file manager's
    // drag gives, each sent to the window and answered before the next.
    DragOutcome Drag(
        const QMimeData& data, QPoint at, Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction)
    {
        QWindow* window = f->Window()->windowHandle();
        DragOutcome o;
        QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &enter);
        o.entered = enter.isAccepted();
        QDragMoveEvent move(at + QPoint(2, 1), offered, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &move);
        o.moved = move.isAccepted();
        o.action = move.dropAction();
        QDropEvent drop(QPointF(at + QPoint(2, 1)), offered, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &drop);
        o.dropped = drop.isAccepted();
        return o;
    }

    // The pages of the previews that open from now on, each closed once read, once `expected` have
    // come or the event loop has run for a while; none may open before `after` is set.
    std::vector<std::vector<ShownSample>> Previews(int expected, const bool* after = nullptr, int milliseconds = 15000)
    {
        std::vector<std::vector<ShownSample>> pages;
        bool early = false;
        Watch watch; // each watch serves one window
        std::function<void()> next = [&] {
            watch = std::make_shared<bool>(true);
            WhenLogShown(watch, [&](frmLog& log) {
                early = early || (after && !*after);
                pages.push_back(SamplesOf(log.webResults->Document().Body().InnerHTML()));
                log.cmdOK->Press();
                next();
            });
        };
        next();
        for (int waited = 0; waited < milliseconds && static_cast<int>(pages.size()) < expected; waited += 20)
            testing_support::Pump(20);
        testing_support::Pump(200); // one beyond the expected would have come by now
        *watch = false;
        EXPECT_FALSE(early) << "a preview opened inside the drop";
        return pages;
    }

    frmMain* f = nullptr;
};

TEST_F(FilesDropped, AFontFileDroppedOnTheTreeOrThePreviewIsPreviewedAfterTheDrop)
{
    for (QWidget* target : { f->tvFontTree->Widget(), f->webDisplay->Widget() }) {
        SCOPED_TRACE(target->metaObject()->className());
        const auto data = UriList(FileUrl(Extra("GlypharyPreview.ttf")) + "\r\n");
        bool returned = false;
        const DragOutcome o = Drag(*data, Over(target));
        returned = true;
        EXPECT_TRUE(o.entered);
        EXPECT_TRUE(o.moved);
        EXPECT_EQ(o.action, Qt::CopyAction) << "never a move, which would let the source delete the file";
        EXPECT_TRUE(o.dropped);
        EXPECT_EQ(Previews(1, &returned), Pages({ SevenOf(Preview, Extra("GlypharyPreview.ttf")) }));
        EXPECT_TRUE(boxes->shown.empty());
        EXPECT_FALSE(f->tvFontTree->HasKey(QStringLiteral("Screen FontsGlyphary Preview"))) << "the tree is unchanged";
    }
}

TEST_F(FilesDropped, SeveralFilesArePreviewedInTurnAndAFileThatIsNoFontGetsItsBox)
{
    const QString bad = testing_support::FileThatIsNoFont(QStringLiteral("bad.ttc"));
    const auto data = UriList(FileUrl(Extra("GlypharyPair.ttc")) + "\r\n" + FileUrl(bad) + "\r\n"
        + FileUrl(Extra("GlypharyPreview.ttf")) + "\r\n");
    ASSERT_TRUE(Drag(*data, Over(f->tvFontTree->Widget())).dropped);
    const auto pages = Previews(2);
    std::vector<ShownSample> pair = SevenOf(QStringLiteral("Glyphary Zeta Regular"), Extra("GlypharyPair.ttc"), 0);
    for (const ShownSample& s : SevenOf(QStringLiteral("Glyphary Eta Regular"), Extra("GlypharyPair.ttc"), 1))
        pair.push_back(s);
    EXPECT_EQ(pages, Pages({ pair, SevenOf(Preview, Extra("GlypharyPreview.ttf")) }));
    ASSERT_EQ(boxes->shown.size(), 1u);
    EXPECT_EQ(boxes->shown[0].prompt, QStringLiteral("Failed to load the specified font resource."));
}

// The pointer says "no" (the drag is not accepted) and a drop made all the same changes nothing.
TEST_F(FilesDropped, AnythingButFilesIsRefusedAndChangesNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        const char* what;
        std::function<std::unique_ptr<QMimeData>()> data;
        Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    };
    const Case cases[] = {
        { "text",
            [] {
                auto d = std::make_unique<QMimeData>();
                d->setText(Extra("GlypharyPreview.ttf"));
                return d;
            } },
        { "a web address", [] { return UriList("https://example.invalid/GlypharyPreview.ttf\r\n"); } },
        { "a folder", [&] { return UriList(FileUrl(dir.path()) + "\r\n" + FileUrl(QDir::tempPath())); } },
        { "another machine's file",
            [] { return UriList("file://elsewhere.invalid" + FileUrl(Extra("GlypharyPreview.ttf")).mid(7)); } },
        { "an empty list", [] { return UriList(""); } },
        { "a file whose source offers only a move", [] { return UriList(FileUrl(Extra("GlypharyPreview.ttf"))); },
            Qt::MoveAction },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MarkPage(*f);
        const auto data = c.data();
        for (QWidget* target : { f->tvFontTree->Widget(), f->webDisplay->Widget() }) {
            const DragOutcome o = Drag(*data, Over(target), c.offered);
            EXPECT_FALSE(o.entered);
            EXPECT_FALSE(o.moved);
            EXPECT_FALSE(o.dropped);
        }
        EXPECT_TRUE(Previews(0, nullptr, 0).empty());
        EXPECT_TRUE(boxes->shown.empty());
        EXPECT_FALSE(RenderedSinceMark(*f)) << "the page is as it was";
        EXPECT_EQ(rt::Forms::Count(), 1);
    }
}

// What cannot be taken is said before the rest is previewed.
TEST_F(FilesDropped, ANameThatCannotBeOpenedIsSaidAndTheOthersArePreviewed)
{
    const auto data = UriList("file:///tmp/bad%FF%FE.ttf\r\n" + FileUrl(Extra("GlypharyPreview.ttf")) + "\r\n");
    ASSERT_TRUE(Drag(*data, Over(f->tvFontTree->Widget())).dropped);
    EXPECT_EQ(Previews(1), Pages({ SevenOf(Preview, Extra("GlypharyPreview.ttf")) }));
    ASSERT_EQ(boxes->shown.size(), 1u);
    EXPECT_EQ(boxes->shown[0].prompt,
        QStringLiteral("Dropped files that cannot be opened, as their names are not valid UTF-8 text: 1."));
    EXPECT_EQ(boxes->shown[0].style, 64);
    EXPECT_EQ(boxes->shown[0].title, QStringLiteral("Orvane Glyphary"));
}

// A dropped file that is no font gets the preview's own clear box, and nothing of it stays: no
// temporary resource in the program's folder, no application font.
TEST_F(FilesDropped, AFileThatIsNoFontGetsItsBoxAndLeavesNothingBehind)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto make = [&](const char* name, const QByteArray& bytes) {
        QFile file(dir.filePath(QString::fromUtf8(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    QFile whole(Extra("GlypharyPreview.ttf"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray font = whole.readAll();
    const QString load = QStringLiteral("Failed to load the specified font resource.");
    const QString prepare = QStringLiteral("Failed to prepare the specified font resource for previewing.");
    struct Case {
        QString file;
        QString prompt;
    };
    std::vector<Case> cases = {
        { make("text.otf", "this is no font\n"), load },
        { make("empty.otf", ""), load },
        { make("truncated.otf", font.left(font.size() / 3)), load },
        { make("truncated.ttf", font.left(font.size() / 2)), load },
    };
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.ttc")));
    cases.push_back({ dir.filePath(QStringLiteral("folder.ttc")), load });
    for (const char* fifo : { "pipe.otf", "pipe.ttf" }) {
        ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath(QString::fromUtf8(fifo))).constData(), 0600), 0);
        cases.push_back({ dir.filePath(QString::fromUtf8(fifo)), fifo[5] == 't' ? prepare : load });
    }
    // Unreadable only for a user the permissions hold back; root reads it and finds no font.
    const QString locked = make("locked.otf", font);
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::Permissions()));
    if (::geteuid() != 0)
        cases.push_back({ locked, load });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        boxes->shown.clear();
        // A folder alone is no file drop: it goes to the queue as the command line would give it.
        if (QFileInfo(c.file).isDir())
            OutsideFiles::Preview({ c.file });
        else
            ASSERT_TRUE(Drag(*UriList(FileUrl(c.file)), Over(f->tvFontTree->Widget())).dropped);
        EXPECT_TRUE(Previews(0, nullptr, 0).empty());
        ASSERT_EQ(boxes->shown.size(), 1u);
        EXPECT_EQ(boxes->shown[0].prompt, c.prompt);
        EXPECT_TRUE(QDir(rt::App::Path()).entryList({ QStringLiteral("tmpresource*.fot") }, QDir::Files).isEmpty());
        FcFontSet* added = FcConfigGetFonts(nullptr, FcSetApplication);
        EXPECT_TRUE(!added || added->nfont == 0) << "an application font stayed";
    }
}

} // namespace
