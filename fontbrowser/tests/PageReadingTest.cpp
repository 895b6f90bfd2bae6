// The preview page as a screen reader reads it when the screen reader starts after the program, as
// Orca does after login: the built glyphx on an X server of its own, with the desktop's status
// (org.a11y.Status on the session bus) off when it starts and switched on while it runs; each page
// read through libatspi line by line, and Tab taking the focus into the page and out of it again.
#include "AccessibleGlyphx.h"

#include <algorithm>
#include <functional>
#include <memory>

namespace {

const QString IsEnabled = QStringLiteral("IsEnabled");
const QStringList AlwaysFocused = { QStringLiteral("table cell"), QStringLiteral("document web") };
const QString ScreenReaderEnabled = QStringLiteral("ScreenReaderEnabled");

// A sample block as the page shows it: its heading, then the sample lines (the user's own text and
// whatever else the block holds may come between).
QStringList Block(const char* face, int points)
{
    return { QStringLiteral("%1 - Point Size = %2").arg(QString::fromUtf8(face)).arg(points),
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), QStringLiteral("abcdefghijklmnopqrstuvwxyz"),
        QStringLiteral("0123456789") };
}

// A face's own page: its seven sizes.
QStringList FacePage(const char* face)
{
    QStringList lines;
    for (const int points : { 8, 10, 12, 14, 18, 24, 36 })
        lines << Block(face, points);
    return lines;
}

// The screen's page: each face the page renderer draws, at 12 points, in the tree's order.
QStringList ScreenPage()
{
    QStringList lines;
    for (const char* face :
        { "Glyphary Extraordinarily Long Family Name", "Glyphary Sans", "Glyphary Sans Light", "Glyphary Serif" })
        lines << Block(face, 12);
    return lines;
}

// Whether the lines hold every expected one in the same order, others between them allowed.
bool InOrder(const QStringList& lines, const QStringList& expected)
{
    qsizetype next = 0;
    for (const QString& line : lines)
        if (next < expected.size() && line == expected[next])
            ++next;
    return next == expected.size();
}

class PageReader : public AccessibleGlyphx {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(AccessibleGlyphx::SetUp());
        // A desktop without a screen reader: the accessibility bus is there, the status is off,
        // and nothing in the environment asks Qt or WebEngine for more.
        ASSERT_TRUE(bus->SetStatus(IsEnabled, false) && bus->SetStatus(ScreenReaderEnabled, false));
        for (const char* name : { "QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY" })
            env.remove(QString::fromLatin1(name));
    }

    void TearDown() override
    {
        GlyphxProcess::TearDown();
        if (bus && bus->Running()) {
            bus->SetStatus(IsEnabled, false);
            bus->SetStatus(ScreenReaderEnabled, false);
        }
    }

    // Starts glyphx and waits for its main window, with its page.
    void StartAndFindMainWindow(const QStringList& args = {})
    {
        ASSERT_NO_FATAL_FAILURE(AccessibleGlyphx::StartAndFindMainWindow(args));
        ASSERT_TRUE(window.Find(QStringLiteral("document web"), QString()).Valid()) << "no page in the main window";
    }

    // Keys one after another, as "Right Down".
    void Key(const char* keys)
    {
        Xdotool(QStringList { QStringLiteral("key") } + QString::fromLatin1(keys).split(QLatin1Char(' ')));
    }

    // Waits until the page reads the expected lines in order; the lines last read otherwise. The
    // document is found again each time: a page that takes the place of another has its own.
    ::testing::AssertionResult Reads(const QStringList& expected) { return Reads(window, expected); }
    ::testing::AssertionResult Reads(const atspi::Accessible& in, const QStringList& expected)
    {
        QStringList lines;
        if (WaitFor(
                [&] { return InOrder(lines = in.Find(QStringLiteral("document web"), QString()).Lines(), expected); },
                30000))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the page reads:\n" << lines.join(QLatin1Char('\n')).toStdString();
    }

    // Selects a face of the screen's branch by keys, as a user does, the tree having the focus.
    void SelectFace(const char* keys, const char* face)
    {
        Key(keys);
        ASSERT_TRUE(WaitFor(
            [&] { return window.Find(QStringLiteral("table cell"), QString::fromUtf8(face)).Focused(); }, 10000))
            << face << " is not selected";
    }

    // What has the focus in the window, as "role 'name'"; a link in the page as "link in 'heading'",
    // the heading of its block. The tree's current row and the page's document are marked focused
    // whatever has the focus, and are left out.
    QString Focused() const
    {
        QStringList focused;
        QString heading;
        std::function<void(const atspi::Accessible&)> walk = [&](const atspi::Accessible& a) {
            const QString role = a.Role();
            const QString name = a.Name();
            if (name.contains(QLatin1String(" - Point Size = ")))
                heading = name;
            if (a.Focused() && role == QLatin1String("link"))
                focused << QStringLiteral("link in '") + heading + QLatin1Char('\'');
            else if (a.Focused() && !AlwaysFocused.contains(role))
                focused << role + QStringLiteral(" '") + name + QLatin1Char('\'');
            for (const atspi::Accessible& child : a.Children())
                walk(child);
        };
        walk(window);
        return focused.join(QStringLiteral(", "));
    }
};

class ScreenReaderStartsLater : public PageReader, public ::testing::WithParamInterface<const char*> { };

TEST_P(ScreenReaderStartsLater, ThePageReadsEachPageInOrderWhileTheStatusIsOn)
{
    const QString property = QString::fromLatin1(GetParam());
    ASSERT_NO_FATAL_FAILURE(StartAndFindMainWindow());

    ASSERT_TRUE(bus->SetStatus(property, true));
    EXPECT_TRUE(Reads(ScreenPage())) << "the screen's page, once " << GetParam() << " is on";

    ASSERT_NO_FATAL_FAILURE(SelectFace("Right Down Down Down", "Glyphary Sans"));
    EXPECT_TRUE(Reads(FacePage("Glyphary Sans"))) << "a face's page";

    // The screen reader stops (turning ScreenReaderEnabled on turned IsEnabled on too): the pages
    // that follow give up what was built for it (a page is made afresh a page or two later), and it
    // starts again on another page.
    ASSERT_TRUE(bus->SetStatus(ScreenReaderEnabled, false) && bus->SetStatus(IsEnabled, false));
    bool dropped = false;
    for (int i = 0; i < 8 && !dropped; ++i) {
        ASSERT_NO_FATAL_FAILURE(i % 2 ? SelectFace("Up", "Glyphary Sans") : SelectFace("Down", "Glyphary Sans Light"));
        dropped
            = WaitFor([&] { return window.Find(QStringLiteral("document web"), QString()).Lines().isEmpty(); }, 3000);
    }
    EXPECT_TRUE(dropped) << "the page still holds what it built for the screen reader";
    ASSERT_NO_FATAL_FAILURE(SelectFace("End", "Glyphary Serif"));
    ASSERT_TRUE(bus->SetStatus(property, true));
    EXPECT_TRUE(Reads(FacePage("Glyphary Serif"))) << "the page after the screen reader came back";
    ASSERT_NO_FATAL_FAILURE(ExitByFileExit(mainWindow));
}

INSTANTIATE_TEST_SUITE_P(Status, ScreenReaderStartsLater, ::testing::Values("IsEnabled", "ScreenReaderEnabled"),
    [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// A font file's preview (glyphx FILE, the window File, Test Font opens) reads as a face's page does,
// headed by the file's own names.
TEST_F(PageReader, AFontFilesPreviewReadsToo)
{
    ASSERT_NO_FATAL_FAILURE(StartAndFindMainWindow(
        { qEnvironmentVariable("GLYPHARY_TEST_FONTS") + QStringLiteral("/extra/GlypharyPreview.ttf") }));
    const atspi::Accessible preview = Window(QStringLiteral("dialog"), QStringLiteral("View font resource"));
    ASSERT_TRUE(preview.Valid()) << "no preview of the file";
    ASSERT_TRUE(bus->SetStatus(IsEnabled, true));
    EXPECT_TRUE(Reads(preview, FacePage("Glyphary Preview Regular")));

    // Closed as the user closes it, which takes the file's resource away again.
    const QString shown = Xdotool({ QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                      QStringLiteral("^View font resource$") })
                              .section(QLatin1Char('\n'), 0, 0);
    Xdotool({ QStringLiteral("windowfocus"), QStringLiteral("--sync"), shown });
    Key("Escape");
    EXPECT_TRUE(WaitFor([&] { return !preview.Showing(); }, 10000)) << "Esc does not close it";
    ASSERT_NO_FATAL_FAILURE(ExitByFileExit(mainWindow));
}

// Tab goes from the tree over the splitter into the page, through its links and out to the
// toolbar; Shift+Tab goes back through them to the splitter. The user's own text puts a link in
// each sample block; a link is known by the heading of its block.
TEST_F(PageReader, TabTakesTheFocusIntoThePageAndOutOfItBothWays)
{
    Store("CustomText", "Try <a href=\"http://orvane.example/\">this link</a> here");
    ASSERT_NO_FATAL_FAILURE(StartAndFindMainWindow());
    ASSERT_TRUE(bus->SetStatus(ScreenReaderEnabled, true));
    ASSERT_NO_FATAL_FAILURE(SelectFace("Right Down Down Down", "Glyphary Sans"));
    ASSERT_TRUE(Reads(FacePage("Glyphary Sans")));

    QStringList blocks;
    for (const int points : { 8, 10, 12, 14, 18, 24, 36 })
        blocks << QStringLiteral("filler 'Preview', link in 'Glyphary Sans - Point Size = %1'").arg(points);
    QStringList backwards = blocks;
    std::reverse(backwards.begin(), backwards.end());
    const QString splitter = QStringLiteral("split pane 'Splitter'");
    const QStringList forward = QStringList { splitter } + blocks + QStringList { QStringLiteral("check box 'Bold'") };
    const QStringList back = backwards + QStringList { splitter };

    QString now;
    ASSERT_TRUE(WaitFor([&] { return (now = Focused()) == QLatin1String("tree 'Fonts'"); }, 10000))
        << now.toStdString();
    for (const auto& [key, order] : { std::pair { "Tab", forward }, std::pair { "shift+Tab", back } })
        for (const QString& next : order) {
            Key(key);
            EXPECT_TRUE(WaitFor([&] { return (now = Focused()) == next; }, 10000))
                << key << " went to " << now.toStdString() << ", not " << next.toStdString();
        }
    ASSERT_NO_FATAL_FAILURE(ExitByFileExit(mainWindow));
}

} // namespace
