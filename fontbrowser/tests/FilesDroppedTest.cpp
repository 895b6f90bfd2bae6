// Files dropped on the real main window as a file manager drops them: real drag-and-drop events
// sent to its window, which Qt hands to the widget under the pointer.
#include "LogWindowWatch.h"
#include "MainWindowFixture.h"
#include "TestSupport.h"
#include "frmLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <memory>
#include <ostream>

namespace {

QString Extra(const char* name)
{
    return qEnvironmentVariable("GLYPHARY_TEST_FONTS") + QStringLiteral("/extra/") + QString::fromUtf8(name);
}

QString SevenSizes(const QString& face)
{
    QString page;
    for (int n = 1; n <= 7; ++n)
        page += frmMain::FontSampleHTML(face, n, false, false, false, false);
    return page;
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
    QStringList Previews(int expected, const bool* after = nullptr, int milliseconds = 15000)
    {
        QStringList pages;
        bool early = false;
        Watch watch; // each watch serves one window
        std::function<void()> next = [&] {
            watch = std::make_shared<bool>(true);
            WhenLogShown(watch, [&](frmLog& log) {
                early = early || (after && !*after);
                pages << log.webResults->Document().Body().InnerHTML();
                log.cmdOK->Press();
                next();
            });
        };
        next();
        for (int waited = 0; waited < milliseconds && pages.size() < expected; waited += 20)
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
        EXPECT_EQ(Previews(1, &returned), QStringList { SevenSizes(QStringLiteral("Glyphary Preview")) });
        EXPECT_TRUE(boxes->shown.empty());
        EXPECT_FALSE(f->tvFontTree->HasKey(QStringLiteral("Screen FontsGlyphary Preview"))) << "the tree is unchanged";
    }
}

TEST_F(FilesDropped, SeveralFilesArePreviewedInTurnAndAFileThatIsNoFontGetsItsBox)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile bad(dir.filePath(QStringLiteral("bad.ttc")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("no font");
    bad.close();
    const auto data = UriList(FileUrl(Extra("GlypharyPair.ttc")) + "\r\n" + FileUrl(bad.fileName()) + "\r\n"
        + FileUrl(Extra("GlypharyPreview.ttf")) + "\r\n");
    ASSERT_TRUE(Drag(*data, Over(f->tvFontTree->Widget())).dropped);
    const QStringList pages = Previews(2);
    EXPECT_EQ(pages,
        (QStringList { SevenSizes(QStringLiteral("Glyphary Eta")), SevenSizes(QStringLiteral("Glyphary Preview")) }));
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
        EXPECT_TRUE(Previews(0, nullptr, 0).isEmpty());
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
    EXPECT_EQ(Previews(1), QStringList { SevenSizes(QStringLiteral("Glyphary Preview")) });
    ASSERT_EQ(boxes->shown.size(), 1u);
    EXPECT_EQ(boxes->shown[0].prompt,
        QStringLiteral("Dropped files that cannot be opened, as their names are not valid UTF-8 text: 1."));
    EXPECT_EQ(boxes->shown[0].style, 64);
    EXPECT_EQ(boxes->shown[0].title, QStringLiteral("Orvane Glyphary"));
}

} // namespace
