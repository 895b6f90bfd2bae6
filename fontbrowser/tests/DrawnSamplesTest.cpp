// Faces the page renderer cannot draw, drawn by the program: a bitmap family of one strike per file
// (as Terminus is shipped), a Type 1 face, and faces nothing can draw or whose files are hostile.
#include "DrawnSamples.h"
#include "MainWindowFixture.h"
#include "NamedFonts.h"
#include "PageProbe.h"
#include "PrintToFile.h"
#include "ui/WebBrowser.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineView>

namespace {

const QString Terminal = QStringLiteral("Zzyx Terminal");
const QString TypePlain = QStringLiteral("Zzyx Type Plain");
const QString MarkupName = QStringLiteral("<b>Zzyx</b> & <img src=x onerror=alert(1)>'Mark'");
// The tags and the entity test the conversion to plain text: CustomPlain is the same sentence with
// the tags dropped and &amp; decoded to a single ampersand.
const QString Custom = QStringLiteral("Quick <b>brown</b> fox &amp; <i>dog</i>");
const QString CustomPlain = QStringLiteral("Quick brown fox & dog");
// In the order in which the pictures of a block follow the sentence. Without a sentence the
// capitals are picture 0, with one they are picture 1.
const QStringList Alphabets = { QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"),
    QStringLiteral("abcdefghijklmnopqrstuvwxyz"), QStringLiteral("0123456789") };
// The tests index blocks by position in this list: block 2 is 12 points, block 4 is 18, block 5 is
// 24 and block 6 is 36. At 96 pixels to 72 points, 12 points are 16 pixels.
const int Points[] = { 8, 10, 12, 14, 18, 24, 36 };

struct Picture {
    QString alt;
    QImage image; // decoded from the page's own data
    // The size the page gives the picture in its style. It equals the image's pixel size only at
    // one device pixel a CSS pixel.
    double cssWidth = 0, cssHeight = 0;
    bool loaded = false; // the page decoded it too
};
struct Block {
    QString heading;
    QString text;
    QList<Picture> pictures;
};

// The ink of a picture, in whole pixels' worth, and whether every pixel of a row has it.
int Ink(const QImage& image)
{
    // Sums the alpha values and divides by 255, so partly covered pixels count in proportion: two
    // pixels of alpha 128 add up to one.
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += qAlpha(image.pixel(x, y));
    return ink / 255;
}
// A pixel counts as inked when it is more than half opaque, which lets smoothed lines pass. The
// row must lie inside the image.
bool FullRow(const QImage& image, int y)
{
    for (int x = 0; x < image.width(); ++x)
        if (qAlpha(image.pixel(x, y)) <= 127)
            return false;
    return true;
}

class DrawnSamplesPage : public MainWindowTest {
protected:
    // The fonts are made once for all the tests here, by a script that writes them into the
    // temporary folder. If it fails, its error output becomes the failure message.
    static void SetUpTestSuite()
    {
        MainWindowTest::SetUpTestSuite();
        fonts = new QTemporaryDir;
        QProcess make;
        make.start(QStringLiteral(GLYPHARY_PYTHON), { QStringLiteral(DRAWN_FONTS_SCRIPT), fonts->path() });
        ASSERT_TRUE(make.waitForFinished(60000) && make.exitCode() == 0) << make.readAllStandardError().toStdString();
    }
    static void TearDownTestSuite()
    {
        // Deleting the folder object also removes the generated fonts from the disk.
        delete fonts;
        fonts = nullptr;
    }
    void SetUp() override
    {
        MainWindowTest::SetUp();
        for (const QString& name : QDir(fonts->path()).entryList(QDir::Files))
            files << fonts->filePath(name);
        // A face that draws, whose file is gone once fontconfig has listed it.
        QFile tall(fonts->filePath(QStringLiteral("tall.bdf")));
        // Only the family name differs from tall.bdf, a file whose face does draw. When the copy
        // is deleted later, the missing file is therefore the only reason for the face to fail.
        ASSERT_TRUE(tall.open(QIODevice::ReadOnly));
        QFile copy(gone.filePath(QStringLiteral("gone.bdf")));
        ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
        copy.write(tall.readAll().replace("FAMILY_NAME \"Zzyx Tall\"", "FAMILY_NAME \"Zzyx Gone\""));
        // Closed before the fonts are added, so that the whole file is on disk when it is read.
        copy.close();
        files << copy.fileName();
        ASSERT_NO_FATAL_FAILURE(AddScreenFonts(files));
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        // The same list that was added, with gone.bdf in it even when a test has already deleted
        // that file.
        RemoveScreenFonts(files);
    }

    // Sets all four styles each time, so none is left over from an earlier call. The page is
    // rendered by an explicit call, so showing the same face again with other styles also gives a
    // new page.
    void Show(frmMain& f, const QString& key, std::array<bool, 4> styles = {})
    {
        ui::MenuItem* checks[] = { f.mnuViewBold, f.mnuViewItalic, f.mnuViewUnderline, f.mnuViewStrikethrough };
        for (int i = 0; i < 4; ++i)
            checks[i]->SetChecked(styles[i]);
        ui::Node& node = f.tvFontTree->Nodes(key);
        f.tvFontTree->SetSelectedItem(node);
        f.CreateDisplay(f.tvFontTree->SelectedItem().Index());
        ASSERT_TRUE(boxes->shown.empty());
    }

    // The page's sample blocks as the page has them, once every picture has loaded.
    static QList<Block> Blocks(QWebEnginePage* page, int atLeast)
    {
        QList<Block> blocks;
        // Reads the blocks in the page itself and returns them as JSON. A broken picture also
        // counts as complete in a browser, so its natural width must be above zero as well.
        const QString read = QStringLiteral(
            "JSON.stringify(Array.from(document.querySelectorAll('body>glyphx-block>p')).map(function(p){"
            "var u=p.querySelector('u');return {heading:u?u.textContent:'',text:p.textContent,"
            "pictures:Array.from(p.querySelectorAll('img')).map(function(i){return {src:i.getAttribute('src'),"
            "alt:i.getAttribute('alt'),w:parseFloat(i.style.width),h:parseFloat(i.style.height),"
            "loaded:i.complete&&i.naturalWidth>0};})};}))");
        QJsonArray list;
        // Each poll runs the script again and replaces the list, so after the wait it holds the
        // last state read. Too few blocks, or one picture still loading, means another round, for
        // up to 20 seconds.
        const bool ready = QTest::qWaitFor(
            [&] {
                list = QJsonDocument::fromJson(testing_support::Eval(page, read).toString().toUtf8()).array();
                if (list.size() < atLeast)
                    return false;
                for (const auto& b : list)
                    for (const auto& p : b.toObject().value(QStringLiteral("pictures")).toArray())
                        if (!p.toObject().value(QStringLiteral("loaded")).toBool())
                            return false;
                return true;
            },
            20000);
        // Not fatal: the blocks found so far are still returned, and the callers' own checks on
        // their number stop the test.
        EXPECT_TRUE(ready) << "the page has " << list.size() << " blocks, or a picture did not load";
        for (const auto& b : list) {
            const QJsonObject o = b.toObject();
            Block block { o.value(QStringLiteral("heading")).toString(), o.value(QStringLiteral("text")).toString(),
                {} };
            for (const auto& p : o.value(QStringLiteral("pictures")).toArray()) {
                const QJsonObject i = p.toObject();
                const QString src = i.value(QStringLiteral("src")).toString();
                // The picture is decoded here from its base64 data, apart from the page's own
                // decoding, so the tests can look at single pixels. A source of another kind, such
                // as a file or an address, fails.
                const QString prefix = QStringLiteral("data:image/png;base64,");
                EXPECT_TRUE(src.startsWith(prefix)) << "a picture of the page's own data";
                block.pictures.append({ i.value(QStringLiteral("alt")).toString(),
                    QImage::fromData(QByteArray::fromBase64(src.mid(prefix.size()).toLatin1()), "PNG"),
                    i.value(QStringLiteral("w")).toDouble(), i.value(QStringLiteral("h")).toDouble(),
                    i.value(QStringLiteral("loaded")).toBool() });
            }
            blocks.append(block);
        }
        return blocks;
    }
    // Read once the whole body is in: reading it finishes writing it.
    static QList<Block> FaceBlocks(frmMain& f)
    {
        (void)f.webDisplay->Document().Body().InnerHTML();
        return Blocks(f.webDisplay->View()->page(), 1);
    }

    static QTemporaryDir* fonts;
    QStringList files;
    // A new folder for every test, so deleting the font in one test does not affect the others.
    QTemporaryDir gone;
};
QTemporaryDir* DrawnSamplesPage::fonts = nullptr;

// Builds the expected heading, for example "Zzyx Terminal - Point Size = 12, Bold". The styles
// come with their leading comma.
QString Heading(const QString& face, int points, const QString& styles = {})
{
    return face + QStringLiteral(" - Point Size = ") + QString::number(points) + styles;
}

// Each size's block: the heading as text, then each line as a picture of the line, with ink, that
// grows with the size.
TEST_F(DrawnSamplesPage, ABitmapFamilyIsDrawnAtEverySizeFromItsStrikes)
{
    Store("Settings", "CustomText", Custom);
    frmMain* f = Start();
    ASSERT_NE(f, nullptr);
    ASSERT_NO_FATAL_FAILURE(Show(*f, QStringLiteral("Screen Fonts") + Terminal));
    const QList<Block> blocks = FaceBlocks(*f);
    ASSERT_EQ(blocks.size(), 7);
    int lastHeight = 0;
    for (int n = 0; n < 7; ++n) {
        SCOPED_TRACE(Points[n]);
        const Block& b = blocks[n];
        EXPECT_EQ(b.heading, Heading(Terminal, Points[n]));
        EXPECT_EQ(b.text, b.heading) << "nothing but the heading is text";
        // The user's sentence and the three alphabets.
        ASSERT_EQ(b.pictures.size(), 4);
        EXPECT_EQ(b.pictures[0].alt, CustomPlain) << "the sentence's text, without its markup";
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(b.pictures[i + 1].alt, Alphabets[i]);
        for (const Picture& p : b.pictures) {
            ASSERT_FALSE(p.image.isNull());
            EXPECT_TRUE(p.loaded);
            EXPECT_GT(Ink(p.image), 0);
            EXPECT_EQ(p.cssHeight, p.image.height()) << "at one device pixel a CSS pixel";
            EXPECT_EQ(p.cssWidth, p.image.width());
        }
        const QImage& capitals = b.pictures[1].image;
        // Neighbouring sizes may be served by the same strike, so the height may stay the same but
        // never shrink.
        EXPECT_GE(capitals.height(), lastHeight);
        EXPECT_EQ(capitals.width(), 26 * capitals.height()) << "square cells: one strike, one box a letter";
        lastHeight = capitals.height();
    }
    // The strike that fits each size: 12 points are 16 pixels, 36 points 48, beyond the largest strike (32).
    EXPECT_EQ(blocks[2].pictures[1].image.height(), 16);
    // Block 5 is 24 points, which is 24 * 96 / 72 = 32 pixels, the largest strike exactly.
    EXPECT_EQ(blocks[5].pictures[1].image.height(), 32);
    EXPECT_GT(blocks[6].pictures[1].image.height(), blocks[0].pictures[1].image.height());
    // The ampersand has no glyph, but the spaces on both sides of it stay, hence the two spaces
    // here. That leaves 20 characters of 12 pixels, a picture 240 pixels wide.
    EXPECT_EQ(blocks[0].pictures[0].image.width(), 12 * QStringLiteral("Quick brown fox  dog").size())
        << "the character the face lacks is left out";

    // On a screen of two device pixels a CSS pixel, the strike of twice the size, shown at the same CSS size.
    const QString sharp = DrawnSamples::FamilyBlockHTML(Terminal, 3, {}, 2.0);
    // Captures the image data, the CSS width and the CSS height of the picture of the capitals.
    // The data part cannot match a quote, so the three captures belong to one picture.
    const QRegularExpression picture(
        QStringLiteral("base64,([A-Za-z0-9+/=]+)\" style=\"width:([0-9.]+)px;height:([0-9.]+)px\" "
                       "alt=\"ABCDEFGHIJKLMNOPQRSTUVWXYZ\""));
    const QRegularExpressionMatch m = picture.match(sharp);
    ASSERT_TRUE(m.hasMatch()) << sharp.left(300).toStdString();
    const QImage twice = QImage::fromData(QByteArray::fromBase64(m.captured(1).toLatin1()), "PNG");
    EXPECT_EQ(twice.height(), 32) << "the 32-pixel strike";
    EXPECT_EQ(m.captured(3).toDouble(), 16);
    // 32 pixels of image are shown at 16 CSS pixels, the height of the 12-point block above, and
    // the width is halved in the same way.
    EXPECT_EQ(m.captured(2).toDouble(), twice.width() / 2.0);
}

// Bold takes the family's own bold face where it has one, the rest are drawn over the face.
TEST_F(DrawnSamplesPage, TheStyleTogglesChangeThePictures)
{
    Store("Settings", "CustomText", Custom);
    frmMain* f = Start();
    ASSERT_NE(f, nullptr);
    ASSERT_NO_FATAL_FAILURE(Show(*f, QStringLiteral("Screen Fonts") + Terminal));
    const QList<Block> plain = FaceBlocks(*f);
    ASSERT_EQ(plain.size(), 7);
    const QImage sentence = plain[2].pictures[0].image, capitals = plain[2].pictures[1].image;
    const int middle = capitals.height() / 2;
    // The plain pictures must not have a full row already, or the underline and strikethrough
    // checks below could pass without any line being drawn.
    ASSERT_FALSE(FullRow(sentence, sentence.height() - 1));
    ASSERT_FALSE(FullRow(capitals, middle));

    // Each row names the style, the words expected in the heading, and a check on the 12-point
    // sentence and capitals. Underline is checked on the sentence because its spaces have no ink
    // of their own: only a line running through them fills the row. Bold needs every pixel of the
    // capitals fully opaque.
    const struct {
        const char* name;
        std::array<bool, 4> styles;
        const char* words;
        std::function<bool(const QImage& sentence, const QImage& capitals)> changed;
    } cases[] = {
        { "bold from the Bold face: filled boxes", { true, false, false, false }, ", Bold",
            [&](const QImage&, const QImage& c) { return Ink(c) == c.width() * c.height(); } },
        { "italic: slanted, so wider", { false, true, false, false }, ", Italic",
            [&](const QImage&, const QImage& c) {
                return c.width() > capitals.width() && c.height() == capitals.height();
            } },
        { "underline: a line under the spaces too", { false, false, true, false }, ", Underline",
            [&](const QImage& s, const QImage&) { return FullRow(s, s.height() - 1); } },
        { "strikethrough: a line through the boxes", { false, false, false, true }, ", Strikethrough",
            [&](const QImage&, const QImage& c) {
                // Leaves out the two rows at the top and the two at the bottom, so a full row at
                // the very edge does not pass for a strikethrough.
                for (int y = 2; y < c.height() - 2; ++y)
                    if (FullRow(c, y))
                        return true;
                return false;
            } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(Show(*f, QStringLiteral("Screen Fonts") + Terminal, c.styles));
        const QList<Block> styled = FaceBlocks(*f);
        ASSERT_EQ(styled.size(), 7);
        EXPECT_EQ(styled[2].heading, Heading(Terminal, 12, QString::fromUtf8(c.words)));
        EXPECT_NE(styled[2].pictures[0].image, sentence);
        EXPECT_TRUE(c.changed(styled[2].pictures[0].image, styled[2].pictures[1].image));
    }
}

// A Type 1 face is drawn from its own outlines at every size, bold made from them.
TEST_F(DrawnSamplesPage, AType1FaceIsDrawnFromItsOutlines)
{
    // With no sentence stored a block has only the three alphabets, so here the capitals are
    // picture 0.
    Store("Settings", "CustomText", QString());
    frmMain* f = Start();
    ASSERT_NE(f, nullptr);
    ASSERT_NO_FATAL_FAILURE(Show(*f, QStringLiteral("Screen Fonts") + TypePlain));
    const QList<Block> blocks = FaceBlocks(*f);
    ASSERT_EQ(blocks.size(), 7);
    int lastHeight = 0;
    for (int n = 0; n < 7; ++n) {
        SCOPED_TRACE(Points[n]);
        EXPECT_EQ(blocks[n].heading, Heading(TypePlain, Points[n]));
        ASSERT_EQ(blocks[n].pictures.size(), 3) << "no sentence of the user's";
        const QImage& capitals = blocks[n].pictures[0].image;
        EXPECT_GT(Ink(capitals), 0);
        // Outlines scale to any size, so every step must be strictly taller, unlike the strikes of
        // the bitmap family. The width may be off by one pixel a letter and two more: at 12 points
        // that is 26 * 0.7 * 16, about 291, give or take 28.
        EXPECT_GT(capitals.height(), lastHeight);
        // Each glyph is 0.7 em wide.
        EXPECT_NEAR(capitals.width(), 26 * 0.7 * Points[n] * 96 / 72, 26 * 1.0 + 2);
        lastHeight = capitals.height();
    }
    ASSERT_NO_FATAL_FAILURE(Show(*f, QStringLiteral("Screen Fonts") + TypePlain, { true, false, false, false }));
    const QList<Block> bold = FaceBlocks(*f);
    ASSERT_EQ(bold.size(), 7);
    // Compared at 18 points: the bold capitals must have over a quarter more ink than the plain
    // ones.
    EXPECT_GT(Ink(bold[4].pictures[0].image), Ink(blocks[4].pictures[0].image) * 5 / 4) << "heavier";
}

// The notice stays where nothing can draw the face; hostile files and names draw capped, as text.
TEST_F(DrawnSamplesPage, WhatNothingDrawsKeepsTheNoticeAndHostileFacesAreCapped)
{
    Store("Settings", "CustomText", QString());
    frmMain* f = Start();
    ASSERT_NE(f, nullptr);
    // Removed only after the window has started, so the tree already lists the face and drawing it
    // has to cope with the missing file.
    ASSERT_TRUE(QFile::remove(gone.filePath(QStringLiteral("gone.bdf"))));
    for (const char* face : { "Zzyx Blank", "Zzyx Huge", "Zzyx Oversize" }) {
        SCOPED_TRACE(face);
        ASSERT_NO_FATAL_FAILURE(Show(*f, QStringLiteral("Screen Fonts") + QString::fromUtf8(face)));
        // The page must be exactly the notice, with no heading or empty picture beside it.
        EXPECT_EQ(PageOf(*f), frmMain::DeviceFontHTML(QString::fromUtf8(face)));
    }
    // The removed file's face is still listed by fontconfig.
    ASSERT_TRUE(f->tvFontTree->HasKey(QStringLiteral("Screen FontsZzyx Gone")));
    EXPECT_EQ(f->FacePageHTML(QStringLiteral("Zzyx Gone"), false, false, false, false),
        frmMain::DeviceFontHTML(QStringLiteral("Zzyx Gone")));

    ASSERT_NO_FATAL_FAILURE(Show(*f, QStringLiteral("Screen Fonts") + QStringLiteral("Zzyx Tall")));
    const QList<Block> tall = FaceBlocks(*f);
    ASSERT_EQ(tall.size(), 7);
    // The bound is 144 pixels, three times the 48 pixels of 36 points, and it holds for the
    // smaller sizes too.
    for (const Block& b : tall)
        for (const Picture& p : b.pictures)
            EXPECT_LE(p.image.height(), 6 * 3 * 8) << "its header's ascent is not believed";

    ASSERT_NO_FATAL_FAILURE(Show(*f, QStringLiteral("Screen Fonts") + MarkupName));
    const QList<Block> named = FaceBlocks(*f);
    ASSERT_EQ(named.size(), 7);
    // The heading is read as text content, so it equals the name only if the markup in the name
    // was escaped. Otherwise the tags would vanish from it, and the img in the name would be
    // counted by the query below.
    EXPECT_EQ(named[0].heading, Heading(MarkupName, 8)) << "the name as text";
    EXPECT_EQ(testing_support::Eval(f->webDisplay->View()->page(),
                  QStringLiteral("document.querySelectorAll('img:not([src^=\"data:image/png;base64,\"])').length"))
                  .toInt(),
        0);

    // A sentence of 100,000 characters, markup among them, is cut to a line of a sane width.
    const QString hostile = QStringLiteral("<script>x</script><b>") + QString(100000, u'A') + QStringLiteral("</b>");
    const QStringList lines = DrawnSamples::SampleLines(hostile);
    ASSERT_EQ(lines.size(), 4);
    // The script is dropped together with its content, and the run of letters is cut to 256.
    EXPECT_EQ(lines[0], QString(256, u'A'));
    // Three lines are the alphabets alone: the sentence is left out altogether, not shown in part.
    EXPECT_EQ(DrawnSamples::SampleLines(QStringLiteral("<b>").repeated(30000) + QStringLiteral("deep")).size(), 3)
        << "markup nested beyond what is read leaves no line";
    Store("Settings", "CustomText", hostile);
    ASSERT_NO_FATAL_FAILURE(Show(*f, QStringLiteral("Screen Fonts") + Terminal));
    const QList<Block> cut = FaceBlocks(*f);
    ASSERT_EQ(cut.size(), 7);
    for (const Block& b : cut) {
        // The width has a limit of its own besides the 256 characters. With square cells, 256
        // letters of the 32-pixel strike would take 8192 pixels, twice what is allowed, so the
        // picture is cut while its alternative text keeps the whole line.
        EXPECT_LE(b.pictures[0].image.width(), 4096);
        EXPECT_EQ(b.pictures[0].alt, lines[0]);
    }
}

// The device page and a font file's preview draw such faces too, and printing keeps the pictures.
TEST_F(DrawnSamplesPage, TheDevicePageAndPrintKeepTheDrawnSamples)
{
    Store("Settings", "CustomText", QString());
    frmMain* f = Start();
    ASSERT_NE(f, nullptr);
    f->Show();
    // Selecting the device instead of a face gives one page with an entry for each of its faces,
    // drawn samples and notices side by side.
    ASSERT_NO_FATAL_FAILURE(Show(*f, QStringLiteral("Screen Fonts")));
    QWebEnginePage* page = f->webDisplay->View()->page();
    const QString entries = f->webDisplay->Document().Body().InnerHTML(); // the whole body is in
    ASSERT_TRUE(entries.contains(QStringLiteral("<u>Zzyx Terminal - Point Size = 12</u>")));
    EXPECT_TRUE(entries.contains(QStringLiteral("<u>Zzyx Type Plain - Point Size = 12</u>")));
    EXPECT_TRUE(entries.contains(frmMain::DeviceFontHTML(QStringLiteral("Zzyx Blank"))));
    const QList<Block> blocks = Blocks(page, 1);
    // The device page holds the blocks of many faces, so the one wanted is found by its heading.
    // The check against the end must come before it is used.
    const auto terminal
        = std::find_if(blocks.begin(), blocks.end(), [](const Block& b) { return b.heading == Heading(Terminal, 12); });
    ASSERT_NE(terminal, blocks.end());
    ASSERT_EQ(terminal->pictures.size(), 3);
    EXPECT_EQ(terminal->pictures[0].image.height(), 16);

    // Printed to a PDF file: the pictures are in it.
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("page.pdf"));
    {
        // The helper is in place before Print is triggered and lives until the trigger has
        // returned.
        testing_support::PrintToFile dialog(pdf);
        ASSERT_NO_FATAL_FAILURE(Show(*f, QStringLiteral("Screen Fonts") + Terminal));
        // Called only for its wait: the pictures must have loaded before the page is printed, and
        // the blocks themselves are not needed.
        FaceBlocks(*f);
        f->mnuFilePrint->Action()->trigger();
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(pdf).size() > 0; }, 20000));
    QProcess list;
    // Needs the pdfimages tool on the search path. Without it the wait below fails and so does the
    // test.
    list.start(QStringLiteral("pdfimages"), { QStringLiteral("-list"), pdf });
    ASSERT_TRUE(list.waitForFinished(30000));
    // The capitals at 12 points (16 pixels) and at 24 (32 pixels), by width and height.
    const QString images = QString::fromUtf8(list.readAllStandardOutput()).simplified();
    // 26 square letters give 26 * 16 = 416 and 26 * 32 = 832. The list pads its columns with
    // spaces, and simplified() reduces these to one, so width and height can be searched for as
    // neighbours.
    for (const char* size : { " 416 16 ", " 832 32 " })
        EXPECT_TRUE(images.contains(QString::fromUtf8(size))) << size << " in:\n" << images.toStdString();
    EXPECT_TRUE(boxes->shown.empty());
}

} // namespace
